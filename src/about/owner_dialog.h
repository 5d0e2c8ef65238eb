// SPDX-License-Identifier: GPL-3.0-or-later
// OwnerDialog: the owner picture, opened from the About box by the trigger
// letter. A click on the picture closes it.
#pragma once
#include <QDialog>

class QLabel;

class OwnerDialog : public QDialog {
    Q_OBJECT
public:
    // Placed from aboutBox, as the About box is from the main window.
    explicit OwnerDialog(QWidget* aboutBox);

    void Form_Load();
    void Image1_Click();

    QLabel* Image1 = nullptr;

    static constexpr int kWidthTwips = 1695;
    static constexpr int kHeightTwips = 1170;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* aboutBox_;
};
