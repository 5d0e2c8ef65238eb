// A status bar in simple style: one line of text, repainted on request so
// progress shows while the user interface thread is busy.
#pragma once
#include <QStatusBar>
#include <QString>

class QLabel;

class SimpleStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit SimpleStatusBar(QWidget* parent = nullptr);

    QString SimpleText() const;
    void SetSimpleText(const QString& text);
    void Refresh();  // repaints now

signals:
    // Every time a text is set, also the same one again.
    void SimpleTextSet(const QString& text);

private:
    QLabel* text_;
};
