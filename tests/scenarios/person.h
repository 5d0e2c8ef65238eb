// SPDX-License-Identifier: GPL-3.0-or-later
// Plays what a person does, step by step, inside a running event loop:
// real key and mouse events on the real widgets, and the real modal
// message boxes and file dialogs answered with keys when they come up.
//
//   Person p;
//   p.Press(form, Qt::Key_D, Qt::AltModifier)   // the Database menu opens
//    .PressInMenu(Qt::Key_2)                    // a recent entry
//    .AnswerMessage(Qt::Key_Return, &text)      // the box it shows
//    .WaitUntil("no image window", [&] { ... });
//   ASSERT_TRUE(p.Play()) << p.Failure();
//
// The steps are looked at from the event loop every few milliseconds, each
// time from a timer of its own: a step that runs a modal loop (the
// program's message box) does not hold up the next step, which answers it.
#pragma once
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class Person {
public:
    // A step that acts once.
    Person& Do(const QString& what, std::function<void()> act) {
        steps_.push_back({what, std::move(act), nullptr});
        return *this;
    }

    // A step that waits until ready() holds.
    Person& WaitUntil(const QString& what, std::function<bool()> ready) {
        steps_.push_back({what, nullptr, std::move(ready)});
        return *this;
    }

    // A key on a window, as the keyboard sends it to the window that has
    // the focus: the window is made the active one first, as a click on it
    // or the window manager would.
    Person& Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QPointer<QWidget> target = window;
        return Do(KeyName(key, modifiers), [target, key, modifiers] {
            if (!target) return;
            QWidget* top = target->window();
            if (QApplication::activeWindow() != top) {
                top->activateWindow();
                QApplication::setActiveWindow(top);
            }
            QWidget* focus = top->focusWidget() ? top->focusWidget() : top;
            QTest::keyClick(target == top ? focus : target.data(), key, modifiers);
        });
    }

    // A key in the menu that has just opened (from the menu bar or a popup).
    Person& PressInMenu(Qt::Key key) {
        WaitUntil("an open menu", [] {
            return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
        });
        return Do("in the menu: " + KeyName(key, Qt::NoModifier), [key] {
            if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, key);
        });
    }

    // A left click, or a double-click, on a widget.
    Person& Click(std::function<QWidget*()> widget, const QString& what, bool dbl = false,
                  Qt::MouseButton button = Qt::LeftButton) {
        return Do((dbl ? "double-click on " : "click on ") + what, [widget, dbl, button] {
            QWidget* w = widget();
            if (!w) return;
            const QPoint at = w->rect().center();
            if (dbl) QTest::mouseDClick(w, button, Qt::NoModifier, at);
            else QTest::mouseClick(w, button, Qt::NoModifier, at);
        });
    }

    // Answers the message box that comes up with a key; keeps its text.
    Person& AnswerMessage(Qt::Key key, QString* text = nullptr) {
        return WaitUntil("a message box", [key, text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return false;
            if (text) *text = box->text();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
            return true;
        });
    }

    // Pastes a path into the name box of the file dialog that comes up and
    // presses Enter. (Typed key by key, each "/" would open that folder.)
    Person& ChooseFile(const QString& path) {
        return WaitUntil("a file dialog", [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return false;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) return false;
            QApplication::clipboard()->setText(path);
            QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(name, Qt::Key_Return);
            return true;
        });
    }

    // Plays the steps in an event loop. False when a step did not come
    // to pass in time; Failure() names it.
    bool Play(int timeoutMs = 60000) {
        QEventLoop loop;
        loop_ = &loop;
        timeoutMs_ = timeoutMs;
        clock_.start();
        QTimer::singleShot(0, &loop, [this] { Look(); });
        loop.exec();
        loop_ = nullptr;
        return failure_.isEmpty();
    }

    QString Failure() const { return failure_; }

private:
    struct Step {
        QString what;
        std::function<void()> act;
        std::function<bool()> ready;
    };

    static QString KeyName(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return QKeySequence(QKeyCombination(modifiers, key)).toString();
    }

    void Look() {
        if (!loop_ || finished_) return;
        // The next look first: this step may run a modal loop of its own.
        QTimer::singleShot(5, loop_, [this] { Look(); });
        if (clock_.elapsed() > timeoutMs_) {
            failure_ = "timed out waiting for: " +
                       (next_ < steps_.size() ? steps_[next_].what : QStringLiteral("the end"));
            Finish();
            return;
        }
        if (next_ == steps_.size()) {
            Finish();
            return;
        }
        Step& step = steps_[next_];
        if (step.ready) {
            if (step.ready()) ++next_;
            return;
        }
        ++next_;
        step.act();
    }

    void Finish() {
        finished_ = true;
        // Anything still open would keep the loop from ending.
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            else modal->close();
            if (QApplication::activeModalWidget() == modal) break;
        }
        loop_->quit();
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    QEventLoop* loop_ = nullptr;
    QElapsedTimer clock_;
    int timeoutMs_ = 0;
    bool finished_ = false;
    QString failure_;
};
