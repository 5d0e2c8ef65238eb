// SPDX-License-Identifier: GPL-3.0-or-later
// Export All Sketches as the tests drive it: databases of named sketches
// extracted for real, and the exported files read back.
#pragma once
#include "gallery_fixture.h"

#include "app/command_table.h"

#include <QImageReader>

#include <string>
#include <vector>

#include <unistd.h>

class ExportTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        SetInnerSize(7700, 5700);
    }

    // Sketches of the given names; the one numbered `damaged` (if any)
    // ends short of its picture.
    void ExtractNamed(const std::vector<std::string>& names, int damaged = 0) {
        auto sketches = fixtures::PatternSketches(static_cast<int>(names.size()));
        std::vector<std::vector<uint8_t>> records;
        bits = {};
        for (size_t i = 0; i < sketches.size(); ++i) {
            sketches[i].name = names[i];
            auto record = fixtures::MakeDiddleBugRecord(sketches[i]);
            if (static_cast<int>(i) + 1 == damaged) fixtures::PutU16(record, 8, 82);  // cut to the thumbnail
            records.push_back(record);
            bits.push_back(sketches[i].bitmap);
        }
        const QString path = Path("db/diddlebugdb.pdb");
        QDir().mkpath(Path("db"));
        ASSERT_TRUE(fixtures::WriteFile(path.toStdString(), fixtures::MakePdb("DiddleBugDB", "DIDB", records)));
        session().setDatabase(path);
        form->ExtractDatabase();
        ASSERT_EQ(form->session().imageCount(), static_cast<int>(names.size()));
    }

    // Named, unnamed, same-named and one damaged sketch (number 4).
    void ExtractMixed() { ExtractNamed({"Star", "", "Star", "Sketch 4", "../Moon"}, 4); }

    static QByteArray Content(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void WriteText(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(text);
    }

    static void Link(const QString& target, const QString& link) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
            << link.toStdString();
    }

    // The 1-bit picture in a file, top-down, as the fixtures write it.
    static std::vector<uint8_t> PngBits(const QString& path, int* depth = nullptr) {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (depth) *depth = image.depth();
        std::vector<uint8_t> out(static_cast<size_t>(image.width() / 8) * image.height(), 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    out[static_cast<size_t>(y) * (image.width() / 8) + x / 8] |= uint8_t(0x80 >> (x % 8));
        return out;
    }

    QStringList Files(const QString& folder) const {
        // Links that lead nowhere too.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    std::vector<std::vector<uint8_t>> bits;
};

