#include "commands/application_commands.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "../core/value/value_test_support.h"
#include "core/events/command_event_manager.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"
#include "platform/headless/headless_platform.h"

namespace quorvik::commands {
namespace {

using platform::ActivationPolicy;
using quorvik::testing::integer;
using quorvik::testing::labelled;
using quorvik::testing::text;

AppleEvent eventOf(FourCharCode eventClass, FourCharCode eventID,
                   std::optional<ScriptValue> input = std::nullopt) {
    AppleEvent event(eventClass, eventID);
    if (input) event.setDirectParameter(*sendValue(*input));
    return event;
}

AppleEvent utilEvent(ScriptList items) {
    return eventOf("App_"_4cc, "Util"_4cc, ScriptValue::ofList(std::move(items)));
}

// The reply's answer in source form; "(none)" when it has none.
std::string answerOf(const AppleEvent& reply) {
    const Descriptor* answer = reply.directParameter();
    if (!answer) return "(none)";
    const auto value = readAsValue(*answer);
    return value ? sourceText(*value) : "(unreadable)";
}

class ApplicationCommands : public ::testing::Test {
  protected:
    ApplicationCommands() {
        core::CommandOperations operations;
        addApplicationCommands(operations, {[this] { return activeRecord; },
                                            [this] {
                                                ++currentRefreshes;
                                                return currentRecord;
                                            },
                                            application});
        core::registerCommandEvents(manager, operations);
    }

    std::optional<ScriptRecord> activeRecord;
    ScriptRecord currentRecord = labelled({{"localizedName", text("Quorvik")}});
    int currentRefreshes = 0;
    platform::MainLoop loop;
    platform::headless::HeadlessApplicationControl application{loop};
    core::CommandEventManager manager;
};

TEST_F(ApplicationCommands, ActiveAppInfoAnswersTheRecordOrMissingValue) {
    const AppleEvent none = manager.deliver(eventOf("Info"_4cc, "AApp"_4cc));
    EXPECT_FALSE(none.errorNumber());
    EXPECT_EQ(answerOf(none), "missing value");

    activeRecord = labelled({{"localizedName", text("Mail")}, {"processIdentifier", integer(42)}});
    // The direct parameter is not read: whatever comes with the event, the answer is the same.
    const AppleEvent withInput = manager.deliver(eventOf("Info"_4cc, "AApp"_4cc, text("ignored")));
    const auto answered = readAsRecord(*withInput.directParameter());
    ASSERT_TRUE(answered);
    EXPECT_EQ(*answered, *activeRecord);
}

TEST_F(ApplicationCommands, CurrentAppInfoAnswersAFreshRecordEachTime) {
    const AppleEvent first = manager.deliver(eventOf("Info"_4cc, "TApp"_4cc));
    EXPECT_EQ(answerOf(first), "{localizedName:\"Quorvik\"}");
    currentRecord.set("menuBarItemVisible", integer(1));
    const AppleEvent second = manager.deliver(eventOf("Info"_4cc, "TApp"_4cc));
    EXPECT_EQ(*readAsRecord(*second.directParameter()), currentRecord);
    EXPECT_EQ(currentRefreshes, 2);
}

TEST_F(ApplicationCommands, SetActivationPolicyByItsExactName) {
    const struct {
        const char* row;
        std::optional<ScriptValue> input;
        ActivationPolicy expected;
    } cases[] = {
        // The headless program starts as an accessory; each row starts from Regular.
        {"LSUIElement", text("LSUIElement"), ActivationPolicy::Accessory},
        {"accessory", text("NSApplicationActivationPolicyAccessory"), ActivationPolicy::Accessory},
        {"prohibited", text("NSApplicationActivationPolicyProhibited"),
         ActivationPolicy::Prohibited},
        {"LSBackgroundOnly", text("LSBackgroundOnly"), ActivationPolicy::Prohibited},
        {"wrong case", text("lsuielement"), ActivationPolicy::Regular},
        {"unknown name", text("NSApplicationActivationPolicyHidden"), ActivationPolicy::Regular},
        {"a number", integer(2), ActivationPolicy::Regular},
        {"a list holding the name", ScriptValue::ofList({text("LSUIElement")}),
         ActivationPolicy::Regular},
        {"no direct parameter", std::nullopt, ActivationPolicy::Regular},
    };
    for (const auto& example : cases) {
        application.setActivationPolicy(ActivationPolicy::Regular);
        const AppleEvent reply = manager.deliver(eventOf("App_"_4cc, "ActP"_4cc, example.input));
        EXPECT_EQ(application.activationPolicy(), example.expected) << example.row;
        EXPECT_EQ(answerOf(reply), "(none)") << example.row;
    }
    application.setActivationPolicy(ActivationPolicy::Accessory);
    manager.deliver(eventOf("App_"_4cc, "ActP"_4cc, text("NSApplicationActivationPolicyRegular")));
    EXPECT_EQ(application.activationPolicy(), ActivationPolicy::Regular);
}

TEST_F(ApplicationCommands, AppUtilActivatesAndDeactivates) {
    enum class Effect { Nothing, Deactivated, ActivatedIgnoringOthers, ActivatedPolitely };
    const struct {
        const char* row;
        ScriptList items;
        Effect effect;
    } cases[] = {
        {"deactivate alone", {text("deactivate")}, Effect::Nothing},
        {"deactivate", {text("deactivate"), text("")}, Effect::Deactivated},
        {"activate 1", {text("activate"), integer(1)}, Effect::ActivatedIgnoringOthers},
        {"activate 0", {text("activate"), integer(0)}, Effect::ActivatedPolitely},
        {"upper case, text 1", {text("ACTIVATE"), text("1")}, Effect::ActivatedIgnoringOthers},
        {"leading integer of a text",
         {text("activate"), text(" 12abc")},
         Effect::ActivatedIgnoringOthers},
        {"text without a number", {text("activate"), text("yes")}, Effect::ActivatedPolitely},
        {"real truncated to 0",
         {text("activate"), ScriptValue::ofReal(0.5)},
         Effect::ActivatedPolitely},
        {"true", {text("activate"), ScriptValue::ofBoolean(true)}, Effect::ActivatedIgnoringOthers},
        {"a list argument counts as 0",
         {text("activate"), quorvik::testing::list({integer(1)})},
         Effect::ActivatedPolitely},
        {"extra items are ignored",
         {text("activate"), integer(1), text("x")},
         Effect::ActivatedIgnoringOthers},
        {"unknown operation", {text("open"), integer(1)}, Effect::Nothing},
        {"operation not text", {integer(1), integer(1)}, Effect::Nothing},
        {"empty list", {}, Effect::Nothing},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.row);
        // A program of its own, active without any activation on record, so that both a
        // deactivation and an activation show.
        platform::headless::HeadlessApplicationControl own(loop);
        core::CommandOperations operations;
        addApplicationCommands(operations, {{}, {}, own});
        core::CommandEventManager ownManager;
        core::registerCommandEvents(ownManager, operations);
        auto self = own.currentApplication();
        self.active = true;
        own.setCurrentApplication(self);
        own.setActivationPolicy(ActivationPolicy::Regular);
        const AppleEvent reply = ownManager.deliver(utilEvent(example.items));
        EXPECT_EQ(answerOf(reply), "(none)");
        switch (example.effect) {
            case Effect::Nothing:
                EXPECT_TRUE(own.isActive());
                EXPECT_EQ(own.lastActivationIgnoredOthers(), std::nullopt);
                break;
            case Effect::Deactivated:
                EXPECT_FALSE(own.isActive());
                EXPECT_EQ(own.lastActivationIgnoredOthers(), std::nullopt);
                break;
            case Effect::ActivatedIgnoringOthers:
            case Effect::ActivatedPolitely:
                EXPECT_TRUE(own.isActive());
                EXPECT_EQ(own.lastActivationIgnoredOthers(),
                          example.effect == Effect::ActivatedIgnoringOthers);
                break;
        }
        EXPECT_EQ(own.activationPolicy(), ActivationPolicy::Regular);
    }
}

TEST(ApplicationCommandsWithoutSources, EmptyRecordSourcesLeaveTheirEventsUnhandled) {
    platform::MainLoop loop;
    platform::headless::HeadlessApplicationControl application(loop);
    core::CommandOperations operations;
    addApplicationCommands(operations, {{}, {}, application});
    core::CommandEventManager manager;
    core::registerCommandEvents(manager, operations);
    EXPECT_EQ(manager.deliver(eventOf("Info"_4cc, "AApp"_4cc)).errorNumber(), -1708);
    EXPECT_EQ(manager.deliver(eventOf("Info"_4cc, "TApp"_4cc)).errorNumber(), -1708);
    manager.deliver(utilEvent({text("deactivate"), integer(0)}));
    EXPECT_FALSE(application.isActive());
    manager.deliver(utilEvent({text("activate"), integer(0)}));
    EXPECT_TRUE(application.isActive());
}

}  // namespace
}  // namespace quorvik::commands
