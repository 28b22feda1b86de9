// The queue between a flood of notifications and the script: one piece per turn of the loop,
// after everything else, and the oldest dropped beyond its bound.
#include "platform/paced_deliveries.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/main_loop.h"

namespace quorvik::platform {
namespace {

using namespace std::chrono_literals;

class PacedDeliveriesTest : public ::testing::Test {
  protected:
    PacedDeliveries::DropReport recordDrops() {
        return [this](size_t dropped) { drops_.push_back(dropped); };
    }
    // Turns the loop until nothing is left to do.
    void settle() {
        loop_.iterateUntil([] { return false; }, 50ms);
    }

    MainLoop loop_;
    std::vector<std::string> order_;
    std::vector<size_t> drops_;
};

TEST_F(PacedDeliveriesTest, EachPieceTakesATurnAfterTheRestOfTheLoop) {
    PacedDeliveries deliveries(16, recordDrops());
    for (const std::string name : {"a", "b", "c"}) {
        deliveries.push([this, name] {
            order_.push_back("deliver " + name);
            // Work of the ordinary priority that comes while the pieces wait goes first.
            loop_.post([this, name] { order_.push_back("after " + name); });
        });
    }
    EXPECT_TRUE(order_.empty()) << "nothing runs before the loop turns";
    EXPECT_EQ(deliveries.waiting(), 3u);
    ASSERT_TRUE(loop_.iterateUntil([&] { return order_.size() == 6; }));
    EXPECT_EQ(order_, (std::vector<std::string>{"deliver a", "after a", "deliver b", "after b",
                                                "deliver c", "after c"}));
    EXPECT_EQ(deliveries.waiting(), 0u);
    EXPECT_TRUE(drops_.empty());
}

TEST_F(PacedDeliveriesTest, TimersFireWhileAFloodIsDelivered) {
    PacedDeliveries deliveries(1000, recordDrops());
    int delivered = 0;
    int deliveredWhenTimerFired = -1;
    for (int i = 0; i < 1000; ++i)
        deliveries.push([&] { ++delivered; });
    Timer timer = loop_.addTimer(0ms, false, [&] { deliveredWhenTimerFired = delivered; });
    ASSERT_TRUE(loop_.iterateUntil([&] { return delivered == 1000; }));
    EXPECT_GE(deliveredWhenTimerFired, 0);
    EXPECT_LT(deliveredWhenTimerFired, 1000);
}

TEST_F(PacedDeliveriesTest, BeyondItsBoundTheOldestAreDroppedAndToldOnceItRunsDry) {
    struct Case {
        size_t bound;
        int pushed;
        std::vector<int> delivered;
        std::vector<size_t> drops;
    };
    const Case cases[] = {
        {3, 3, {0, 1, 2}, {}}, {3, 4, {1, 2, 3}, {1}}, {3, 10, {7, 8, 9}, {7}},
        {1, 5, {4}, {4}},      {0, 2, {1}, {1}},  // a bound of none still delivers the latest
    };
    for (const Case& row : cases) {
        SCOPED_TRACE("bound " + std::to_string(row.bound) + ", " + std::to_string(row.pushed) +
                     " pushed");
        drops_.clear();
        std::vector<int> delivered;
        PacedDeliveries deliveries(row.bound, recordDrops());
        for (int i = 0; i < row.pushed; ++i)
            deliveries.push([&delivered, i] { delivered.push_back(i); });
        settle();
        EXPECT_EQ(delivered, row.delivered);
        EXPECT_EQ(drops_, row.drops);
    }
}

TEST_F(PacedDeliveriesTest, EachFloodIsToldOnItsOwn) {
    PacedDeliveries deliveries(2, recordDrops());
    int delivered = 0;
    for (int i = 0; i < 5; ++i)
        deliveries.push([&] { ++delivered; });
    settle();
    deliveries.push([&] { ++delivered; });
    settle();
    for (int i = 0; i < 4; ++i)
        deliveries.push([&] { ++delivered; });
    settle();
    EXPECT_EQ(delivered, 5);
    EXPECT_EQ(drops_, (std::vector<size_t>{3, 2}));
}

TEST_F(PacedDeliveriesTest, APieceMayPushMoreAndMayDestroyTheQueue) {
    auto deliveries = std::make_unique<PacedDeliveries>(8, recordDrops());
    deliveries->push([&] {
        order_.push_back("first");
        deliveries->push([&] {
            order_.push_back("pushed by the first");
            deliveries.reset();
        });
    });
    deliveries->push([&] { order_.push_back("second"); });
    ASSERT_TRUE(loop_.iterateUntil([&] { return !deliveries; }));
    settle();
    EXPECT_EQ(order_, (std::vector<std::string>{"first", "second", "pushed by the first"}));
}

TEST_F(PacedDeliveriesTest, WhatWaitsWhenTheQueueGoesNeverRuns) {
    int delivered = 0;
    {
        PacedDeliveries deliveries(8, recordDrops());
        deliveries.push([&] { ++delivered; });
        deliveries.push([&] { ++delivered; });
    }
    settle();
    EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace quorvik::platform
