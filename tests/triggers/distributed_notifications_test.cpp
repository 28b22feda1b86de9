// Distributed notifications the script subscribes to, delivered by hand as the headless
// console does, on a BusSignals without a bus. What comes over a real bus is in
// distributed_notifications_bus_test.cpp.
#include "triggers/distributed_notifications.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/script_values.h"

namespace quorvik::triggers {
namespace {

using quorvik::testing::integer;
using quorvik::testing::labelled;
using quorvik::testing::list;
using quorvik::testing::missing;
using quorvik::testing::text;

constexpr const char* kPing = "org.example.Test.Ping";

// The list of names a script's result record gives.
ScriptList names(std::initializer_list<const char*> texts) {
    ScriptList list;
    for (const char* name : texts)
        list.push_back(ScriptValue::ofText(name));
    return list;
}

struct HandlerRun {
    std::string handler;
    ScriptList arguments;
    bool operator==(const HandlerRun&) const = default;
};

void PrintTo(const HandlerRun& run, std::ostream* out) {
    *out << run.handler << " ";
    PrintTo(ScriptValue::ofList(run.arguments), out);
}

class DistributedNotificationsTest : public ::testing::Test {
  protected:
    HandlerRun pingRun(ScriptValue object, ScriptRecord info) {
        return {std::string("do") + kPing,
                {text(kPing), std::move(object), ScriptValue::ofRecord(std::move(info))}};
    }

    std::vector<std::string> logged_;
    std::vector<HandlerRun> ran_;
    platform::BusSignals busless_{nullptr,
                                  [this](std::string_view line) { logged_.emplace_back(line); }};
    DistributedNotifications notifications_{
        busless_,
        [this](std::string_view handler, ScriptList arguments) {
            ran_.push_back({std::string(handler), std::move(arguments)});
        },
        [this](std::string_view line) { logged_.emplace_back(line); }};
};

TEST_F(DistributedNotificationsTest, ByHandTheHandlerRunsOncePerSubscription) {
    EXPECT_EQ(notifications_.deliverByHand(kPing, text("/p"), {}), 0u);
    EXPECT_TRUE(ran_.empty()) << "nobody subscribed";

    notifications_.registerDistributedNotifications(names({kPing}));
    EXPECT_EQ(notifications_.deliverByHand(kPing, text("/p"), labelled({{"who", text("x")}})), 1u);
    EXPECT_EQ(ran_, std::vector<HandlerRun>{pingRun(text("/p"), labelled({{"who", text("x")}}))});

    // Nothing unsubscribes: each subscription of a name runs the handler again.
    ran_.clear();
    notifications_.registerDistributedNotifications(names({kPing, "org.example.Test.Pong"}));
    EXPECT_EQ(notifications_.deliverByHand(kPing, text("/p"), {}), 2u);
    EXPECT_EQ(ran_, (std::vector<HandlerRun>{pingRun(text("/p"), {}), pingRun(text("/p"), {})}));
    EXPECT_EQ(notifications_.deliverByHand("org.example.Test", text("/p"), {}), 0u);
}

TEST_F(DistributedNotificationsTest, ByHandTheObjectAndInformationFollowTheRules) {
    notifications_.registerDistributedNotifications(names({kPing}));
    notifications_.deliverByHand(kPing, list({text("not an object")}),
                                 labelled({{"PersistentID", text("255")},
                                           {"count", integer(2)},
                                           {"items", list({text("dropped")})}}));
    notifications_.deliverByHand(kPing, integer(5), {});
    EXPECT_EQ(ran_, (std::vector<HandlerRun>{
                        pingRun(missing(), labelled({{"PersistentID", text("00000000000000FF")},
                                                     {"count", integer(2)}})),
                        pingRun(integer(5), {}),
                    }));
}

TEST_F(DistributedNotificationsTest, ItemsThatAreNoSignalNamesSubscribeNothing) {
    ScriptList items = {integer(3), text("Ping"), list({text(kPing)}), text(kPing)};
    notifications_.registerDistributedNotifications(items);
    EXPECT_EQ(notifications_.deliverByHand("Ping", text("/p"), {}), 0u);
    EXPECT_EQ(notifications_.deliverByHand(kPing, text("/p"), {}), 1u);
    // The bad name is told; so is the missing bus, once, for all subscriptions.
    ASSERT_EQ(logged_.size(), 2u);
    EXPECT_TRUE(logged_[0].starts_with("distributed notification Ping is not subscribed: "))
        << logged_[0];
    EXPECT_EQ(logged_[1], "no session bus: distributed notifications are not delivered");
}

}  // namespace
}  // namespace quorvik::triggers
