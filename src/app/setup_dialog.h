// SPDX-License-Identifier: GPL-3.0-or-later
// SetupDialog: asks where bugbmp.exe is when the start-up could not find it.
// It accepts only a path that names an existing bugbmp.exe, stores it and
// says so (converterChosen): the start-up then opens the main window.
// There is no cancel: Esc runs OK too, and the close box ends Skribbon.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(QWidget* parent = nullptr);

public slots:
    // OK: takes the path when it names bugbmp.exe, stores it and says so;
    // otherwise says why and browses for the file.
    void accept() override;

private slots:
    // "...": the file dialog's choice replaces the path.
    void browse();

signals:
    // OK found the converter at path (whole, stored): the dialog has closed.
    void converterChosen(const QString& path);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCentred();
    void trimPath();

    QLineEdit* pathEdit_;
    QPushButton* browseButton_;
    QPushButton* okButton_;
};

// Creates SetupDialog (it deletes itself when closed) and shows it modeless.
SetupDialog* ShowSetupDialog();
