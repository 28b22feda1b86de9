// What systemd-logind tells on the system bus about this program's session and computer: the
// session's Active property turning on and off (another user's session taking the screen,
// and this one coming back), and the computer going to sleep and waking up
// (PrepareForSleep, through LogindPowerEvents on the same connection).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/workspace_events.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace quorvik::platform::desktop {

class LogindPowerEvents;

class LogindSessionEvents final {
  public:
    using Report = std::function<void(const WorkspaceEvent&)>;
    // Receives what the user should know: no system bus, no session, a bus that went away.
    using Log = std::function<void(std::string_view message)>;

    // Listens on the connection (a reference is held); without one it logs so, with
    // `whyNoBus`, once, and never reports. The session is the one logind names for this
    // process (GetSessionByPID), else the one of $XDG_SESSION_ID (a program started outside
    // the session, by a user service); asking takes a moment, and when logind names none
    // the session's changes are not reported, which is logged once. Its Active property is
    // read once it is known, and from then on each change of it is reported:
    // sessionDidBecomeActive, sessionDidResignActive. Everything runs on GLib's default main
    // context.
    LogindSessionEvents(GDBusConnection* connection, Report report, Log log,
                        std::string_view whyNoBus = {});
    ~LogindSessionEvents();
    LogindSessionEvents(const LogindSessionEvents&) = delete;
    LogindSessionEvents& operator=(const LogindSessionEvents&) = delete;

    // The object path of the session, once logind named it.
    const std::optional<std::string>& sessionPath() const { return sessionPath_; }

  private:
    struct SessionWatch;

    void askForSession(const char* method, GVariant* parameters);
    void sessionFound(std::string path);
    void noSession(const std::string& why);
    void readActive();
    // A value of Active: reported when it differs from the last, and when it is the first
    // and `announce` (a change logind signalled) rather than the start.
    void observeActive(bool active, bool announce);
    void log(std::string_view message) const;

    GDBusConnection* connection_ = nullptr;  // held by the watch below
    Report report_;
    Log log_;
    std::unique_ptr<LogindPowerEvents> power_;
    std::unique_ptr<SessionWatch> watch_;
    std::optional<std::string> sessionPath_;
    std::optional<bool> active_;
    bool triedSessionId_ = false;
};

}  // namespace quorvik::platform::desktop
