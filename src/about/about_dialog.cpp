// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/about_dialog.h"

#include "about/owner_dialog.h"
#include "about/placement.h"
#include "build_settings.h"
#include "app/build_info.h"
#include "platform/designed_sizes.h"
#include "platform/shell.h"
#include "platform/fonts.h"
#include "resources/pictures.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the About box in code and answers its clicks and keys. The constructor makes the labels
// and the OK button at their designed sizes, and turns the distances between the designed places
// into layout spacings. The two links are plain labels, so the dialog installs itself as their
// event filter, and as OK's for the trigger letter; eventFilter then calls openWebPage, writeMail
// or showOwnerPicture.
QLabel* Label(QWidget* parent, const char* name, const QString& text, const DesignedRect& place,
              Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(place.size());
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Left to itself a label guesses whether its text is markup, and the mail text has its address
    // in angle brackets.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// FitText for a label of several lines: smaller type until the text fits
// its height.
void FitWrappedText(QLabel* label) {
    // Goes down in half points and stops at 6 even if the text is still too high. The label needs
    // its fixed size and its text beforehand. A font sized in pixels reports -1 here and stays as
    // it is.
    QFont f = label->font();
    const QRect room(0, 0, label->width(), 10000);
    while (f.pointSizeF() > 6 &&
           QFontMetrics(f)
                   .boundingRect(room, Qt::TextWordWrap, label->text())
                   .height() > label->height()) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
    }
    label->setFont(f);
}

// Changes only the looks; the click itself is caught in eventFilter.
void MakeLink(QLabel* label) {
    QPalette blue = label->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(blue);
    label->setCursor(Qt::PointingHandCursor);
}

// Acts on release, and only inside the widget, so a press can be taken back by dragging off it.
// The type is tested before the cast, as other events are no QMouseEvent.
bool IsClick(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    return mouse->button() == Qt::LeftButton &&
           widget->rect().contains(mouse->position().toPoint());
}

// The room between two designed controls, side by side or one above the
// other, in pixels.
int GapRight(const DesignedRect& left, const DesignedRect& right) {
    // QRect's right() is the last column inside, hence the 1: a control on columns 10 to 19 and
    // the next from 25 leave 25 - 19 - 1 = 5 free.
    return right.pixels().left() - left.pixels().right() - 1;
}
int GapBelow(const DesignedRect& above, const DesignedRect& below) {
    return below.pixels().top() - above.pixels().bottom() - 1;
}

// Serves both as the label's text and as what follows "mailto:".
QString MailAddress() {
    return ContactName() + QStringLiteral(" <") + ContactEmail() + QStringLiteral(">");
}

}  // namespace

AboutDialog::AboutDialog(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint) {
    using namespace Designed;
    setWindowTitle(QStringLiteral("About Skribbon"));
    UseDesignedFont(this);
    setFixedSize(kAboutDialog.pixels());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setFixedSize(kAboutIcon.size());
    icon->setPixmap(SkribbonIcon().pixmap(32, 32));

    auto* name = Label(this, "nameLabel", QStringLiteral("Skribbon for Linux v" SKRIBBON_VERSION),
                       kAboutName, Qt::AlignRight);
    linkLabel_ = Label(this, "linkLabel", WebPage(), kAboutLink, Qt::AlignRight);
    auto* licence = Label(this, "licenceLabel",
                          QStringLiteral("Skribbon is free software under the GNU General "
                                         "Public License, version 3 or later."),
                          kAboutLicence, Qt::AlignLeft);
    licence->setWordWrap(true);
    // Wrapping and the fixed size are in place by now, and the measuring relies on both.
    FitWrappedText(licence);
    mailLabel_ = Label(this, "mailLabel", MailAddress(), kAboutMail, Qt::AlignLeft);
    MakeLink(linkLabel_);
    MakeLink(mailLabel_);
    // The licence is left out: it runs over several lines and was fitted above.
    for (QLabel* label : {name, linkLabel_, mailLabel_}) FitText(label);
    linkLabel_->installEventFilter(this);
    mailLabel_->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setFixedSize(kAboutOk.size());
    // Enter presses OK.
    okButton_->setDefault(true);
    okButton_->installEventFilter(this);
    // The button's AcceptRole makes the button box send accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &AboutDialog::close);

    // The icon with the name and the address beside it; below, the licence
    // and the contact, with OK at their right.
    auto* heading = new QVBoxLayout;
    heading->setSpacing(GapBelow(kAboutName, kAboutLink));
    heading->addWidget(name);
    heading->addWidget(linkLabel_);
    // Takes up the spare height, so the name and the link keep their designed distance.
    heading->addStretch();
    auto* top = new QHBoxLayout;
    top->setSpacing(GapRight(kAboutIcon, kAboutName));
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(heading);

    auto* words = new QVBoxLayout;
    words->setSpacing(GapBelow(kAboutLicence, kAboutMail));
    words->addWidget(licence);
    words->addWidget(mailLabel_);
    auto* okColumn = new QVBoxLayout;
    // Lowers OK by as much as its designed top lies below the licence's.
    okColumn->addSpacing(kAboutOk.pixels().top() - kAboutLicence.pixels().top());
    okColumn->addWidget(buttons);
    okColumn->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(GapRight(kAboutLicence, kAboutOk));
    bottom->addLayout(words);
    bottom->addLayout(okColumn);

    auto* layout = new QVBoxLayout(this);
    // The rows get their one gap from addSpacing below; a spacing here would add to it.
    layout->setSpacing(0);
    const QMargins room = RoomAround(kAboutIcon, kAboutDialog);
    // Left and top come from the icon, right from OK. The bottom needs no margin, since the final
    // stretch takes what is left.
    layout->setContentsMargins(room.left(), room.top(), RoomAround(kAboutOk, kAboutDialog).right(), 0);
    layout->addLayout(top);
    layout->addSpacing(GapBelow(kAboutIcon, kAboutLicence));
    layout->addLayout(bottom);
    layout->addStretch();

    // Keys go to the widget with the focus, so the trigger letter reaches the filter only while OK
    // has it.
    okButton_->setFocus(Qt::OtherFocusReason);
    // Uses the box's present size, so it must follow setFixedSize.
    PlaceBox(this, mainWindow);
}

void AboutDialog::showOwnerPicture() {
    // Lives on the stack: exec returns once the picture is closed, and the dialog goes with it.
    OwnerDialog owner(this);
    owner.exec();
}

void AboutDialog::openWebPage() { OpenWithDesktop(this, QStringLiteral("Open"), WebPage()); }

void AboutDialog::writeMail() {
    OpenWithDesktop(this, QStringLiteral("Open"), QStringLiteral("mailto:") + MailAddress());
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    // Esc presses OK, as Enter does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Goes through the button, so both keys take the same path to close; QDialog itself would
        // reject the dialog.
        okButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == okButton_ && event->type() == QEvent::KeyPress) {
        // Only the capital letter counts.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys such as Shift alone give an empty text, so the size is tested before front(). The
        // key is not swallowed but passed on below.
        if (text.size() == 1 && text.front() == TriggerLetter()) showOwnerPicture();
    } else if (watched == linkLabel_ && IsClick(watched, event)) {
        openWebPage();
        // True ends the handling here, so the label does not see the release.
        return true;
    } else if (watched == mailLabel_ && IsClick(watched, event)) {
        writeMail();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
