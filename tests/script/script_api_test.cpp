// The scripting component as the program uses it: handlers by name with descriptors,
// state kept between runs, command events through the host, the log, and stopping a run.
#include <thread>

#include <gtest/gtest.h>

#include "core/descriptor/descriptor_coercion.h"
#include "core/descriptor/descriptor_debug.h"
#include "script/engine/descriptor_bridge.h"
#include "script/engine/script.h"

namespace quorvik::script {
namespace {

// A host that answers «event Testecho» with its direct parameter, «event Testfail» with an
// error, and anything else with no result; it keeps the log.
class TestHost final : public ScriptHost {
  public:
    AppleEvent sendEvent(const AppleEvent& event) override {
        events.push_back(event);
        AppleEvent reply = AppleEvent::reply();
        if (event.eventID() == "echo"_4cc && event.directParameter()) {
            reply.setDirectParameter(*event.directParameter());
        } else if (event.eventID() == "fail"_4cc) {
            reply.setError(-50, "Parameter error.");
        }
        return reply;
    }
    void log(std::string_view line) override { lines.emplace_back(line); }

    std::vector<AppleEvent> events;
    std::vector<std::string> lines;
};

std::unique_ptr<Script> compile(const std::string& source, ScriptHost& host) {
    auto script = Script::compile(source, host);
    EXPECT_TRUE(script) << (script ? "" : script.error().message);
    return script ? std::move(*script) : nullptr;
}

TEST(ScriptApi, HandlersRunByNameWithDescriptors) {
    TestHost host;
    auto script = compile(
        "on doSelectMenuItem(title, tag)\n"
        "  return {name:title, |count|:tag + 1}\n"
        "end\n"
        "on quiet()\n"
        "end\n",
        host);
    Descriptor arguments = Descriptor::emptyList();
    arguments.appendItem(Descriptor::ofText("Open"));
    arguments.appendItem(Descriptor::ofInt32(4));
    auto result = script->callHandler("doselectmenuitem", arguments);
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(debugText(*result),
              "'reco'{'pnam': 'utxt'(\"Open\"), 'usrf': 'list'['utxt'(\"count\"), 'long'(5)]}");

    auto nothing = script->callHandler("quiet", Descriptor::emptyList());
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->type(), desc::kTypeNull);
}

// The program gets what a reference names, never the reference.
TEST(ScriptApi, AReferenceGoesToTheProgramAsWhatItNames) {
    TestHost host;
    auto script = compile(
        "property counter : 7\n"
        "property rec : {price:3}\n"
        "on fieldRef()\n  return a reference to price of rec\nend\n"
        "on propertyRef()\n  return a reference to counter\nend\n"
        "on itemRef()\n  return a reference to item 2 of {4, 5}\nend\n"
        "on missingFieldRef()\n  return a reference to cost of rec\nend\n",
        host);
    const std::pair<const char*, const char*> cases[] = {
        {"fieldref", "'long'(3)"}, {"propertyref", "'long'(7)"}, {"itemref", "'long'(5)"}};
    for (const auto& [handler, expected] : cases) {
        auto result = script->callHandler(handler, Descriptor::emptyList());
        ASSERT_TRUE(result) << handler << ": " << result.error().message;
        EXPECT_EQ(debugText(*result), expected) << handler;
    }
    auto missing = script->callHandler("missingfieldref", Descriptor::emptyList());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().number, -1728);
}

TEST(ScriptApi, AMissingHandlerIsNotHandled) {
    TestHost host;
    auto script = compile("on other()\nend", host);
    auto result = script->callHandler("doclickmenubaritem", Descriptor::emptyList());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().number, -1708);
    EXPECT_EQ(result.error().message, "The AppleEvent was not handled by any handler.");
}

TEST(ScriptApi, PropertiesAndGlobalsLastFromRunToRun) {
    TestHost host;
    auto script = compile(
        "property clicks : 0\n"
        "on click()\n"
        "  set clicks to clicks + 1\n"
        "  return clicks\n"
        "end\n",
        host);
    for (int expected = 1; expected <= 3; ++expected) {
        auto result = script->callHandler("click", std::vector<Value>{});
        ASSERT_TRUE(result);
        EXPECT_EQ(script->sourceText(*result), std::to_string(expected));
    }
}

TEST(ScriptApi, CommandEventsGoThroughTheHost) {
    TestHost host;
    auto script = compile(
        "set answer to «event Testecho» {1, \"two\"}\n"
        "try\n"
        "  «event Testfail» 1\n"
        "on error message number n\n"
        "  set failure to {n, message}\n"
        "end try\n"
        "set nothingBack to «event Testnone» given «class with»:3\n"
        "try\n"
        "  nothingBack\n"
        "  set defined to true\n"
        "on error number n\n"
        "  set defined to n\n"
        "end try\n"
        "{answer, failure, defined}",
        host);
    auto result = script->run();
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(script->sourceText(*result), "{{1, \"two\"}, {-50, \"Parameter error.\"}, -2753}");
    ASSERT_EQ(host.events.size(), 3u);
    EXPECT_EQ(host.events[2].eventClass(), "Test"_4cc);
    EXPECT_EQ(*host.events[2].parameter("with"_4cc), Descriptor::ofInt32(3));
}

TEST(ScriptApi, LogLinesGoToTheHost) {
    TestHost host;
    // Also from a script that run script runs.
    auto script = compile("log \"hello\"\nlog {1, \"a\"}\nrun script \"log 3\"", host);
    ASSERT_TRUE(script->run());
    EXPECT_EQ(host.lines, (std::vector<std::string>{"(*hello*)", "(*1, a*)", "(*3*)"}));
}

TEST(ScriptApi, ARunCanBeStoppedFromAnotherThread) {
    // Every form of loop checks, and so do loops that run statement by statement.
    const char* const loops[] = {
        "repeat\nend repeat",
        "repeat while true\nend repeat",
        "repeat until false\nend repeat",
        "repeat 500000000 times\nend repeat",
        "repeat with i from 1 to 500000000\nend repeat",
        "set L to {1, 2, 3}\nrepeat\nrepeat with x in L\nend repeat\nend repeat",
        "repeat\ntry\nset x to 1\nend try\nend repeat",
        "tell me\nrepeat\nend repeat\nend tell",
        "run script \"repeat\nend repeat\"",
    };
    for (const char* source : loops) {
        SCOPED_TRACE(source);
        TestHost host;
        auto script = compile(source, host);
        ASSERT_TRUE(script);
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            script->requestStop();
        });
        auto result = script->run();
        stopper.join();
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().number, -128);
    }
}

TEST(ScriptApi, OperandsAreEvaluatedLeftToRight) {
    // The right operand's handler sets the left operand's variable after it was read,
    // whether the statement runs compiled or statement by statement (inside try).
    const std::string handler =
        "global counter\nset counter to 1\n"
        "on bump()\nset counter to counter + 10\nreturn 0\nend bump\n";
    const std::pair<const char*, const char*> cases[] = {
        {"counter + bump()", "1"},
        {"try\nset r to counter + bump()\nend try\nr", "1"},
        {"{counter, bump(), counter}", "{1, 0, 11}"},
    };
    for (const auto& [body, expected] : cases) {
        SCOPED_TRACE(body);
        TestHost host;
        auto script = compile(handler + body, host);
        ASSERT_TRUE(script);
        auto result = script->run();
        ASSERT_TRUE(result) << result.error().message;
        EXPECT_EQ(script->sourceText(*result), expected);
    }
}

// A descriptor in the script's source form.
std::string sourceOf(const Script& script, const Descriptor& descriptor) {
    auto value = fromDescriptor(descriptor);
    return value ? script.sourceText(*value) : "(no value: " + value.error().message + ")";
}

// A host that, like the program, runs handlers of its loaded script while a handler runs:
// «event Testnest» runs the handler named by its direct parameter, «event Testswap» loads a
// new script in place of the running one.
class NestingHost final : public ScriptHost {
  public:
    AppleEvent sendEvent(const AppleEvent& event) override {
        AppleEvent reply = AppleEvent::reply();
        if (event.eventID() == "nest"_4cc) {
            const std::shared_ptr<Script> running = loaded;  // kept for the whole run
            auto result = running->execute(AppleEvent::subroutine(
                *coerce::toText(*event.directParameter()), Descriptor::emptyList()));
            if (result) {
                reply.setDirectParameter(*result);
            } else {
                reply.setError(result.error().number, result.error().message);
            }
        } else if (event.eventID() == "swap"_4cc) {
            loaded = std::shared_ptr<Script>(Script::compile("on other()\nend", *this).value());
        }
        return reply;
    }
    void log(std::string_view) override {}
    std::shared_ptr<Script> loaded;
};

TEST(ScriptApi, NestedRunsShareTheScriptAndKeepItAlive) {
    NestingHost host;
    host.loaded =
        std::shared_ptr<Script>(Script::compile("property calls : 0\n"
                                                "on outer()\n"
                                                "    set calls to calls + 1\n"
                                                "    set inner1 to «event Testnest» \"inner\"\n"
                                                "    «event Testswap»\n"
                                                "    set calls to calls + 1\n"
                                                "    return {inner1, calls}\n"
                                                "end outer\n"
                                                "on inner()\n"
                                                "    set calls to calls + 10\n"
                                                "    return calls\n"
                                                "end inner\n",
                                                host)
                                    .value());
    const std::shared_ptr<Script> script = host.loaded;
    auto result = script->execute(AppleEvent::subroutine("outer", Descriptor::emptyList()));
    ASSERT_TRUE(result) << result.error().message;
    // The inner run saw the outer run's property; the outer run went on after the swap.
    EXPECT_EQ(sourceOf(*script, *result), "{11, 12}");
    EXPECT_NE(host.loaded, script);
}

TEST(ScriptApi, SubroutineEventsRunHandlersByTheirEventForm) {
    TestHost host;
    auto script = compile("on add(a, b)\n    return a + b\nend add\non nothing()\nend", host);
    Descriptor arguments = Descriptor::emptyList();
    arguments.appendItem(Descriptor::ofInt32(2));
    arguments.appendItem(Descriptor::ofInt32(40));
    auto sum = script->execute(AppleEvent::subroutine("add", arguments));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sourceOf(*script, *sum), "42");
    auto none = script->execute(AppleEvent::subroutine("nothing", Descriptor::emptyList()));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->type(), desc::kTypeNull);
    // A script object comes back as a reference to it.
    auto maker = compile("script Helper\nend script\non make()\n    return Helper\nend make", host);
    auto made = maker->execute(AppleEvent::subroutine("make", Descriptor::emptyList()));
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_EQ(made->type(), "scpt"_4cc);

    // A script error comes back with what the script said of it.
    auto failing = compile(
        "on fail()\n    error \"Boom\" number 42 partial result {1, 2} from \"thing\" to "
        "integer\nend fail",
        host);
    auto failed = failing->execute(AppleEvent::subroutine("fail", Descriptor::emptyList()));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().number, 42);
    EXPECT_EQ(failed.error().message, "Boom");
    EXPECT_EQ(failing->sourceText(failed.error().partialResult), "{1, 2}");
    EXPECT_EQ(failing->sourceText(failed.error().offendingObject), "\"thing\"");
    EXPECT_EQ(failed.error().expectedType, "long"_4cc);
    EXPECT_TRUE(failed.error().range);

    auto missing = script->execute(AppleEvent::subroutine("absent", Descriptor::emptyList()));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().number, -1708);
    EXPECT_NE(missing.error().message.find("The AppleEvent was not handled by any handler"),
              std::string::npos);
}

TEST(ScriptApi, ScriptsRunSideBySideWithTheirOwnState) {
    TestHost host;
    auto first =
        compile("property n : 1\nset AppleScript's text item delimiters to \",\"\nn", host);
    auto second = compile("property n : 2\n{\"a\", \"b\"} as text", host);
    ASSERT_TRUE(first->run());
    auto joined = second->run();
    ASSERT_TRUE(joined);
    EXPECT_EQ(second->sourceText(*joined), "\"ab\"");  // the first script's delimiters stay its own
}

// Handlers the program calls before any run see the script objects of the top level: made
// before the properties (so that a property can name them), or after them when their own
// initialisers read a property of the script.
TEST(ScriptApi, TopLevelScriptObjectsExistBeforeTheFirstRun) {
    TestHost host;
    auto script = compile(
        "property parent : Base\n"
        "property greeting : \"hi\"\n"
        "script Base\n  to twice(x)\n    return x * 2\n  end twice\nend script\n"
        "script Greeter\n  property salutation : greeting\nend script\n"
        "on probe()\n  return {twice(4), salutation of Greeter}\nend probe",
        host);
    ASSERT_TRUE(script);
    auto result = script->callHandler("probe", std::vector<Value>{});
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(script->sourceText(*result), "{8, \"hi\"}");
}

TEST(ScriptApi, DeepRecursionFailsWithStackOverflow) {
    TestHost host;
    auto script = compile("on down(n)\n  return down(n + 1)\nend\ndown(1)", host);
    auto result = script->run();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().number, -2706);
}

// A script whose script object, made with the script, runs the script's own text: the
// nesting calls no handler, and must still end, once, with "Stack overflow.".
TEST(ScriptApi, AScriptThatRunsItselfWhileMadeOverflowsTheStack) {
    TestHost host;
    const std::string body =
        "script R\nproperty q : run script (s & quote & s & quote)\nend script\nproperty s : ";
    auto script = Script::compile(body + "\"" + body + "\"", host);
    ASSERT_FALSE(script);
    EXPECT_EQ(script.error().number, -2706);
}

TEST(ScriptApi, DeeplyNestedValuesAreFreedAndCopiedWithoutExhaustingTheStack) {
    TestHost host;
    // A list nested a million deep: freeing it must not recurse once per level, and
    // copying it fails cleanly.
    auto script = compile(
        "set nested to {}\n"
        "repeat 1000000 times\n"
        "  set nested to {nested}\n"
        "end repeat\n"
        "try\n"
        "  copy nested to duplicate\n"
        "on error message number n\n"
        "  set outcome to {n, message}\n"
        "end try\n"
        "set nested to missing value\n"
        "outcome",
        host);
    auto result = script->run();
    ASSERT_TRUE(result) << result.error().message;
    EXPECT_EQ(script->sourceText(*result), "{-2706, \"Stack overflow.\"}");
}

}  // namespace
}  // namespace quorvik::script
