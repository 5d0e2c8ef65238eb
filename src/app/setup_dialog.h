// SPDX-License-Identifier: GPL-3.0-or-later
// SetupDialog: asks where bugbmp.exe is when the start-up could not find it.
// It accepts only a path that names an existing bugbmp.exe, stores it and
// says so (converterChosen): the start-up then opens the main window.
// There is no cancel: Esc runs OK too, and the close box ends Skribbon.
#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(QWidget* parent = nullptr);

    // --- Handlers -------------------------------------------------------
    void Form_Load();
    void TxtBugBmp_GotFocus();
    void TxtBugBmp_LostFocus();
    void BtnBugBmp_Click();
    void BtnOk_Click();

    // --- Controls -------------------------------------------------------
    QLineEdit* TxtBugBmp = nullptr;
    QPushButton* BtnBugBmp = nullptr;
    QPushButton* BtnOk = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;

signals:
    // OK found the converter at path (whole, stored): the dialog has closed.
    void converterChosen(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Creates SetupDialog (it deletes itself when unloaded) and shows it modeless.
SetupDialog* ShowSetupDialog();
