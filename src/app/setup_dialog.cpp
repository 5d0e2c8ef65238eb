// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/setup_dialog.h"

#include "app/build_info.h"
#include "app/start_checks.h"
#include "platform/designed_sizes.h"
#include "platform/fonts.h"
#include "platform/msgbox.h"
#include "platform/seam.h"
#include "platform/settings.h"
#include "platform/taskbar.h"
#include "services/file_dialogs.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Spaces only, as the text box's own trimming does; tabs stay.
QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

// Margins that put a layout's content where it was drawn, less what the
// widget itself keeps inside its edges (a frame's border).
QMargins Inside(const QMargins& designed, const QWidget* widget) {
    const QMargins own = widget->contentsMargins();
    return QMargins(std::max(0, designed.left() - own.left()), std::max(0, designed.top() - own.top()),
                    std::max(0, designed.right() - own.right()),
                    std::max(0, designed.bottom() - own.bottom()));
}

}  // namespace

SetupDialog::SetupDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    using namespace Designed;
    setAttribute(Qt::WA_DeleteOnClose);
    // The only window while it is open: its close box ends Skribbon.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(QString::fromLatin1(AppTitle));
    // Not shown in the task bar.
    KeepOffTaskBar(this);
    UseDesignedFont(this);
    setFixedSize(kSetupDialog.pixels());

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFixedSize(kSetupFrame.size());

    auto* label = new QLabel(QStringLiteral("Path of the BugBMP exe-file (bugbmp.exe):"), frame);
    label->setObjectName(QStringLiteral("pathLabel"));
    // Drawn a pixel into the path's row, the label gives that pixel up.
    const QRect labelPlace = kSetupLabel.pixels();
    const QRect pathPlace = kSetupPath.pixels();
    label->setFixedSize(labelPlace.width(),
                        std::min(labelPlace.height(), pathPlace.top() - labelPlace.top()));
    QPalette blue = label->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    label->setPalette(blue);
    FitText(label);

    pathEdit_ = new QLineEdit(frame);
    pathEdit_->setObjectName(QStringLiteral("pathEdit"));
    pathEdit_->setFixedSize(pathPlace.size());
    pathEdit_->installEventFilter(this);

    browseButton_ = new QPushButton(QStringLiteral("..."), frame);
    browseButton_->setObjectName(QStringLiteral("browseButton"));
    browseButton_->setFixedSize(kSetupBrowse.size());
    browseButton_->setAutoDefault(false);

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(kSetupBrowse.pixels().left() - pathPlace.right() - 1);
    pathRow->addWidget(pathEdit_);
    pathRow->addWidget(browseButton_);
    pathRow->addStretch();

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setSpacing(0);
    const DesignedSize frameSize{kSetupFrame.width, kSetupFrame.height};
    const QMargins labelRoom = RoomAround(kSetupLabel, frameSize);
    frameLayout->setContentsMargins(
        Inside(QMargins(labelRoom.left(), labelRoom.top(), RoomAround(kSetupBrowse, frameSize).right(),
                        RoomAround(kSetupPath, frameSize).bottom()),
               frame));
    frameLayout->addWidget(label);
    frameLayout->addSpacing(pathPlace.top() - labelPlace.top() - label->height());
    frameLayout->addLayout(pathRow);
    frameLayout->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setFixedSize(kSetupOk.size());
    okButton_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(kSetupOk.pixels().top() - kSetupFrame.pixels().bottom() - 1);
    const QMargins frameRoom = RoomAround(kSetupFrame, kSetupDialog);
    layout->setContentsMargins(frameRoom.left(), frameRoom.top(), frameRoom.right(),
                               RoomAround(kSetupOk, kSetupDialog).bottom());
    layout->addWidget(frame);
    layout->addWidget(buttons);

    setTabOrder(pathEdit_, browseButton_);
    setTabOrder(browseButton_, okButton_);

    connect(browseButton_, &QPushButton::clicked, this, &SetupDialog::browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &SetupDialog::accept);

    pathEdit_->setFocus(Qt::OtherFocusReason);
    placeCentred();
}

void SetupDialog::placeCentred() {
    const QSize screen = seam().ScreenSize();
    const QSize box = Designed::kSetupDialog.pixels();
    const double top = screen.height() / 2.0 - box.height() / 2.0;
    const double left = screen.width() / 2.0 - box.width() / 2.0;
    move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void SetupDialog::trimPath() {
    // Linux paths keep their letter case: only the blanks go.
    pathEdit_->setText(TrimSpaces(pathEdit_->text()));
}

void SetupDialog::browse() {
    // The dialog's result is taken as it is: on Linux the letter case of
    // a path counts.
    pathEdit_->setText(ShowOpenDialog(
        QString(), QString(), {DialogFilter("BugBMP exe-file (bugbmp.exe)", "bugbmp.exe")}));
}

void SetupDialog::accept() {
    const QString title = QString::fromLatin1(AppTitle);
    const QString text = pathEdit_->text();
    if (text.isEmpty()) {
        ShowMessage(QStringLiteral("Please enter the path of the \"BugBMP\" exe-file."),
                    QMessageBox::Warning, QMessageBox::Ok, title);
        browse();
        browseButton_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!IsConverterFile(text)) {
        ShowMessage(QStringLiteral("Could not find \"bugbmp.exe\" on your system."),
                    QMessageBox::Warning, QMessageBox::Ok, title);
        browse();
        browseButton_->setFocus(Qt::OtherFocusReason);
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
    const QString converter = QFileInfo(text).isAbsolute() ? text : QFileInfo(text).absoluteFilePath();
    Settings().setText(QStringLiteral("BugBmpPath"), converter);

    // Handing over to the main window is no reason to quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    close();
    emit converterChosen(converter);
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
        okButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool SetupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pathEdit_) {
        if (event->type() == QEvent::FocusIn) {
            // Typing replaces the whole path.
            pathEdit_->selectAll();
        } else if (event->type() == QEvent::FocusOut) {
            // Only a move to another control counts, not a message box
            // or another window taking the activation.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) trimPath();
        }
    }
    return QDialog::eventFilter(watched, event);
}

SetupDialog* ShowSetupDialog() {
    auto* dialog = new SetupDialog;
    dialog->show();
    return dialog;
}
