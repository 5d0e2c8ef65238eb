// SPDX-License-Identifier: GPL-3.0-or-later
// Busy work and the end signals: an end asked for reaches the innermost
// work, passes to the work around it once that one ends, and is refused
// when nothing is busy.
#include "platform/busy.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace {

TEST(BusyWork, NothingBusyRefusesTheEnd) {
    EXPECT_FALSE(BusyWork::Active());
    EXPECT_FALSE(BusyWork::RequestExit());
}

TEST(BusyWork, AnEndReachesTheInnermostWorkThenTheOneAroundIt) {
    QWidget window;
    auto outer = std::make_unique<BusyWork>(&window);
    EXPECT_TRUE(BusyWork::Active());
    {
        BusyWork inner(&window);
        ASSERT_TRUE(BusyWork::RequestExit());
        EXPECT_TRUE(inner.ExitRequested());
        EXPECT_TRUE(inner.StopRequested());
        EXPECT_FALSE(outer->ExitRequested()) << "only the innermost is asked";
    }
    EXPECT_TRUE(outer->ExitRequested()) << "handed on when the inner work ended";
    EXPECT_TRUE(BusyWork::Active());
    outer.reset();
    EXPECT_FALSE(BusyWork::Active());
    EXPECT_FALSE(BusyWork::RequestExit());
}

TEST(BusyWork, EachEndedWorkLeavesTheOneAroundItInnermost) {
    QWidget window;
    BusyWork outer(&window);
    { BusyWork ended(&window); }
    ASSERT_TRUE(BusyWork::RequestExit());
    EXPECT_TRUE(outer.ExitRequested());
}

}  // namespace
