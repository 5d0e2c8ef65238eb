// SPDX-License-Identifier: GPL-3.0-or-later
// OwnerDialog: the owner picture, opened from the About box by the trigger
// letter. A click on the picture closes it.
#pragma once
#include <QDialog>

class QLabel;

class OwnerDialog : public QDialog {
    Q_OBJECT
public:
    // Opens a little below and right of aboutBox, as the About box does
    // from the main window.
    explicit OwnerDialog(QWidget* aboutBox);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picture_;
};
