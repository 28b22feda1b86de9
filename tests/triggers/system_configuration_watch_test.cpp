// The result keys "scnotificationlist" and "runscnotificationhandler" over a dynamic store
// whose values the test sets by hand, as the headless console does.
#include "triggers/system_configuration_watch.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/script_values.h"
#include "core/runner/run_naming.h"

namespace quorvik::triggers {
namespace {

using platform::system_configuration::DynamicStore;
using quorvik::testing::integer;
using quorvik::testing::missing;
using quorvik::testing::record;
using quorvik::testing::text;
using quorvik::testing::texts;

struct HandlerRun {
    std::string handler;
    ScriptList arguments;
    bool operator==(const HandlerRun&) const = default;
};

void PrintTo(const HandlerRun& run, std::ostream* out) {
    *out << run.handler << "(" << ::testing::PrintToString(run.arguments) << ")";
}

const char* const kIPv4 = "State:/Network/Global/IPv4";
const char* const kSystem = "Setup:/System";

class SystemConfigurationWatchTest : public ::testing::Test {
  protected:
    // A store with no part of the system behind it: only values set by hand.
    DynamicStore store_{{}, [](std::string_view) {}};
    std::vector<HandlerRun> runs_;
    SystemConfigurationWatch watch_{
        store_, [this](std::string_view handler, ScriptList arguments) {
            runs_.push_back({std::string(handler), std::move(arguments)});
        }};
};

TEST_F(SystemConfigurationWatchTest, TheFirstListIsWatchedAndLaterOnesChangeNothing) {
    watch_.setupSCNotification(texts({kIPv4, kSystem}));
    watch_.setupSCNotification(texts({"State:/Network/Global/DNS"}));
    EXPECT_EQ(watch_.watchedKeys(), (std::vector<std::string>{kIPv4, kSystem}));

    const ScriptValue ipv4 = record({{"PrimaryInterface", text("eth0")}});
    store_.setByHand("State:/Network/Global/DNS", text("of the second list"));
    store_.setByHand(kIPv4, ipv4);
    EXPECT_EQ(runs_, (std::vector<HandlerRun>{{"doState:/Network/Global/IPv4", {ipv4}}}));
    // The runner makes the handler's name of it.
    EXPECT_EQ(core::cleanHandlerName(runs_[0].handler), "doState__Network_Global_IPv4");
}

TEST_F(SystemConfigurationWatchTest, AChangeRunsTheKeysHandlerOnce) {
    watch_.setupSCNotification(texts({kIPv4}));
    const ScriptValue ipv4 = record({{"PrimaryInterface", text("eth0")}});
    store_.setByHand(kIPv4, ipv4);
    store_.setByHand(kIPv4, ipv4);  // no change
    store_.setByHand(kSystem, text("not watched"));
    store_.setByHand(kIPv4, std::nullopt);  // the key loses its value
    EXPECT_EQ(runs_, (std::vector<HandlerRun>{{"doState:/Network/Global/IPv4", {ipv4}},
                                              {"doState:/Network/Global/IPv4", {missing()}}}));
}

TEST_F(SystemConfigurationWatchTest, RunningTheHandlersReadsEveryWatchedKeyInOrder) {
    // Before any list there is nothing to run.
    watch_.runSCNotificationHandler(integer(1));
    EXPECT_TRUE(runs_.empty());

    const ScriptValue system = record({{"HostName", text("vm")}});
    store_.setByHand(kSystem, system);
    watch_.setupSCNotification(texts({kSystem, kIPv4}));
    EXPECT_TRUE(runs_.empty()) << "watching alone runs nothing";
    watch_.runSCNotificationHandler(integer(0));
    watch_.runSCNotificationHandler(text("no number"));
    EXPECT_TRUE(runs_.empty());

    watch_.runSCNotificationHandler(integer(1));
    watch_.runSCNotificationHandler(text("2"));
    const std::vector<HandlerRun> once = {{"doSetup:/System", {system}},
                                          {"doState:/Network/Global/IPv4", {missing()}}};
    std::vector<HandlerRun> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(runs_, twice);
}

TEST_F(SystemConfigurationWatchTest, WhatCountsAsTheFirstList) {
    // Something that is not a list is passed over: the list after it is the first.
    watch_.setupSCNotification(text(kIPv4));
    EXPECT_EQ(watch_.watchedKeys(), std::nullopt);
    // Items that are not texts name no key.
    watch_.setupSCNotification(ScriptValue::ofList({integer(4), text(kIPv4), missing()}));
    EXPECT_EQ(watch_.watchedKeys(), std::vector<std::string>{kIPv4});

    // An empty list is a list: it is kept, watches nothing, and runs nothing.
    SystemConfigurationWatch empty(store_, [this](std::string_view handler, ScriptList) {
        runs_.push_back({std::string(handler), {}});
    });
    empty.setupSCNotification(ScriptValue::ofList({}));
    empty.setupSCNotification(texts({kSystem}));
    EXPECT_EQ(empty.watchedKeys(), std::vector<std::string>{});
    empty.runSCNotificationHandler(integer(1));
    store_.setByHand(kSystem, text("changed"));
    EXPECT_TRUE(runs_.empty());
}

}  // namespace
}  // namespace quorvik::triggers
