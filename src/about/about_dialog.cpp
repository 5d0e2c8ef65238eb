// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/about_dialog.h"

#include "about/owner_dialog.h"
#include "about/placement.h"
#include "build_settings.h"
#include "app/build_info.h"
#include "platform/shell.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "resources/pictures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& place,
              Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// FitText for a label of several lines: smaller type until the text fits
// its height.
void FitWrappedText(QLabel* label) {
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

void MakeLink(QLabel* label) {
    QPalette blue = label->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(blue);
    label->setCursor(Qt::PointingHandCursor);
}

bool IsClick(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    return mouse->button() == Qt::LeftButton &&
           widget->rect().contains(mouse->position().toPoint());
}

}  // namespace

AboutDialog::AboutDialog(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setWindowTitle(QStringLiteral("About Skribbon"));
    UseDesignedFont(this);
    setFixedSize(TwipsToPixelsX(kWidthTwips), TwipsToPixelsY(kHeightTwips));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(TwipsRect(210, 210, 480, 480));
    Image1->setPixmap(SkribbonIcon().pixmap(32, 32));

    LabelName = Label(this, "LabelName", QStringLiteral("Skribbon for Linux v" SKRIBBON_VERSION),
                      TwipsRect(840, 210, 2850, 225), Qt::AlignRight);
    LabelLink = Label(this, "LabelLink", WebPage(), TwipsRect(840, 450, 2850, 225),
                      Qt::AlignRight);
    LabelMail = Label(this, "LabelMail",
                      ContactName() + QStringLiteral(" <") + ContactEmail() + QStringLiteral(">"),
                      TwipsRect(210, 1080, 2850, 225), Qt::AlignLeft);
    // The licence fills the room between the picture and the contact, on
    // two lines beside the OK button.
    LabelLicence = Label(this, "LabelLicence",
                         QStringLiteral("Skribbon is free software under the GNU General "
                                        "Public License, version 3 or later."),
                         TwipsRect(210, 705, 2850, 360), Qt::AlignLeft);
    LabelLicence->setWordWrap(true);
    FitWrappedText(LabelLicence);
    MakeLink(LabelLink);
    MakeLink(LabelMail);
    for (QLabel* label : {LabelName, LabelLink, LabelMail}) FitText(label);
    LabelLink->installEventFilter(this);
    LabelMail->installEventFilter(this);

    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(TwipsRect(3150, 840, 540, 435));
    OK->setDefault(true);
    OK->setFocus(Qt::OtherFocusReason);
    OK->installEventFilter(this);
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });

    Form_Load();
}

void AboutDialog::Form_Load() { PlaceBox(this, mainWindow_, QSize(kWidthTwips, kHeightTwips)); }

void AboutDialog::OK_Click() { close(); }

void AboutDialog::OK_KeyPress(QChar KeyAscii) {
    // Only the capital letter counts.
    if (KeyAscii != TriggerLetter()) return;
    OwnerDialog owner(this);
    owner.exec();
}

void AboutDialog::LabelLink_Click() {
    OpenWithDesktop(this, QStringLiteral("Open"), WebPage());
}

void AboutDialog::LabelMail_Click() {
    OpenWithDesktop(this, QStringLiteral("Open"),
                    QStringLiteral("mailto:") + ContactName() + QStringLiteral(" <") +
                        ContactEmail() + QStringLiteral(">"));
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    // Esc presses OK, as Enter does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        OK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == OK && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1) OK_KeyPress(text.front());
    } else if (watched == LabelLink && IsClick(watched, event)) {
        LabelLink_Click();
        return true;
    } else if (watched == LabelMail && IsClick(watched, event)) {
        LabelMail_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
