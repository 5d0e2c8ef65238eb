// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's status bar, the strip along its bottom edge: one line
// of status text at the left; at the right the open set ("Set 3 of 5"), or
// the progress bar while work runs; a size grip in the corner. The text
// and the bar repaint on request, so that progress shows while the one
// thread is busy.
//
// followWindow() is the resize rule: the strip keeps the places and widths
// it was drawn with, measured from the window's outer width. The progress
// bar and the open set are the status bar's permanent widgets.
#pragma once
#include <QStatusBar>
#include <QString>

class QLabel;
class QProgressBar;
class QSizeGrip;

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QString text() const;
    // The detail goes into the tool tip only, below the text (a list too
    // long for the strip).
    void setText(const QString& text, const QString& detail = QString());
    // What the tool tip shows now: the whole text where the strip cuts it,
    // and the detail; "" for a text that fits and has none.
    QString toolTipText() const;
    // Paints the status text and the progress bar now.
    void repaintNow();

    // The open set, shown at the right while no work runs; "" for none.
    QString openSet() const;
    void showOpenSet(const QString& text);

    QProgressBar* progressBar() const { return progress_; }
    const QLabel* textLabel() const { return text_; }
    const QLabel* openSetLabel() const { return openSet_; }
    const QSizeGrip* sizeGrip() const { return grip_; }

    // While work runs the progress bar shows beside the text. Otherwise the
    // text has the bar's room too, so that a long closing text ("...
    // exported to /home/...") can be read.
    void setWorking(bool working);
    bool isWorking() const { return working_; }

    // The resize rule, for every change of the window's size or state.
    void followWindow(const QWidget* window);
    // The width the rule gives the progress bar, shown or not.
    int progressWidth() const { return progressWidth_; }

signals:
    // Every time a text is set, also the same one again.
    void textSet(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the rule keeps of the outer width beside the text and the bar.
    int progressRest() const;
    void layOut();

    QLabel* text_;
    QLabel* openSet_;
    QProgressBar* progress_;
    QSizeGrip* grip_;
    QString detail_;
    bool working_ = false;
    // What the rule found last: the window's width inside and out, and
    // whether it is maximised.
    int windowWidth_ = 0;
    int outerWidth_ = 0;
    bool maximized_ = false;
    int progressWidth_;
};
