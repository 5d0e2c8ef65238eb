// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/palm_offer.h"

#include "app/build_info.h"
#include "core/cmdline.h"
#include "app/outside_run.h"
#include "app/session.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/seam.h"

#include <QFile>
#include <QStringList>

namespace {

const QString kQuote = QStringLiteral("\"");
const QString kRegFileName = QStringLiteral("/SkribbonButton.reg");

bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = file.write(content) == content.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

}  // namespace

QString ModuleValue(const QString& ownPathKey) {
    QString value;
    value.reserve(ownPathKey.size() * 2);
    for (const QChar c : ownPathKey) {
        // A quote would end the registry string early and let the rest of
        // the folder name add entries of its own: escape it as regedit reads it.
        if (c == QLatin1Char('"')) value += QLatin1Char('\\');
        value += c;
        if (c == QLatin1Char('\\')) value += c;
    }
    return value;
}

QByteArray PalmButtonRegFile(const QString& ownPathKey) {
    const QString lines[] = {
        QStringLiteral("REGEDIT4"),
        QString(),
        QStringLiteral("; Palm Desktop integration"),
        QStringLiteral("; "),
        QStringLiteral("; Merge this file with the Registry to add a Skribbon button in Palm Desktop"),
        QStringLiteral("; ") + QString(74, QLatin1Char('-')),
        QString(),
        QStringLiteral(
            "[HKEY_CURRENT_USER\\Software\\U.S. Robotics\\Pilot Desktop\\ApplicationSkribbon]"),
        QStringLiteral("\"Creator\"=dword:536b5262"),
        QStringLiteral("\"Integrate\"=dword:00000001"),
        QStringLiteral("\"Name\"=\"Skribbon\""),
        QStringLiteral("\"Module\"=\"") + ModuleValue(ownPathKey) + kQuote,
    };
    QByteArray content;
    for (const QString& line : lines) content += line.toUtf8() + "\r\n";
    return content;
}

bool RegistryEditorFound() {
    // Looked for where the merge will look for it: our own folder, then PATH.
    return !sk::cmdline::FindProgram("regedit.exe", seam().ExecutableDir().toStdString(),
                                     seam().GetEnv(QStringLiteral("PATH")).toStdString())
                .empty();
}

void OfferPalmDesktopButton(const QString& skribbonDir, const QString& ownPathKey) {
    // Linux paths keep their letter case, so the file, the question and
    // the command line all name the directory as it is.
    const QString regFile = skribbonDir + kRegFileName;
    const QString title = QString::fromLatin1(AppTitle);

    // A line break cannot be written inside a registry string; such a
    // folder name (impossible on Windows) gets no offer rather than a file
    // that would add lines of its own.
    if (ownPathKey.contains(QLatin1Char('\n')) || ownPathKey.contains(QLatin1Char('\r'))) return;

    if (!WriteFile(regFile, PalmButtonRegFile(ownPathKey))) {
        // Without the file there is nothing to ask about or to merge.
        ShowMessage(QStringLiteral("Skribbon could not write the file") + "\n" + kQuote + regFile +
                        kQuote + QStringLiteral(".") + "\n\n" +
                        QStringLiteral("No button for Skribbon can be added in \"Palm Desktop\" now."),
                    QMessageBox::Warning, QMessageBox::Ok, title);
        return;
    }

    const int answer =
        ShowMessage(QStringLiteral("Do you want to add a button for Skribbon in \"Palm Desktop\"?") +
                        "\n\n" +
                        QStringLiteral("If you choose \"No\" now, you can add this button later by "
                                       "merging the file") +
                        "\n" + kQuote + regFile + kQuote + QStringLiteral(" with the Registry."),
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, title);
    if (answer != QMessageBox::Yes) return;

    ShowMessage(QStringLiteral("Please confirm the following \"Registry Editor\" message(s)."),
                QMessageBox::Information, QMessageBox::Ok, title);
    // The offer comes before the start-up has set any path: the message of
    // a failed start names none.
    RunAndWait(Session(), QStringLiteral("regedit.exe ") + QuotePath(regFile), WindowStyle::Visible);
}
