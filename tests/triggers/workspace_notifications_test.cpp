// Workspace notifications from the headless backend's events: which handler each name runs,
// with which arguments and how often, and the names nothing on Linux posts.
#include "triggers/workspace_notifications.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_workspace_events.h"

namespace quorvik::triggers {
namespace {

using platform::MountedVolume;
using platform::RunningApplication;
using platform::WorkspaceEvent;
using platform::WorkspaceEventKind;

ScriptValue text(const char* value) {
    return ScriptValue::ofText(value);
}

ScriptList names(std::vector<const char*> values) {
    ScriptList list;
    for (const char* value : values)
        list.push_back(text(value));
    return list;
}

RunningApplication editor() {
    RunningApplication application;
    application.localizedName = "Text Editor";
    application.bundleIdentifier = "org.example.Editor";
    application.processIdentifier = 4242;
    application.bundlePath = "/usr/share/applications/org.example.Editor.desktop";
    return application;
}

struct HandlerRun {
    std::string handler;
    ScriptList arguments;
};

class WorkspaceNotificationsTest : public ::testing::Test {
  protected:
    WorkspaceNotificationsTest() {
        ScriptRecord screen;
        screen.set("width", ScriptValue::ofInteger(1920));
        screens_.push_back(ScriptValue::ofRecord(screen));
        input_.setPointerLocation({12.7, 30.2});
    }

    std::vector<std::string> handlersRun() const {
        std::vector<std::string> handlers;
        for (const HandlerRun& run : ran_)
            handlers.push_back(run.handler);
        return handlers;
    }
    const ScriptRecord& recordOfRun(size_t index) const {
        static const ScriptRecord kNone;
        if (index >= ran_.size() || ran_[index].arguments.size() != 3) return kNone;
        const ScriptRecord* record = ran_[index].arguments[2].record();
        return record ? *record : kNone;
    }

    std::unique_ptr<WorkspaceNotifications> make() {
        return std::make_unique<WorkspaceNotifications>(
            events_, input_, [this]() -> const ScriptList& { return screens_; },
            [this](std::string_view handler, ScriptList arguments) {
                ran_.push_back({std::string(handler), std::move(arguments)});
                if (const auto hook = std::exchange(onNextRun_, {})) hook();
            },
            [this](std::string_view line) { logged_.emplace_back(line); });
    }

    platform::headless::HeadlessWorkspaceEvents events_;
    platform::headless::HeadlessInputState input_;
    ScriptList screens_;
    std::vector<HandlerRun> ran_;
    std::vector<std::string> logged_;
    // What the next handler that runs does, as its result record would.
    std::function<void()> onNextRun_;
    std::unique_ptr<WorkspaceNotifications> notifications_ = make();
};

struct Row {
    const char* name;
    WorkspaceEvent event;
};

const std::vector<Row>& everyNotification() {
    const RunningApplication application = editor();
    const MountedVolume volume{"/media/user/USB", "USB"};
    static const std::vector<Row> rows = {
        {"NSWorkspaceDidLaunchApplicationNotification",
         {WorkspaceEventKind::applicationLaunched, application}},
        {"NSWorkspaceDidTerminateApplicationNotification",
         {WorkspaceEventKind::applicationTerminated, application}},
        {"NSWorkspaceDidActivateApplicationNotification",
         {WorkspaceEventKind::applicationActivated, application}},
        {"NSWorkspaceDidDeactivateApplicationNotification",
         {WorkspaceEventKind::applicationDeactivated, application}},
        {"NSWorkspaceDidHideApplicationNotification",
         {WorkspaceEventKind::applicationHidden, application}},
        {"NSWorkspaceDidUnhideApplicationNotification",
         {WorkspaceEventKind::applicationUnhidden, application}},
        {"NSWorkspaceWillSleepNotification", {WorkspaceEventKind::willSleep}},
        {"NSWorkspaceDidWakeNotification", {WorkspaceEventKind::didWake}},
        {"NSWorkspaceScreensDidSleepNotification", {WorkspaceEventKind::screensDidSleep}},
        {"NSWorkspaceScreensDidWakeNotification", {WorkspaceEventKind::screensDidWake}},
        {"NSWorkspaceSessionDidBecomeActiveNotification",
         {WorkspaceEventKind::sessionDidBecomeActive}},
        {"NSWorkspaceSessionDidResignActiveNotification",
         {WorkspaceEventKind::sessionDidResignActive}},
        {"NSWorkspaceDidMountNotification", {WorkspaceEventKind::volumeDidMount, {}, volume}},
        {"NSWorkspaceWillUnmountNotification", {WorkspaceEventKind::volumeWillUnmount, {}, volume}},
        {"NSWorkspaceDidUnmountNotification", {WorkspaceEventKind::volumeDidUnmount, {}, volume}},
        {"NSWorkspaceActiveSpaceDidChangeNotification", {WorkspaceEventKind::activeSpaceDidChange}},
    };
    return rows;
}

TEST_F(WorkspaceNotificationsTest, EachNameRunsItsHandlerForItsEventOnly) {
    for (const Row& row : everyNotification()) {
        SCOPED_TRACE(row.name);
        notifications_.reset();
        ran_.clear();
        notifications_ = make();
        notifications_->subscribe(names({row.name}));
        for (const Row& other : everyNotification())
            events_.report(other.event);

        ASSERT_EQ(handlersRun(), std::vector<std::string>{"do" + std::string(row.name)});
        const ScriptList& arguments = ran_[0].arguments;
        ASSERT_EQ(arguments.size(), 3u);
        EXPECT_EQ(arguments[0], text(row.name));
        EXPECT_TRUE(arguments[1].isMissingValue());
        EXPECT_TRUE(arguments[2].record());
    }
    EXPECT_TRUE(logged_.empty());
}

TEST_F(WorkspaceNotificationsTest, ANameSubscribedTwiceRunsTwicePerNotification) {
    notifications_->subscribe(names({"NSWorkspaceDidWakeNotification"}));
    notifications_->subscribe(
        names({"NSWorkspaceDidWakeNotification", "NSWorkspaceWillSleepNotification"}));
    events_.report({WorkspaceEventKind::didWake});
    EXPECT_EQ(handlersRun(), (std::vector<std::string>{"doNSWorkspaceDidWakeNotification",
                                                       "doNSWorkspaceDidWakeNotification"}));
}

TEST_F(WorkspaceNotificationsTest, ASubscriptionMadeByAHandlerCountsFromTheNextNotification) {
    notifications_->subscribe(names({"NSWorkspaceDidWakeNotification"}));
    onNextRun_ = [this] { notifications_->subscribe(names({"NSWorkspaceDidWakeNotification"})); };
    events_.report({WorkspaceEventKind::didWake});
    EXPECT_EQ(ran_.size(), 1u);
    events_.report({WorkspaceEventKind::didWake});
    EXPECT_EQ(ran_.size(), 3u);
}

TEST_F(WorkspaceNotificationsTest, ANameNothingPostsIsKeptLoggedOnceAndNeverDelivered) {
    notifications_->subscribe(names({"NSWorkspaceDidRenameVolumeNotification",
                                     "NSWorkspaceDidRenameVolumeNotification", "Bogus"}));
    notifications_->subscribe(names({"NSWorkspaceDidRenameVolumeNotification"}));
    for (const Row& row : everyNotification())
        events_.report(row.event);
    EXPECT_TRUE(ran_.empty());
    EXPECT_EQ(logged_, (std::vector<std::string>{
                           "workspace notification NSWorkspaceDidRenameVolumeNotification is "
                           "never delivered: nothing on Linux posts it",
                           "workspace notification Bogus is never delivered: nothing on Linux "
                           "posts it"}));
    // By hand it runs as often as it was subscribed.
    ScriptRecord record;
    record.set("NSDevicePath", text("/media/user/Old"));
    EXPECT_EQ(notifications_->deliverByHand("NSWorkspaceDidRenameVolumeNotification", record), 3u);
    ASSERT_EQ(ran_.size(), 3u);
    EXPECT_EQ(recordOfRun(2), record);
}

TEST_F(WorkspaceNotificationsTest, ByHandOnlySubscribedNamesRun) {
    notifications_->subscribe(names({"NSWorkspaceDidWakeNotification"}));
    EXPECT_EQ(notifications_->deliverByHand("NSWorkspaceWillSleepNotification", {}), 0u);
    EXPECT_EQ(notifications_->deliverByHand("nsworkspacedidwakenotification", {}), 0u);
    EXPECT_EQ(notifications_->deliverByHand("NSWorkspaceDidWakeNotification", {}), 1u);
    EXPECT_EQ(handlersRun(), std::vector<std::string>{"doNSWorkspaceDidWakeNotification"});
}

TEST_F(WorkspaceNotificationsTest, OnlyTextsOfTheListAreSubscribed) {
    ScriptList list = names({"NSWorkspaceDidWakeNotification"});
    list.push_back(ScriptValue::ofInteger(3));
    list.push_back(ScriptValue::ofList(names({"NSWorkspaceWillSleepNotification"})));
    notifications_->subscribe(list);
    events_.report({WorkspaceEventKind::willSleep});
    events_.report({WorkspaceEventKind::didWake});
    EXPECT_EQ(handlersRun(), std::vector<std::string>{"doNSWorkspaceDidWakeNotification"});
    EXPECT_TRUE(logged_.empty());
}

TEST_F(WorkspaceNotificationsTest, AnApplicationsNotificationCarriesItsApplicationRecord) {
    notifications_->subscribe(names({"NSWorkspaceDidActivateApplicationNotification"}));
    events_.report({WorkspaceEventKind::applicationActivated, editor()});
    const ScriptRecord& record = recordOfRun(0);
    struct Entry {
        const char* key;
        ScriptValue value;
    };
    const Entry expected[] = {
        {"localizedName", text("Text Editor")},
        {"bundleIdentifier", text("org.example.Editor")},
        {"processIdentifier", ScriptValue::ofInteger(4242)},
        {"path", text("/usr/share/applications/org.example.Editor.desktop")},
        {"fileName", text("org.example.Editor.desktop")},
        {"name", text("org.example.Editor")},
        {"cursorX", ScriptValue::ofInteger(12)},
        {"cursorY", ScriptValue::ofInteger(30)},
        {"screenList", ScriptValue::ofList(screens_)},
    };
    for (const Entry& entry : expected) {
        const ScriptValue* value = record.find(entry.key);
        ASSERT_TRUE(value) << entry.key;
        EXPECT_EQ(*value, entry.value) << entry.key;
    }
}

TEST_F(WorkspaceNotificationsTest, AVolumesNotificationCarriesItsPathAndOthersNothing) {
    notifications_->subscribe(
        names({"NSWorkspaceDidMountNotification", "NSWorkspaceDidUnmountNotification",
               "NSWorkspaceActiveSpaceDidChangeNotification"}));
    events_.report(
        {WorkspaceEventKind::volumeDidMount, {}, MountedVolume{"/media/user/USB", "USB"}});
    events_.report({WorkspaceEventKind::volumeDidUnmount, {}, MountedVolume{"smb://host/share/"}});
    events_.report({WorkspaceEventKind::activeSpaceDidChange});

    ScriptRecord named;
    named.set("NSDevicePath", text("/media/user/USB"));
    named.set("NSWorkspaceVolumeLocalizedNameKey", text("USB"));
    ScriptRecord unnamed;
    unnamed.set("NSDevicePath", text("smb://host/share/"));
    EXPECT_EQ(recordOfRun(0), named);
    EXPECT_EQ(recordOfRun(1), unnamed);
    EXPECT_EQ(recordOfRun(2), ScriptRecord());
    EXPECT_EQ(ran_.size(), 3u);
}

TEST_F(WorkspaceNotificationsTest, OnceGoneItLeavesTheEventsWithoutAHandler) {
    notifications_->subscribe(names({"NSWorkspaceDidWakeNotification"}));
    notifications_.reset();
    events_.report({WorkspaceEventKind::didWake});
    EXPECT_TRUE(ran_.empty());
}

}  // namespace
}  // namespace quorvik::triggers
