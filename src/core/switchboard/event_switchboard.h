// The event switchboard: which of the program's events run a script handler. Each event has
// a fixed lower-case name and runs the handler "do" followed by it; the script enables all
// of them ("*", the start-up setting) or a list of its own, and an event whose handler the
// script lacks is switched off after its first failed run while all are enabled.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quorvik::core {

// "*" in the enabled events stands for every event name.
inline constexpr std::string_view kAllEventTypeName = "*";

// The event names the program sends.
namespace event_name {
inline constexpr std::string_view kInit = "init";
inline constexpr std::string_view kRun = "run";
inline constexpr std::string_view kRunWithNoServiceNoOpenFileNoOpenUrl =
    "runwithnoservicenoopenfilenoopenurl";
inline constexpr std::string_view kReopen = "reopen";
inline constexpr std::string_view kQuit = "quit";
inline constexpr std::string_view kClickMenuBarItem = "clickmenubaritem";
inline constexpr std::string_view kDoubleClickMenuBarItem = "doubleclickmenubaritem";
inline constexpr std::string_view kRightClickMenuBarItem = "rightclickmenubaritem";
inline constexpr std::string_view kSelectMenuItem = "selectmenuitem";
inline constexpr std::string_view kMenuDidClose = "menudidclose";
inline constexpr std::string_view kWebViewNavigationAction = "webviewnavigationaction";
inline constexpr std::string_view kFileUrl = "fileurl";
inline constexpr std::string_view kDidFinishLoadForFrame = "didfinishloadforframe";
inline constexpr std::string_view kJavaScriptResult = "javascriptresult";
inline constexpr std::string_view kWindowDidMove = "windowdidmove";
inline constexpr std::string_view kWindowDidResize = "windowdidresize";
inline constexpr std::string_view kWindowWillMove = "windowwillmove";
inline constexpr std::string_view kWindowWillClose = "windowwillclose";
}  // namespace event_name

class EventSwitchboard {
  public:
    EventSwitchboard();

    // Whether a sender may run the event's handler; asked once per event, right before the
    // run. While all events are enabled, each yes counts the name in currentEventNameDic.
    bool isDoEvent(std::string_view name);

    // The result key "eventlist": the enabled events become the list's names, lower-cased
    // ("*" among them keeps every event enabled). An empty list changes nothing; the
    // disabled and counted events stay as they are.
    void setEventList(const std::vector<std::string>& names);

    bool isEventDisabled(std::string_view name) const;

    // After a failed run of a handler (its cleaned name): the first counted event name that
    // occurs in it, ignoring case, is taken as the event the run belonged to, and answered.
    // Its count goes down by one (the name leaves the table below 1), and when the handler
    // was missing the event is switched off for the rest of the program's run.
    std::optional<std::string> takeFailedRun(std::string_view cleanedHandlerName,
                                             bool handlerMissing);

    // The tables, for the delegate's named operations and for tests.
    const std::vector<std::string>& eventDic() const { return enabled_; }
    const std::unordered_set<std::string>& disableEventDic() const { return disabled_; }
    const std::vector<std::pair<std::string, int64_t>>& currentEventNameDic() const {
        return counted_;
    }

  private:
    bool allEnabled() const;
    bool isEnabled(std::string_view name) const;

    std::vector<std::string> enabled_;          // eventDic: names (a key's value is itself)
    std::unordered_set<std::string> disabled_;  // disableEventDic
    // currentEventNameDic, in the order names were first counted: the order in which a
    // failed run's handler name is matched.
    std::vector<std::pair<std::string, int64_t>> counted_;
};

}  // namespace quorvik::core
