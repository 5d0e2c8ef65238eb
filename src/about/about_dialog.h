// SPDX-License-Identifier: GPL-3.0-or-later
// AboutDialog: Skribbon's name and version, the maker's web page and mail
// address as links, the licence, and the owner picture behind the trigger
// letter.
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // Opens a little below and right of mainWindow.
    explicit AboutDialog(QWidget* mainWindow);

private slots:
    void openWebPage();
    void writeMail();
    // The trigger letter typed on OK: the owner picture, modal over the box.
    void showOwnerPicture();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* linkLabel_;
    QLabel* mailLabel_;
    QPushButton* okButton_;
};
