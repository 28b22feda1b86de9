// Workspace notifications: what happens on the desktop around the program (applications
// launching, taking the focus, volumes mounted, the computer going to sleep...), which a
// script subscribes to by name with "nsworkspacenotificationlist". Each notification runs
// the handler "do" followed by its name, e.g. doNSWorkspaceDidWakeNotification, with three
// arguments: the name, missing value (the object that posted it), and a record of what it is
// about.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/runner/handler_call.h"
#include "core/value/script_value.h"
#include "platform/input_state.h"
#include "platform/workspace_events.h"

namespace quorvik::triggers {

class WorkspaceNotifications {
  public:
    using Log = std::function<void(std::string_view)>;
    // The screens as the program's application records list them.
    using ScreenList = std::function<const ScriptList&()>;

    // Takes the events' handler from the first subscription for as long as it lives.
    // Application records are built with the pointer and keys of `input` and the screens
    // `screens` gives at the moment.
    WorkspaceNotifications(platform::WorkspaceEvents& events, const platform::InputState& input,
                           ScreenList screens, core::RunHandler run, Log log);
    ~WorkspaceNotifications();
    WorkspaceNotifications(const WorkspaceNotifications&) = delete;
    WorkspaceNotifications& operator=(const WorkspaceNotifications&) = delete;

    // Subscribes to each name of the list (other values are skipped). There is no
    // unsubscribing: a name subscribed twice runs its handler twice per notification. A name
    // that nothing on Linux posts is kept all the same, and logged once as never delivered.
    void subscribe(const ScriptList& names);

    // Runs the handler of the name with the record once per subscription, as a notification
    // would (the console's `workspace NAME key=value...`); how many times it ran.
    size_t deliverByHand(std::string_view name, const ScriptRecord& record);

    // How often the name is subscribed.
    size_t subscriptionsOf(std::string_view name) const;

  private:
    void deliver(const platform::WorkspaceEvent& event);
    ScriptRecord recordOf(const platform::WorkspaceEvent& event) const;

    platform::WorkspaceEvents& events_;
    const platform::InputState& input_;
    ScreenList screens_;
    core::RunHandler run_;
    Log log_;
    std::vector<std::string> subscriptions_;  // in the order they came, repeats included
    std::set<std::string, std::less<>> loggedAsNeverDelivered_;
};

// The notification an event posts: "NSWorkspaceDidLaunchApplicationNotification"...
std::string_view workspaceNotificationName(platform::WorkspaceEventKind kind);

// The event a notification name stands for; none for a name nothing on Linux posts.
std::optional<platform::WorkspaceEventKind> workspaceEventKindNamed(std::string_view name);

}  // namespace quorvik::triggers
