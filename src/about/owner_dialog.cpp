// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/owner_dialog.h"

#include "about/placement.h"
#include "app/build_info.h"
#include "platform/designed_sizes.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

// The picture lives in a resource of the static library: it must be
// registered before its first use.
static void LoadOwnerPicture() { Q_INIT_RESOURCE(about); }

// Shows the owner picture in a small window of fixed size and closes it on a left click. The
// picture is a plain label, so the constructor installs the dialog as its event filter, and
// eventFilter watches for the release.
OwnerDialog::OwnerDialog(QWidget* aboutBox)
    : QDialog(aboutBox, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint) {
    using namespace Designed;
    setWindowTitle(QString::fromLatin1(AppTitle));
    setFixedSize(kOwnerDialog.pixels());

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setFixedSize(kOwnerPicture.size());
    LoadOwnerPicture();
    picture_->setPixmap(QPixmap(QStringLiteral(":/about/owner_picture.xbm")));
    // Stretches the picture to the label's fixed size, whatever its own size in pixels.
    picture_->setScaledContents(true);
    picture_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(RoomAround(kOwnerPicture, kOwnerDialog));
    layout->addWidget(picture_, 0, Qt::AlignLeft | Qt::AlignTop);

    // Comes after setFixedSize, because the placement depends on the size.
    PlaceBox(this, aboutBox);
}

bool OwnerDialog::eventFilter(QObject* watched, QEvent* event) {
    // A click on the picture closes the window.
    if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the picture does not count, so a press can be taken back by dragging
        // away.
        if (mouse->button() == Qt::LeftButton && picture_->rect().contains(mouse->position().toPoint())) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
