#include "triggers/workspace_notifications.h"

#include <algorithm>
#include <utility>

#include "commands/application_records.h"

namespace quorvik::triggers {

namespace {

using platform::WorkspaceEventKind;

struct NotificationName {
    std::string_view name;
    WorkspaceEventKind kind;
};

// Every notification posted on Linux, with the event that posts it.
constexpr NotificationName kNotifications[] = {
    {"NSWorkspaceDidLaunchApplicationNotification", WorkspaceEventKind::applicationLaunched},
    {"NSWorkspaceDidTerminateApplicationNotification", WorkspaceEventKind::applicationTerminated},
    {"NSWorkspaceDidActivateApplicationNotification", WorkspaceEventKind::applicationActivated},
    {"NSWorkspaceDidDeactivateApplicationNotification", WorkspaceEventKind::applicationDeactivated},
    {"NSWorkspaceDidHideApplicationNotification", WorkspaceEventKind::applicationHidden},
    {"NSWorkspaceDidUnhideApplicationNotification", WorkspaceEventKind::applicationUnhidden},
    {"NSWorkspaceWillSleepNotification", WorkspaceEventKind::willSleep},
    {"NSWorkspaceDidWakeNotification", WorkspaceEventKind::didWake},
    {"NSWorkspaceScreensDidSleepNotification", WorkspaceEventKind::screensDidSleep},
    {"NSWorkspaceScreensDidWakeNotification", WorkspaceEventKind::screensDidWake},
    {"NSWorkspaceSessionDidBecomeActiveNotification", WorkspaceEventKind::sessionDidBecomeActive},
    {"NSWorkspaceSessionDidResignActiveNotification", WorkspaceEventKind::sessionDidResignActive},
    {"NSWorkspaceDidMountNotification", WorkspaceEventKind::volumeDidMount},
    {"NSWorkspaceWillUnmountNotification", WorkspaceEventKind::volumeWillUnmount},
    {"NSWorkspaceDidUnmountNotification", WorkspaceEventKind::volumeDidUnmount},
    {"NSWorkspaceActiveSpaceDidChangeNotification", WorkspaceEventKind::activeSpaceDidChange},
};

// The user information keys of a volume's notifications.
constexpr std::string_view kDevicePathKey = "NSDevicePath";
constexpr std::string_view kVolumeNameKey = "NSWorkspaceVolumeLocalizedNameKey";

}  // namespace

std::string_view workspaceNotificationName(WorkspaceEventKind kind) {
    for (const NotificationName& entry : kNotifications) {
        if (entry.kind == kind) return entry.name;
    }
    return {};
}

std::optional<WorkspaceEventKind> workspaceEventKindNamed(std::string_view name) {
    for (const NotificationName& entry : kNotifications) {
        if (entry.name == name) return entry.kind;
    }
    return std::nullopt;
}

WorkspaceNotifications::WorkspaceNotifications(platform::WorkspaceEvents& events,
                                               const platform::InputState& input,
                                               ScreenList screens, core::RunHandler run, Log log)
    : events_(events),
      input_(input),
      screens_(std::move(screens)),
      run_(std::move(run)),
      log_(std::move(log)) {}

WorkspaceNotifications::~WorkspaceNotifications() {
    events_.setHandler({});
}

void WorkspaceNotifications::subscribe(const ScriptList& names) {
    // The events are listened to from the first subscription: a program without one makes
    // the platform open nothing to tell them.
    if (subscriptions_.empty())
        events_.setHandler([this](const platform::WorkspaceEvent& event) { deliver(event); });
    for (const ScriptValue& value : names) {
        const std::string* name = value.text();
        if (!name) continue;
        subscriptions_.push_back(*name);
        if (!workspaceEventKindNamed(*name) && loggedAsNeverDelivered_.insert(*name).second && log_)
            log_("workspace notification " + *name +
                 " is never delivered: nothing on Linux posts it");
    }
}

size_t WorkspaceNotifications::subscriptionsOf(std::string_view name) const {
    return size_t(std::count(subscriptions_.begin(), subscriptions_.end(), name));
}

size_t WorkspaceNotifications::deliverByHand(std::string_view name, const ScriptRecord& record) {
    // Counted first: a handler that subscribes again adds to the next notification.
    const size_t times = subscriptionsOf(name);
    const std::string handler = "do" + std::string(name);
    for (size_t time = 0; time < times; ++time)
        run_(handler, {ScriptValue::ofText(std::string(name)), ScriptValue::missingValue(),
                       ScriptValue::ofRecord(record)});
    return times;
}

void WorkspaceNotifications::deliver(const platform::WorkspaceEvent& event) {
    const std::string_view name = workspaceNotificationName(event.kind);
    if (name.empty() || subscriptionsOf(name) == 0) return;
    deliverByHand(name, recordOf(event));
}

ScriptRecord WorkspaceNotifications::recordOf(const platform::WorkspaceEvent& event) const {
    if (event.application)
        return commands::applicationRecord(event.application, screens_(), input_);
    ScriptRecord record;
    if (event.volume) {
        record.set(kDevicePathKey, ScriptValue::ofText(event.volume->path));
        if (event.volume->name)
            record.set(kVolumeNameKey, ScriptValue::ofText(*event.volume->name));
    }
    return record;
}

}  // namespace quorvik::triggers
