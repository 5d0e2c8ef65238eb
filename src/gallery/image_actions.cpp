// SPDX-License-Identifier: GPL-3.0-or-later
// The Image menu of an image window: View and Open hand a fresh copy of
// the picture to the desktop, Print prints it through the print dialog,
// Save As copies it to a chosen name. The extracted images themselves are
// never handed out.
#include "app/build_info.h"
#include "app/session.h"
#include "gallery/gallery.h"
#include "gallery/export.h"
#include "gallery/gallery_host.h"
#include "gallery/image_window.h"
#include "platform/checked_file.h"
#include "platform/msgbox.h"
#include "platform/printing.h"
#include "platform/shell.h"
#include "services/file_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int32_t kLowest = 10000000;
constexpr int32_t kHighest = 99999999;

// A value from 0 up to, not including, 1, from a generator reseeded from
// the clock.
float DrawFresh(std::mt19937& generator) {
    // 24 random bits fill a float's mantissa exactly, so 1 is never reached.
    return static_cast<float>(generator() >> 8) * (1.0f / 16777216.0f);
}

QString SaveAsFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
    return QDir::homePath();
}

// The extensions of image formats: what Qt reads or writes here, and the
// common ones that a Qt may lack entirely (it has no GIF writer; TIFF and
// WebP come with its image format plug-ins).
bool IsImageFormat(const QByteArray& extension) {
    static const QSet<QByteArray> common = {
        "apng", "avif", "bmp",  "cur", "dds", "exr", "gif",  "hdr", "heic", "heif", "icns",
        "ico",  "jfif", "jp2",  "jpeg", "jpg", "jxl", "mng", "pbm", "pcx",  "pgm",  "png",
        "pnm",  "ppm",  "psd",  "svg",  "svgz", "tga", "tif", "tiff", "wbmp", "webp", "xbm", "xpm"};
    return common.contains(extension) || QImageReader::supportedImageFormats().contains(extension) ||
           QImageWriter::supportedImageFormats().contains(extension);
}

// The extensions Save As writes: PNG and the bitmap first, then every
// other format Qt writes.
QList<QByteArray> WritableExtensions() {
    QList<QByteArray> extensions = {"png", "bmp"};
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        if (!extensions.contains(format)) extensions << format;
    return extensions;
}

QByteArray ExtensionOf(const QString& target) { return QFileInfo(target).suffix().toLower().toLatin1(); }

// A name in an image format that cannot be written here: told so, with
// the formats that can.
bool NotWritable(const QString& target) {
    const QByteArray extension = ExtensionOf(target);
    return !extension.isEmpty() && IsImageFormat(extension) && !WritableExtensions().contains(extension);
}

QString NotWritableText(const QString& target) {
    QStringList writable;
    for (const QByteArray& extension : WritableExtensions()) writable << "." + QString::fromLatin1(extension);
    return QString("The image could not be saved as:") + "\n\"" + target +
           "\"\n\nSkribbon cannot write ." + QString::fromLatin1(ExtensionOf(target)) +
           " images. It can write: " + writable.join(", ") + ".";
}

// The save dialog's filters: all files, then every format written here,
// one entry for a format's several extensions.
QStringList SaveAsFilters() {
    static const QHash<QByteArray, QString> kinds = {
        {"bmp", "Bitmaps"},           {"png", "PNG images"},         {"jpeg", "JPEG images"},
        {"jpg", "JPEG images"},       {"tif", "TIFF images"},        {"tiff", "TIFF images"},
        {"webp", "WebP images"},      {"ico", "Windows icons"},      {"cur", "Windows cursors"},
        {"icns", "Apple icons"},      {"pbm", "Portable bitmaps"},   {"pgm", "Portable graymaps"},
        {"ppm", "Portable pixmaps"},  {"wbmp", "Wireless bitmaps"},  {"xbm", "X11 bitmaps"},
        {"xpm", "X11 pixmaps"}};
    // The common formats first, in this order, where they are written.
    QList<QByteArray> extensions;
    const QList<QByteArray> writable = WritableExtensions();
    for (const char* common : {"png", "bmp", "jpeg", "jpg", "tif", "tiff", "webp"})
        if (writable.contains(common)) extensions << common;
    for (const QByteArray& extension : writable)
        if (!extensions.contains(extension)) extensions << extension;
    QStringList order;
    QHash<QString, QStringList> patterns;
    for (const QByteArray& extension : extensions) {
        const QString kind = kinds.value(extension, QString::fromLatin1(extension.toUpper()) + " images");
        if (!patterns.contains(kind)) order << kind;
        patterns[kind] << "*." + QString::fromLatin1(extension);
    }
    // "*.*" matches every name on Windows, with or without a dot.
    QStringList filters = {DialogFilter("All files (*.*)", "*")};
    for (const QString& kind : order) {
        const QString shown = patterns[kind].join(' ');
        filters << DialogFilter(kind + " (" + shown + ")", shown);
    }
    return filters;
}

// A name that ends in a format Qt writes (.png, .jpg, ...) gets the picture
// in that format, pixel for pixel: 1-bit where the format has it, else
// grey. A name without an extension, .bmp, or one that names no image
// format gets the bitmap, as typed. Written whole under a name of its own
// beside the target and only then renamed over it (the dialog has asked
// about replacing): an earlier file is only ever replaced by a whole one.
bool SavePicture(const QImage& picture, const QString& target, QString* error) {
    const QByteArray extension = ExtensionOf(target);
    const bool bitmap = extension.isEmpty() || extension == "bmp" ||
                        !QImageWriter::supportedImageFormats().contains(extension);
    const QByteArray format = bitmap ? QByteArray("bmp") : extension;
    const bool oneBit = format == "png" || format == "pbm" || format == "xbm" || format == "wbmp" ||
                        format == "tif" || format == "tiff";
    const QImage out = bitmap   ? picture
                       : oneBit ? picture.convertToFormat(QImage::Format_Mono)
                                : picture.convertToFormat(QImage::Format_Grayscale8);
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    // A folder that cannot be made: the file's own open says why.
    QDir().mkpath(folder);
    CheckedFile file(folder);
    if (!file.Open() || !file.WriteImage(out, format) || !file.Finish(CheckedFile::Sync::Done)) {
        *error = file.Error();
        return false;
    }
    // FAT refuses some characters: the name it takes, never over another file.
    const QString name = info.fileName();
    const bool fat = IsFatFolder(folder);
    const QString safe = fat ? FatSafeName(name) : name;
    CheckedFile::Placed placed = file.PlaceAs(safe, safe == name);
    const QString stem = QFileInfo(safe).completeBaseName(), suffix = QFileInfo(safe).suffix();
    for (int k = 2; placed == CheckedFile::Placed::Taken; ++k)
        placed = file.PlaceAs(stem + " (" + QString::number(k) + ")" + (suffix.isEmpty() ? "" : "." + suffix), false);
    if (placed == CheckedFile::Placed::Done) return true;
    *error = file.Error();
    return false;
}

QString CopyFailedText(const QString& workDir, const QString& reason) {
    return QStringLiteral("Skribbon could not write the copy of the image into the work folder") + "\n\"" +
           workDir + "\":\n" + reason + ".";
}

}  // namespace

QString ImageWindow::WriteTempCopy() {
    // The picture as loaded: zooming only changes how it is shown. Written
    // whole or not at all: the viewer must never get an empty file.
    const QString workDir = WorkDir();
    CheckedFile copy(workDir);
    if (!copy.Open() || !copy.WriteImage(Picture(), "bmp") || !copy.Finish(CheckedFile::Sync::None)) return copy.Error();
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    constexpr int32_t range = kHighest - kLowest + 1;
    // Every action gets a name of its own: an earlier copy may still be
    // open in the program it was handed to.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const float r = DrawFresh(generator);
        const auto number =
            static_cast<int32_t>(std::floor(static_cast<double>(range) * r + kLowest));
        const QString name = QString::number(number) + ".bmp";
        switch (copy.PlaceAs(name, false)) {
        case CheckedFile::Placed::Done:
            tempImagePath_ = workDir + "/" + name;
            return QString();
        case CheckedFile::Placed::Taken:
            continue;
        case CheckedFile::Placed::Failed:
            return copy.Error();
        }
    }
    return QString::fromLocal8Bit(std::strerror(EEXIST));
}

// Nothing is handed on without its copy, and the user is told why.
void ImageWindow::HandToDesktop(const char* verb) {
    if (const QString failed = WriteTempCopy(); !failed.isEmpty()) {
        ShowMessage(CopyFailedText(WorkDir(), failed), QMessageBox::Warning, QMessageBox::Ok, AppTitle);
        return;
    }
    OpenWithDesktop(this, verb, tempImagePath_);
}

void ImageWindow::viewImage() { HandToDesktop("View"); }
void ImageWindow::openImage() { HandToDesktop("Open"); }

void ImageWindow::printImage() {
    if (const QString failed = WriteTempCopy(); !failed.isEmpty()) {
        ShowMessage(CopyFailedText(WorkDir(), failed), QMessageBox::Warning, QMessageBox::Ok, AppTitle);
        return;
    }
    // The print dialog; the picture as loaded, whatever the zoom.
    QPrinter printer(QPrinter::HighResolution);
    // The document's name proposes the PDF file's name: "Image 3-8",
    // for "/" would name a folder.
    printer.setDocName(QString(caption()).replace(QLatin1Char('/'), QLatin1Char('-')));
    if (!PrintDialog(&printer, this)) return;
    if (!PrintPicture(printer, Picture())) {
        ShowMessage(QString("The image could not be printed on:") + "\n\"" +
                        (printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()) +
                        "\"",
                    QMessageBox::Warning, QMessageBox::Ok, AppTitle);
    }
}

void ImageWindow::saveImageAs() {
    // Save As writes from the picture itself and goes on without a copy;
    // the copy is made all the same, as for the other image commands.
    WriteTempCopy();
    // A sketch of the database: its name as the export names it, else its
    // number. A picture loaded alone keeps the last name proposed.
    if (const int n = ImageNumber(); n > 0) {
        const QStringList names = gallery_ ? gallery_->session().sketchNames() : QStringList();
        const QString name = n <= names.size() ? names[n - 1] : QString();
        suggestedName_ = name.trimmed().isEmpty() ? QString::number(n) + ".bmp" : SketchFileName(name, n) + ".png";
    }
    // The user's Pictures folder, else home, in place of the drive root.
    const QString chosen = ShowSaveDialog(QString(), SaveAsFolder(), SaveAsFilters(), suggestedName_);
    if (chosen.isEmpty()) return;
    // A save that did not happen must not pass for one: the user may
    // rely on the file being there. Nor may a bitmap pass for a GIF.
    if (NotWritable(chosen)) {
        ShowMessage(NotWritableText(chosen), QMessageBox::Warning, QMessageBox::Ok, AppTitle);
    } else if (QString reason; !SavePicture(Picture(), chosen, &reason)) {
        ShowMessage(QString("The image could not be saved as:") + "\n\"" + chosen + "\"\n\n" + reason +
                        ".",
                    QMessageBox::Warning, QMessageBox::Ok, AppTitle);
    }
}
