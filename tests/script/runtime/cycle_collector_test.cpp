// The cycle collector on values built directly: what it frees, what it must leave alone,
// structures too deep for recursion, when a run's end collects, and values that outlive
// the thread that made them.
#include "script/runtime/cycle_collector.h"

#include <thread>

#include <gtest/gtest.h>

#include "runtime_test_support.h"
#include "script/runtime/tracked_object.h"

namespace quorvik::script {
namespace {

using namespace testing_values;

// A list that holds itself after `items`, and nothing else holds.
void dropSelfHoldingList(std::vector<Value> items = {}) {
    Value cycle = Value::list(std::move(items));
    cycle.asList().items.push_back(cycle);
}

// Lists linked in a ring, each holding the next: as deep as the ring is long.
Value ring(size_t length) {
    Value first = Value::list({integer(0)});
    Value previous = first;
    for (size_t i = 1; i < length; ++i) {
        Value next = Value::list({integer(int64_t(i))});
        previous.asList().items.push_back(next);
        previous = std::move(next);
    }
    previous.asList().items.push_back(first);
    return first;
}

TEST(CycleCollector, FreesGarbageButNotWhatItHoldsFromOutside) {
    collectCycles();
    const size_t baseline = TrackedObjects::count();
    const Value held = list({textValue("kept"), integer(2)});
    Value record = Value::emptyRecord();
    record.asRecord().set(RecordKey::label("self"), record);
    record.asRecord().set(RecordKey::label("held"), held);
    record.asRecord().set(RecordKey::label("inner"), list({record, textValue("leaf")}));
    record.clear();

    const auto stats = collectCycles();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->freed, 2u);
    EXPECT_EQ(TrackedObjects::count(), baseline + 1);
    EXPECT_EQ(held.heapObject()->referenceCount(), 1u);
    EXPECT_EQ(sourceForm(held), R"({"kept", 2})");
}

TEST(CycleCollector, RingsTooDeepToRecurseAreMarkedAndFreed) {
    constexpr size_t kDepth = 300'000;
    collectCycles();
    const size_t baseline = TrackedObjects::count();
    {
        const Value held = ring(kDepth);
        const auto stats = collectCycles();
        ASSERT_TRUE(stats);
        EXPECT_EQ(stats->freed, 0u);
        // The last list still leads back to the first.
        Value last = held;
        for (size_t i = 1; i < kDepth; ++i)
            last = last.asList().items[1];
        EXPECT_EQ(last.asList().items[0].asInteger(), int64_t(kDepth - 1));
        EXPECT_EQ(last.asList().items[1].heapObject(), held.heapObject());
    }
    EXPECT_EQ(TrackedObjects::count(), baseline + kDepth);
    const auto stats = collectCycles();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->freed, kDepth);
    EXPECT_EQ(TrackedObjects::count(), baseline);
}

TEST(CycleCollector, WaitsForTheOutermostRunAndCollectsOnlyWhenDue) {
    collectCycles();
    const size_t baseline = TrackedObjects::count();
    {
        const ScriptRunScope outer;
        {
            const ScriptRunScope inner;
            for (int i = 0; i < 20'000; ++i)
                dropSelfHoldingList();
            EXPECT_FALSE(collectCycles());
        }
        // The nested run's end is still inside a run.
        EXPECT_EQ(TrackedObjects::count(), baseline + 20'000);
    }
    EXPECT_EQ(TrackedObjects::count(), baseline);

    // A few cycles are not worth a walk over every object after each run.
    {
        const ScriptRunScope run;
        for (int i = 0; i < 100; ++i)
            dropSelfHoldingList();
    }
    EXPECT_EQ(TrackedObjects::count(), baseline + 100);
    collectCycles();
}

TEST(CycleCollector, EachThreadTracksItsOwnObjectsAndLetsGoOfThemWhenItEnds) {
    collectCycles();
    const size_t baseline = TrackedObjects::count();
    Value outlivesItsThread;
    size_t countedThere = 0;
    std::thread([&] {
        outlivesItsThread = list({list({integer(1)}), textValue("two")});
        countedThere = TrackedObjects::count();
    }).join();
    EXPECT_EQ(countedThere, 2u);
    EXPECT_EQ(TrackedObjects::count(), baseline);
    EXPECT_EQ(sourceForm(outlivesItsThread), R"({{1}, "two"})");

    // Not in this thread's registry: a collection here leaves it be, and freeing it here
    // neither unlinks it from the thread's ended registry nor changes this one's count.
    collectCycles();
    EXPECT_EQ(sourceForm(outlivesItsThread), R"({{1}, "two"})");
    outlivesItsThread.clear();
    EXPECT_EQ(TrackedObjects::count(), baseline);
}

}  // namespace
}  // namespace quorvik::script
