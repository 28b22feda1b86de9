// Reference cycles that scripts make: freed by the collector once a run has dropped them,
// left alone while a property, a global or a run in progress holds them.
#include <gtest/gtest.h>

#include "core/descriptor/descriptor_debug.h"
#include "script/engine/script.h"
#include "script/runtime/cycle_collector.h"
#include "script/runtime/tracked_object.h"

namespace quorvik::script {
namespace {

class QuietHost : public ScriptHost {
  public:
    AppleEvent sendEvent(const AppleEvent&) override { return AppleEvent::reply(); }
    void log(std::string_view) override {}
};

std::unique_ptr<Script> compile(const std::string& source, ScriptHost& host) {
    auto script = Script::compile(source, host);
    EXPECT_TRUE(script) << (script ? "" : script.error().message);
    return script ? std::move(*script) : nullptr;
}

// The result of a handler without arguments, as descriptor text.
std::string call(Script& script, std::string_view handler) {
    auto result = script.callHandler(handler, Descriptor::emptyList());
    EXPECT_TRUE(result) << handler << ": " << (result ? "" : result.error().message);
    return result ? debugText(*result) : "";
}

struct CycleShape {
    const char* name;
    const char* make;   // statements that leave the shape's entry value in x
    const char* probe;  // an expression that reads the shape through `kept`
};

const CycleShape kShapes[] = {
    {"ListHoldingItself",
     "set x to {1}\n"
     "set end of x to x\n",
     "{count of kept, item 1 of kept, item 1 of item 2 of item 2 of kept}"},
    {"RecordHoldingAListHoldingTheRecord",
     "set x to {tag:7, inner:missing value}\n"
     "set inner of x to {x, \"text\"}\n",
     "{tag of kept, item 2 of inner of kept, tag of item 1 of inner of kept}"},
    {"ScriptObjectsPointingAtEachOther",
     "script A\n"
     "  property other : missing value\n"
     "  property label : \"a\"\n"
     "end script\n"
     "script B\n"
     "  property other : missing value\n"
     "  property label : \"b\"\n"
     "end script\n"
     "set other of A to B\n"
     "set other of B to A\n"
     "set x to A\n",
     "{label of kept, label of other of kept, label of other of other of kept}"},
    {"ScriptObjectHoldingItselfAsMe",
     "script Selfish\n"
     "  property myself : missing value\n"
     "  property payload : {1, 2, 3}\n"
     "  on init()\n"
     "    set myself to me\n"
     "  end init\n"
     "end script\n"
     "tell Selfish to init()\n"
     "set x to Selfish\n",
     "{payload of kept, payload of myself of myself of kept}"},
    {"ScriptObjectWhoseParentHoldsIt",
     "script Base\n"
     "  property child : missing value\n"
     "  property label : \"base\"\n"
     "end script\n"
     "script Child\n"
     "  property own : \"child\"\n"
     "end script\n"
     "set parent of Child to Base\n"
     "set child of Base to Child\n"
     "set x to Child\n",
     "{label of kept, own of child of parent of kept}"},
    // Storing a reference in a list stores what it refers to; a script object's property
    // set by its handler keeps the reference itself.
    {"ListHoldingAReferenceIntoItself",
     "script Holder\n"
     "  property target : missing value\n"
     "  on keep(r)\n"
     "    set target to r\n"
     "  end keep\n"
     "end script\n"
     "set x to {10, 20}\n"
     "tell Holder to keep(a reference to item 2 of x)\n"
     "set end of x to Holder\n",
     "{count of kept, contents of target of item 3 of kept}"},
    // A handler taken as a value holds the script it was taken from.
    {"ScriptObjectHoldingItsOwnHandler",
     "script Keeper\n"
     "  property callback : missing value\n"
     "  property label : \"k\"\n"
     "  on greet()\n"
     "    return label\n"
     "  end greet\n"
     "  on init()\n"
     "    set callback to greet\n"
     "  end init\n"
     "end script\n"
     "tell Keeper to init()\n"
     "set x to Keeper\n",
     "{label of kept, kept's callback()}"},
};

void PrintTo(const CycleShape& shape, std::ostream* out) {
    *out << shape.name;
}

std::string scriptFor(const CycleShape& shape) {
    return std::string("property kept : missing value\n") + "on makeShape()\n" + shape.make +
           "return x\nend makeShape\n" + "on dropShape()\nmakeShape()\nreturn 0\nend dropShape\n" +
           "on keepShape()\nset kept to makeShape()\nreturn 0\nend keepShape\n" +
           "on probe()\nreturn " + shape.probe + "\nend probe\n";
}

class CycleShapes : public testing::TestWithParam<CycleShape> {};

TEST_P(CycleShapes, ADroppedCycleIsFreedAndAKeptOneSurvivesIntact) {
    QuietHost host;
    auto script = compile(scriptFor(GetParam()), host);
    ASSERT_TRUE(script);
    collectCycles();
    const size_t baseline = TrackedObjects::count();

    call(*script, "dropShape");
    // Reference counts alone leave the cycle behind.
    EXPECT_GT(TrackedObjects::count(), baseline);
    collectCycles();
    EXPECT_EQ(TrackedObjects::count(), baseline);

    call(*script, "keepShape");
    const std::string before = call(*script, "probe");
    const size_t kept = TrackedObjects::count();
    const auto stats = collectCycles();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->freed, 0u);
    EXPECT_EQ(TrackedObjects::count(), kept);
    EXPECT_EQ(call(*script, "probe"), before);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CycleShapes, testing::ValuesIn(kShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

// Each run leaves garbage cycles behind and adds a cycle to a property and a record holding
// the top-level script to a global; the runs' own ends collect when due.
TEST(ScriptCycles, HeldValuesSurviveTheCollectionsOfManyRuns) {
    QuietHost host;
    auto script = compile(
        "property history : {}\n"
        "global registry\n"
        "on tick(n)\n"
        "  repeat 50 times\n"
        "    set g to {n}\n"
        "    set end of g to g\n"
        "  end repeat\n"
        "  set entry to {n}\n"
        "  set end of entry to entry\n"
        "  set end of history to entry\n"
        "  try\n"
        "    registry\n"
        "  on error\n"
        "    set registry to {}\n"
        "  end try\n"
        "  set end of registry to {tick:n, owner:me}\n"
        "  return count of history\n"
        "end tick\n"
        "on check()\n"
        "  repeat with i from 1 to count of history\n"
        "    set e to item i of history\n"
        "    if item 1 of e is not i then return \"history \" & i\n"
        "    if item 1 of item 2 of item 2 of e is not i then return \"cycle \" & i\n"
        "    if tick of item i of registry is not i then return \"registry \" & i\n"
        "    set owned to history of owner of item i of registry\n"
        "    if (count of owned) is not (count of history) then\n"
        "      return \"me \" & i\n"
        "    end if\n"
        "  end repeat\n"
        "  return count of registry\n"
        "end check\n",
        host);
    ASSERT_TRUE(script);
    constexpr int kRuns = 400;  // about 20,000 garbage lists: past the collector's floor
    const size_t before = TrackedObjects::count();
    for (int run = 1; run <= kRuns; ++run) {
        auto result = script->callHandler("tick", {Value::integer(run)});
        ASSERT_TRUE(result) << result.error().message;
    }
    EXPECT_LT(TrackedObjects::count() - before, size_t(kRuns) * 50) << "no collection ran";
    EXPECT_EQ(call(*script, "check"), "'long'(400)");
    collectCycles();
    EXPECT_EQ(call(*script, "check"), "'long'(400)");
}

TEST(ScriptCycles, AScriptThatGoesTakesTheCyclesItsRunsDroppedWithIt) {
    QuietHost host;
    collectCycles();
    const size_t before = TrackedObjects::count();
    auto script = compile(
        "property kept : missing value\n"
        "on run\n"
        "  set x to {1}\n"
        "  set end of x to x\n"
        "  set kept to {me, x}\n"
        "  set y to {2}\n"
        "  set end of y to y\n"
        "end run\n",
        host);
    ASSERT_TRUE(script);
    ASSERT_TRUE(script->run());
    EXPECT_GT(TrackedObjects::count(), before + 2);
    script.reset();
    EXPECT_EQ(TrackedObjects::count(), before);
}

// A host whose command tries to collect in the middle of the run that sent it, and runs a
// handler of another script there: the nested run's end must not collect either.
class CollectingHost : public QuietHost {
  public:
    AppleEvent sendEvent(const AppleEvent&) override {
        collectedDuringRun = collectCycles().has_value();
        const size_t before = TrackedObjects::count();
        if (other) (void)other->callHandler("nested", Descriptor::emptyList());
        leftByNestedRun = TrackedObjects::count() - before;
        return AppleEvent::reply();
    }
    Script* other = nullptr;
    bool collectedDuringRun = true;
    size_t leftByNestedRun = 0;
};

TEST(ScriptCycles, NoCollectionWhileAHandlerRuns) {
    CollectingHost host;
    QuietHost quiet;
    // The nested handler makes enough garbage for a collection to be due.
    auto nested = compile(
        "on nested()\n"
        "  repeat 11000 times\n"
        "    set g to {0}\n"
        "    set end of g to g\n"
        "  end repeat\n"
        "end nested\n",
        quiet);
    auto outer = compile(
        "on run\n"
        "  script Pair\n"
        "    property other : missing value\n"
        "    property label : \"pair\"\n"
        "  end script\n"
        "  set other of Pair to Pair\n"
        "  «event Testcoll»\n"
        "  return label of other of Pair\n"
        "end run\n",
        host);
    ASSERT_TRUE(nested && outer);
    host.other = nested.get();
    const size_t before = TrackedObjects::count();

    auto result = outer->run();
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_FALSE(host.collectedDuringRun);
    EXPECT_GE(host.leftByNestedRun, 11000u);
    EXPECT_EQ(result->asText(), "pair");
    // The outer run's end collected the nested run's garbage and the pair it dropped.
    EXPECT_EQ(TrackedObjects::count(), before);
}

}  // namespace
}  // namespace quorvik::script
