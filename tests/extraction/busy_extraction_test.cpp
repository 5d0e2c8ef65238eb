// SPDX-License-Identifier: GPL-3.0-or-later
// A person who does not wait: keys, clicks and the close box during the
// per-image runs. Esc stops them and shows what was extracted; the close
// box and an end signal end the program once the runs in flight have
// ended; everything else typed meanwhile is dropped, never run later.
#include "mainwindow/main_window_fixture.h"

#include "platform/busy.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

namespace {

QString Report(int count) {
    return "BugBMP stand-in 1.0\nDatabase format: Compressed.  Total: " + QString::number(count) +
           " bitmap(s).\n";
}

class BusyExtractionTest : public MainWindowFixture {
public:
    // A converter slow enough for a person to come in between its runs.
    void SlowConverter(int count) {
        session().setConverter(WriteStandIn(Report(count)));
        QFile script(session().converter());
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        QByteArray text = script.readAll();
        script.close();
        text.replace("exit 0\n", "sleep 0.02\nexit 0\n");
        session().setConverter(WriteConverter(text));
        session().setDatabase(Database("palm/diddlebugdb.pdb", 1));
    }

    // Acts once, from the event loop, when `ready` first holds while the
    // extraction runs, as a person would at that moment.
    void WhenDuring(std::function<bool()> ready, std::function<void()> act) {
        auto* timer = new QTimer(form);
        QObject::connect(timer, &QTimer::timeout, form, [timer, ready, act] {
            if (!ready()) return;
            timer->stop();
            act();
        });
        timer->start(2);
    }

    bool Written(int n) const { return QFile::exists(session().workDir() + "/" + QString::number(n) + ".bmp"); }

    int ImageRuns() const {
        int runs = 0;
        for (const auto& s : seam.starts)
            if (s.commandLine.startsWith(QuotePath(session().converter()))) ++runs;
        return runs;
    }
    int Listings() const { return static_cast<int>(seam.starts.size()) - ImageRuns(); }
};

TEST_F(BusyExtractionTest, EscStopsTheRunsAndShowsWhatWasExtracted) {
    SetInnerSize(7700, 5700);  // 3 x 2 cells
    SlowConverter(200);
    WhenDuring([this] { return Written(8); }, [this] { QTest::keyClick(form, Qt::Key_Escape); });
    form->ExtractDatabase();

    const int n = form->session().imageCount();
    EXPECT_GE(n, 8);
    EXPECT_LT(n, 200);
    EXPECT_EQ(ImageRuns(), n) << "no run starts after Esc; every run started has ended";
    EXPECT_EQ(StatusText(form), "Extraction stopped: " + QString::number(n) + " of 200 images extracted.");
    EXPECT_TRUE(seam.messages.empty());
    for (int i = 1; i <= n; ++i) EXPECT_TRUE(Written(i)) << i;
    EXPECT_FALSE(Written(n + 1));
    // Shown as after any extraction, of the images there are.
    EXPECT_EQ(Captions(), SetCaptions(1, 6, n));
    EXPECT_TRUE(On(form, "actionViewDatabase"));
    EXPECT_TRUE(ButtonOn(form, "actionViewDatabase"));
    EXPECT_FALSE(form->progressBar()->isTextVisible()) << "the hint goes with the runs";
}

TEST_F(BusyExtractionTest, EscBeforeTheFirstRunEndsInTheFailureState) {
    SlowConverter(5);
    // Pressed while the listing runs: seen before any image run starts.
    QObject::connect(Strip(form), &StatusBar::textSet, form, [this](const QString& t) {
        if (t == "Detecting number of images in database.")
            QCoreApplication::postEvent(form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    form->ExtractDatabase();
    EXPECT_EQ(ImageRuns(), 0);
    EXPECT_EQ(StatusText(form), "Extraction stopped: 0 of 5 images extracted.");
    EXPECT_TRUE(Captions().isEmpty());
    ExpectFailureState();
}

TEST_F(BusyExtractionTest, TheHintSaysEscStops) {
    SlowConverter(30);
    QString hint;
    WhenDuring([this] { return Written(2); }, [&] {
        if (form->progressBar()->isTextVisible()) hint = form->progressBar()->text();
    });
    form->ExtractDatabase();
    EXPECT_EQ(hint, "Esc stops");
}

TEST_F(BusyExtractionTest, TheCloseBoxEndsTheProgramOnceTheRunsHaveEnded) {
    SlowConverter(200);
    const QString workDir = session().workDir();
    WhenDuring([this] { return Written(5); }, [this] { form->close(); });
    form->ExtractDatabase();
    EXPECT_LT(ImageRuns(), 200);
    EXPECT_TRUE(form->isVisible()) << "the window waits for the runs";
    for (int i = 1; i <= ImageRuns(); ++i) EXPECT_TRUE(Written(i)) << "run " << i << " ended first";
    EXPECT_TRUE(Captions().isEmpty());

    QPointer<MainWindow> window = form.data();
    QCoreApplication::processEvents();  // the command that ran has returned
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "closed and deleted";
    EXPECT_FALSE(QFileInfo::exists(workDir)) << "the usual clean-up";
}

TEST_F(BusyExtractionTest, AnEndSignalStopsTheRuns) {
    SlowConverter(200);
    WhenDuring([this] { return Written(5); }, [] { ::raise(SIGTERM); });
    form->ExtractDatabase();
    EXPECT_LT(ImageRuns(), 200);
    for (int i = 1; i <= ImageRuns(); ++i) EXPECT_TRUE(Written(i)) << "run " << i << " ended first";
    EXPECT_TRUE(Captions().isEmpty()) << "nothing is shown: the program ends";
}

// Ctrl+V is View: once the extraction has begun, pressing it again must
// not queue up more extractions. Nor do clicks and the wheel reach anything.
TEST_F(BusyExtractionTest, InputWhileBusyIsDropped) {
    SlowConverter(40);
    session().setDatabase(Database("palm/diddlebugdb.pdb", 1));
    int clicks = 0;
    for (QAction* a : form->toolBar()->actions()) QObject::connect(a, &QAction::triggered, form, [&] { ++clicks; });
    WhenDuring([this] { return Written(3); }, [this] {
        for (int i = 0; i < 3; ++i) QTest::keyClick(form, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(form->toolBar()->widgetForAction(form->toolBar()->actions().value(0)), Qt::LeftButton);
    });
    form->viewDatabase();
    for (int i = 0; i < 5; ++i) RunPostedCommands();
    EXPECT_EQ(Listings(), 1);
    EXPECT_EQ(ImageRuns(), 40);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(BusyWork::Active());
    EXPECT_EQ(StatusText(form), "40 image(s) extracted from database.");

    // Once it is done, Ctrl+V is View again.
    QTest::keyClick(form, Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i) RunPostedCommands();
    EXPECT_EQ(Listings(), 2);
}

}  // namespace
