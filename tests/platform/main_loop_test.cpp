#include "platform/main_loop.h"

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace quorvik::platform {
namespace {

using namespace std::chrono_literals;

TEST(MainLoop, WorkFromAnotherThreadRunsOnTheMainThreadAndTheCallerWaits) {
    MainLoop loop;
    std::atomic<bool> ranOnMain = false, callerSawIt = false;
    std::thread worker([&] {
        loop.invokeAndWait([&] { ranOnMain = loop.isMainThread(); });
        callerSawIt = ranOnMain.load();  // the work is done when invokeAndWait returns
    });
    EXPECT_TRUE(loop.iterateUntil([&] { return callerSawIt.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(MainLoop, InvokeAndWaitOnTheMainThreadRunsAtOnce) {
    MainLoop loop;
    bool ran = false;
    loop.invokeAndWait([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(MainLoop, PostedWorkRunsLaterInOrder) {
    MainLoop loop;
    std::vector<int> order;
    loop.post([&] { order.push_back(1); });
    loop.post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(loop.iterateUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(MainLoop, TimersFireOnceOrRepeatUntilCancelled) {
    MainLoop loop;
    int once = 0, repeated = 0;
    Timer single = loop.addTimer(10ms, false, [&] { ++once; });
    Timer repeating = loop.addTimer(10ms, true, [&] { ++repeated; });
    EXPECT_TRUE(loop.iterateUntil([&] { return repeated >= 3; }));
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(single.isActive());
    EXPECT_TRUE(repeating.isActive());
    repeating.cancel();
    const int afterCancel = repeated;
    loop.iterateUntil([] { return false; }, 50ms);
    EXPECT_EQ(repeated, afterCancel);
}

TEST(MainLoop, ATimerMayDropItselfWhileItFires) {
    MainLoop loop;
    int fired = 0;
    auto timer = std::make_unique<Timer>();
    *timer = loop.addTimer(5ms, true, [&] {
        ++fired;
        timer.reset();
    });
    loop.iterateUntil([] { return false; }, 50ms);
    EXPECT_EQ(fired, 1);
}

TEST(MainLoop, ADestroyedTimerNeverFires) {
    MainLoop loop;
    bool fired = false;
    {
        Timer timer = loop.addTimer(5ms, false, [&] { fired = true; });
    }
    loop.iterateUntil([] { return false; }, 30ms);
    EXPECT_FALSE(fired);
}

TEST(MainLoop, RunEndsWhenQuitIsCalled) {
    MainLoop loop;
    Timer stop = loop.addTimer(5ms, false, [&] { loop.quit(); });
    loop.run();
    EXPECT_FALSE(stop.isActive());
}

TEST(MainLoop, LinesOfADescriptorArriveOneByOneThenItsEnd) {
    MainLoop loop;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::vector<std::string> lines;
    bool ended = false;
    Timer watch = loop.watchLines(ends[0], [&](std::optional<std::string> line) {
        if (line) {
            lines.push_back(*line);
        } else {
            ended = true;
        }
    });
    const std::string_view written = "first\nsecond\r\nthi";
    ASSERT_EQ(::write(ends[1], written.data(), written.size()), ssize_t(written.size()));
    EXPECT_TRUE(loop.iterateUntil([&] { return lines.size() == 2; }));
    ASSERT_EQ(::write(ends[1], "rd", 2), 2);
    ::close(ends[1]);
    EXPECT_TRUE(loop.iterateUntil([&] { return ended; }));
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third"}));
    ::close(ends[0]);
}

TEST(MainLoop, AReadableDescriptorCallsItsHandlerUntilTheWatchIsCancelled) {
    MainLoop loop;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string read;
    Timer watch = loop.watchReadable(ends[0], [&] {
        char buffer[16];
        const ssize_t count = ::read(ends[0], buffer, sizeof buffer);
        if (count > 0) read.append(buffer, size_t(count));
    });
    ASSERT_EQ(::write(ends[1], "ab", 2), 2);
    EXPECT_TRUE(loop.iterateUntil([&] { return read == "ab"; }));
    watch.cancel();
    ASSERT_EQ(::write(ends[1], "c", 1), 1);
    EXPECT_FALSE(loop.iterateUntil([&] { return read != "ab"; }, 50ms));
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(MainLoop, ASignalRunsItsHandlerOnTheLoop) {
    MainLoop loop;
    int received = 0;
    Timer watch = loop.watchSignal(SIGUSR1, [&] { ++received; });
    ::raise(SIGUSR1);
    EXPECT_TRUE(loop.iterateUntil([&] { return received == 1; }));
}

}  // namespace
}  // namespace quorvik::platform
