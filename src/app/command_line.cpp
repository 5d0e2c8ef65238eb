// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "build_settings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

const QString kEndOfOptions = QStringLiteral("--");

CommandLineRequest Refused(const QString& reason) {
    CommandLineRequest r;
    r.action = CommandLineRequest::Action::Refuse;
    r.text = QStringLiteral("skribbon: ") + reason +
             QStringLiteral("\nTry 'skribbon --help' for more information.\n");
    return r;
}

CommandLineRequest Shown(CommandLineRequest::Action action, const QString& text) {
    CommandLineRequest r;
    r.action = action;
    r.text = text;
    return r;
}

// The parser names an unknown option without its dashes, and "-x" and
// "--x" both as "x": the user is told what they typed.
QString AsTyped(const QStringList& arguments, const QString& name) {
    for (const QString& a : arguments) {
        if (a == kEndOfOptions) break;
        if (a.startsWith(kEndOfOptions)) {
            const QString typed = a.section(QLatin1Char('='), 0, 0);
            if (typed.mid(2) == name) return typed;
        } else if (a.startsWith(QLatin1Char('-')) && name.size() == 1 && a.indexOf(name, 1) > 0) {
            return QStringLiteral("-") + name;
        }
    }
    return kEndOfOptions + name;
}

// The parser's own complaint ("Unexpected value after '--help'.") in the
// form of the others.
QString AsReason(QString errorText) {
    if (errorText.endsWith(QLatin1Char('.'))) errorText.chop(1);
    if (!errorText.isEmpty()) errorText[0] = errorText[0].toLower();
    return errorText;
}

// Arguments before "--" that are no options: only there may "/N" stand.
int PositionalBeforeEnd(const QStringList& arguments) {
    int count = 0;
    for (const QString& a : arguments) {
        if (a == kEndOfOptions) break;
        if (a == QLatin1String("-") || !a.startsWith(QLatin1Char('-'))) ++count;
    }
    return count;
}

// FILE as the program reads it later: one that begins with a dash would
// be taken for one of Qt's own options ("-style", "-reverse"), a file
// called "/3" in the root folder for the set multiplier.
QString Unmistakable(const QString& file) {
    if (file.startsWith(QLatin1Char('-'))) return QStringLiteral("./") + file;
    if (IsMultiplierForm(file)) return QStringLiteral("/.") + file;
    return file;
}

QString Quoted(const QString& arg) { return QStringLiteral("'") + arg + QStringLiteral("'"); }

// A "/N" before "--" that multiplies nothing: the user meant a multiplier
// and would be shown the normal set without a word. Returns it, or "".
QString WrongMultiplier(const QStringList& arguments) {
    for (const QString& a : arguments) {
        if (a == kEndOfOptions) break;
        if (IsMultiplierForm(a) && !IsSetMultiplier(a)) return a;
    }
    return QString();
}

}  // namespace

bool IsMultiplierForm(const QString& argument) {
    static const QRegularExpression form(QStringLiteral("^/[0-9]+$"));
    return form.match(argument).hasMatch();
}

bool IsSetMultiplier(const QString& argument) {
    static const QRegularExpression multiplier(QStringLiteral("^/[2-5]$"));
    return multiplier.match(argument).hasMatch();
}

QString UsageText() {
    return QStringLiteral(
        "Usage: skribbon [OPTIONS] [/N] [FILE]\n"
        "Shows the sketches of a Palm OS Diddle or DiddleBug database as pictures.\n"
        "\n"
        "  FILE           the database to open at start, as Database > Open would;\n"
        "                 when Skribbon already runs, that one opens it\n"
        "  /N             N from 2 to 5: N times as many pictures in a set;\n"
        "                 any other /N is a wrong command line\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n"
        "  --             the argument after it is FILE, even if it begins with a dash\n"
        "\n"
        "Environment:\n"
        "  TEMP           the folder that holds the work directory ~skribbon\n"
        "  COMSPEC        the command interpreter that runs the converter\n"
        "                 (skribbon-cmd beside the program when not set)\n"
        "\n"
        "Exit status: 0 when all went well, 1 when the settings could not be\n"
        "stored, 2 for a wrong command line.\n");
}

CommandLineRequest ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(QStringList{QStringLiteral("skribbon")} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty()) return Refused(AsReason(parser.errorText()));
        return Refused(QStringLiteral("unknown option ") + Quoted(AsTyped(arguments, unknown.first())));
    }
    if (parser.isSet(help)) return Shown(CommandLineRequest::Action::ShowHelp, UsageText());
    if (parser.isSet(version))
        return Shown(CommandLineRequest::Action::ShowVersion,
                     QStringLiteral("Skribbon ") + QStringLiteral(SKRIBBON_VERSION) + QLatin1Char('\n'));

    const QString wrong = WrongMultiplier(arguments);
    if (!wrong.isEmpty())
        return Refused(QStringLiteral("no set multiplier: ") + Quoted(wrong) +
                       QStringLiteral(" (N is 2, 3, 4 or 5)"));

    QStringList files = parser.positionalArguments();
    CommandLineRequest r;
    if (PositionalBeforeEnd(arguments) > 0 && IsMultiplierForm(files.first()))
        r.programArguments << files.takeFirst();
    if (files.size() > 1) {
        QString named = Quoted(files[0]) + QStringLiteral(", ") + Quoted(files[1]);
        if (files.size() > 2) named += QStringLiteral(", ...");
        return Refused(QStringLiteral("more than one FILE: ") + named);
    }
    if (!files.isEmpty()) r.programArguments << Unmistakable(files.first());
    return r;
}
