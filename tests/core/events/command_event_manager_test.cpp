#include "core/events/command_event_manager.h"

#include <gtest/gtest.h>

#include "core/store/named_value_store.h"
#include "core/store/store_commands.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::core {
namespace {

AppleEvent eventOf(FourCharCode eventClass, FourCharCode eventID,
                   std::optional<ScriptList> items = std::nullopt) {
    AppleEvent event(eventClass, eventID);
    if (items) event.setDirectParameter(*sendList(*items));
    return event;
}

std::string answerOf(const AppleEvent& reply) {
    const Descriptor* answer = reply.directParameter();
    if (!answer) return "(none)";
    const auto value = readAsValue(*answer);
    return value ? sourceText(*value) : "(unreadable)";
}

TEST(CommandEventManager, DeliversToTheOperationOfThePair) {
    CommandEventManager manager;
    manager.registerOperation("Test"_4cc, "Echo"_4cc, "echo",
                              [](const AppleEvent& event, AppleEvent& reply) {
                                  reply.setDirectParameter(*event.directParameter());
                              });
    manager.registerOperation("PrSk"_4cc, "Medi"_4cc, "handleAppleEvent_setMedia", {});

    AppleEvent echo("Test"_4cc, "Echo"_4cc);
    echo.setDirectParameter(Descriptor::ofText("hi"));
    EXPECT_EQ(answerOf(manager.deliver(echo)), "\"hi\"");
    // Registered without an operation: the reply stays empty.
    const AppleEvent media = manager.deliver(eventOf("PrSk"_4cc, "Medi"_4cc));
    EXPECT_EQ(answerOf(media), "(none)");
    EXPECT_FALSE(media.errorNumber());
    // Nothing registered: the script gets -1708.
    const AppleEvent unknown = manager.deliver(eventOf("None"_4cc, "None"_4cc));
    EXPECT_EQ(unknown.errorNumber(), -1708);
    EXPECT_EQ(unknown.errorMessage(), "The AppleEvent was not handled by any handler.");
}

TEST(CommandEventManager, ARegistrationAgainReplacesTheFirstInItsPlace) {
    CommandEventManager manager;
    manager.registerOperation("A___"_4cc, "One_"_4cc, "first", {});
    manager.registerOperation("B___"_4cc, "Two_"_4cc, "second", {});
    manager.registerOperation("A___"_4cc, "One_"_4cc, "replaced", {});
    ASSERT_EQ(manager.registrations().size(), 2u);
    EXPECT_EQ(manager.registrations()[0].name, "replaced");
    EXPECT_EQ(manager.registrations()[1].name, "second");
}

TEST(CommandEventTable, OfferedOperationsAreRegisteredInTheTableOrder) {
    const auto table = commandEventTable();
    ASSERT_EQ(table.size(), 64u);
    EXPECT_EQ(table.front().operationName, "handleAppleEvent_getURL");
    EXPECT_EQ(table.back().operationName, kOperationWithoutWork);

    CommandEventManager manager;
    CommandOperations operations;
    int runs = 0;
    // Offered in another order than the table's; one operation serves two rows.
    operations["handleAppleEvent_appUtil"] = [&](const AppleEvent&, AppleEvent&) { ++runs; };
    operations["handleAppleEvent_runHandler"] = [&](const AppleEvent&, AppleEvent&) { ++runs; };
    operations["handleAppleEvent_sleep"] = [&](const AppleEvent&, AppleEvent&) { ++runs; };
    registerCommandEvents(manager, operations);

    std::vector<std::string> registered;
    for (const auto& registration : manager.registrations())
        registered.push_back(registration.name);
    EXPECT_EQ(registered,
              (std::vector<std::string>{"handleAppleEvent_sleep", "handleAppleEvent_runHandler",
                                        "handleAppleEvent_runHandler", "handleAppleEvent_appUtil",
                                        "handleAppleEvent_setMedia"}));
    manager.deliver(eventOf("QvIk"_4cc, "RunH"_4cc));
    manager.deliver(eventOf("QVIK"_4cc, "RunH"_4cc));
    EXPECT_EQ(runs, 2);
    // A family that offers nothing leaves its events unhandled.
    EXPECT_EQ(manager.deliver(eventOf("Text"_4cc, "Regx"_4cc)).errorNumber(), -1708);
    EXPECT_FALSE(manager.deliver(eventOf("PrSk"_4cc, "Medi"_4cc)).errorNumber());
}

TEST(StoreCommands, TheStoreAnswersThroughItsEvents) {
    CommandEventManager manager;
    NamedValueStore store;
    CommandOperations operations;
    addStoreCommands(operations, store);
    registerCommandEvents(manager, operations);
    const ScriptValue table = ScriptValue::ofText("t"), key = ScriptValue::ofText("k");
    EXPECT_EQ(answerOf(manager.deliver(eventOf("Dict"_4cc, "SetV"_4cc,
                                               ScriptList{table, key, ScriptValue::ofInteger(7)}))),
              "(none)");
    const struct {
        const char* name;
        AppleEvent event;
        const char* answer;
    } cases[] = {
        {"getValue", eventOf("Dict"_4cc, "GetV"_4cc, ScriptList{table, key}), "7"},
        {"getList of an absent key", eventOf("Dict"_4cc, "GetL"_4cc, ScriptList{table, table}),
         "{}"},
        {"allValues", eventOf("Dict"_4cc, "AVal"_4cc, ScriptList{table}), "{7}"},
        {"no direct parameter", eventOf("Dict"_4cc, "GetV"_4cc), "(none)"},
        {"too few items", eventOf("Dict"_4cc, "GetV"_4cc, ScriptList{table}), "(none)"},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(answerOf(manager.deliver(example.event)), example.answer) << example.name;
    }
    manager.deliver(eventOf("Dict"_4cc, "Init"_4cc));
    EXPECT_TRUE(store.tables().empty());
}

}  // namespace
}  // namespace quorvik::core
