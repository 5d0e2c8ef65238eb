// SPDX-License-Identifier: GPL-3.0-or-later
// AboutDialog: Skribbon's name and version, the maker's web page and mail
// address as links, and the owner picture behind the trigger letter.
#pragma once
#include <QChar>
#include <QDialog>

class QLabel;
class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // Placed from mainWindow (see Form_Load).
    explicit AboutDialog(QWidget* mainWindow);

    // --- Handlers -------------------------------------------------------
    void Form_Load();
    void OK_Click();
    void OK_KeyPress(QChar KeyAscii);
    void LabelLink_Click();
    void LabelMail_Click();

    // --- Controls -------------------------------------------------------
    QLabel* Image1 = nullptr;
    QLabel* LabelName = nullptr;
    QLabel* LabelLink = nullptr;
    QLabel* LabelMail = nullptr;
    QLabel* LabelLicence = nullptr;
    QPushButton* OK = nullptr;

    static constexpr int kWidthTwips = 3900;
    static constexpr int kHeightTwips = 1470;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mainWindow_;
};
