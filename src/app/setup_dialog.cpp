// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/setup_dialog.h"

#include "app/globals.h"
#include "app/startup.h"
#include "mainwindow/main_window.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/seam.h"
#include "platform/settings.h"
#include "platform/taskbar.h"
#include "platform/twips.h"
#include "services/file_dialogs.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// The window's size in twips.
constexpr int kWidth = 4005;
constexpr int kHeight = 1365;

// Spaces only, as the text box's own trimming does; tabs stay.
QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

}  // namespace

SetupDialog::SetupDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The only window while it is open: its close box ends Skribbon.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(QString::fromLatin1(AppTitle));
    // Not shown in the task bar.
    KeepOffTaskBar(this);
    UseDesignedFont(this);
    setFixedSize(TwipsToPixelsX(kWidth), TwipsToPixelsY(kHeight));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipsRect(105, 0, 3795, 855));

    TxtBugBmp = new QLineEdit(Frame1);
    TxtBugBmp->setObjectName(QStringLiteral("TxtBugBmp"));
    TxtBugBmp->setGeometry(TwipsRect(105, 420, 3165, 285));
    TxtBugBmp->installEventFilter(this);

    BtnBugBmp = new QPushButton(QStringLiteral("..."), Frame1);
    BtnBugBmp->setObjectName(QStringLiteral("BtnBugBmp"));
    BtnBugBmp->setGeometry(TwipsRect(3360, 420, 330, 285));

    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(TwipsRect(105, 945, 3795, 330));
    BtnOk->setDefault(true);

    Label1 = new QLabel(QStringLiteral("Path of the BugBMP exe-file (bugbmp.exe):"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(105, 210, 3585, 225));
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Label1->setPalette(blue);
    FitText(Label1);

    setTabOrder(TxtBugBmp, BtnBugBmp);
    setTabOrder(BtnBugBmp, BtnOk);

    connect(BtnBugBmp, &QPushButton::clicked, this, [this] { BtnBugBmp_Click(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOk_Click(); });

    TxtBugBmp->setFocus(Qt::OtherFocusReason);
    Form_Load();
}

void SetupDialog::Form_Load() {
    const QSize screen = seam().ScreenSizeTwips();
    const double top = screen.height() / 2.0 - kHeight / 2.0;
    const double left = screen.width() / 2.0 - kWidth / 2.0;
    move(TwipsToPixelsX(static_cast<int>(std::lround(left))),
         TwipsToPixelsY(static_cast<int>(std::lround(top))));
}

void SetupDialog::TxtBugBmp_GotFocus() { TxtBugBmp->setSelection(0, TxtBugBmp->text().size()); }

void SetupDialog::TxtBugBmp_LostFocus() {
    // Linux paths keep their letter case: only the blanks go.
    TxtBugBmp->setText(TrimSpaces(TxtBugBmp->text()));
}

void SetupDialog::BtnBugBmp_Click() {
    // The dialog's result is taken as it is: on Linux the letter case of
    // a path counts.
    TxtBugBmp->setText(ShowOpenDialog(
        QString(), QString(), {DialogFilter("BugBMP exe-file (bugbmp.exe)", "bugbmp.exe")}));
}

void SetupDialog::BtnOk_Click() {
    const QString title = QString::fromLatin1(AppTitle);
    const QString text = TxtBugBmp->text();
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("Please enter the path of the \"BugBMP\" exe-file."),
                    QMessageBox::Warning, QMessageBox::Ok, title);
        BtnBugBmp_Click();
        BtnBugBmp->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!IsConverterFile(text)) {
        ShowMessage(QStringLiteral("Could not find \"bugbmp.exe\" on your system."),
                    QMessageBox::Warning, QMessageBox::Ok, title);
        BtnBugBmp_Click();
        BtnBugBmp->setFocus(Qt::OtherFocusReason);
        return;
    }

    if (!SettingsStoreWritable()) {
        // The path could not be remembered: say so and stop, as at start-up.
        ReportSettingsNotWritable();
        close();
        return;
    }
    // The converter is started from the work directory, so a path taken
    // relative to the folder Skribbon started in must be made whole first.
    BugBmpExe = QFileInfo(text).isAbsolute() ? text : QFileInfo(text).absoluteFilePath();
    Settings().setText(QStringLiteral("BugBmpPath"), BugBmpExe);

    // Handing over to the main window is no reason to quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    close();
    ShowMainWindow();
}

void SetupDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The only window, and off the task bar: minimised (a window manager
    // that draws the button although the dialog asks for none) it could not
    // be found again while Skribbon runs on. It comes straight back.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            if (!isMinimized()) return;
            showNormal();
            raise();
            activateWindow();
        });
}

void SetupDialog::keyPressEvent(QKeyEvent* event) {
    // Esc is OK too: the dialog has no cancel.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        BtnOk->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool SetupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TxtBugBmp) {
        if (event->type() == QEvent::FocusIn) {
            TxtBugBmp_GotFocus();
        } else if (event->type() == QEvent::FocusOut) {
            // Only a move to another control counts, not a message box
            // or another window taking the activation.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                TxtBugBmp_LostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

SetupDialog* ShowSetupDialog() {
    auto* dialog = new SetupDialog;
    dialog->show();
    return dialog;
}
