// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/owner_dialog.h"

#include "about/placement.h"
#include "app/build_info.h"
#include "platform/twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

// The picture lives in a resource of the static library: it must be
// registered before its first use.
static void LoadOwnerPicture() { Q_INIT_RESOURCE(about); }

OwnerDialog::OwnerDialog(QWidget* aboutBox)
    : QDialog(aboutBox, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint),
      aboutBox_(aboutBox) {
    setWindowTitle(QString::fromLatin1(AppTitle));
    setFixedSize(TwipsToPixelsX(kWidthTwips), TwipsToPixelsY(kHeightTwips));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(TwipsRect(105, 105, 1485, 960));
    LoadOwnerPicture();
    Image1->setPixmap(QPixmap(QStringLiteral(":/about/owner_picture.xbm")));
    Image1->setScaledContents(true);
    Image1->installEventFilter(this);

    Form_Load();
}

void OwnerDialog::Form_Load() { PlaceBox(this, aboutBox_, QSize(kWidthTwips, kHeightTwips)); }

void OwnerDialog::Image1_Click() { close(); }

bool OwnerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && Image1->rect().contains(mouse->position().toPoint())) {
            Image1_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
