// Global hot keys in a Wayland session, where no program may grab keys: the desktop portal's
// GlobalShortcuts binds them, once the desktop (and maybe the user, in a dialog) agreed.
//
// The portal binds a session's shortcuts once only, so the set is bound whole, in a session
// of its own: the registrations of one main-loop turn are gathered, and a change to the set
// closes the session that held the old set before a new one binds the new set. One set is
// in flight at a time; changes made meanwhile wait for its answer. A shortcut's id is the hot
// key's name (with a number after it when the name is taken), so that the desktop keeps what
// the user chose for it from one session, and one run, to the next.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "platform/desktop/desktop_portal.h"
#include "platform/global_hot_keys.h"
#include "platform/main_loop.h"

namespace quorvik::platform::desktop {

class PortalGlobalHotKeys final : public GlobalHotKeys {
  public:
    // Receives what the user should know: a hot key the desktop did not bind or dropped.
    using Log = std::function<void(std::string_view message)>;

    // Reads the version of the portal's GlobalShortcuts on the session bus, the one call that
    // waits (briefly); fails with a sentence when there is no portal or it has no global
    // shortcuts. The connection, held with a reference, is a message bus connection.
    // Everything else runs on the loop, without waiting.
    static Result<std::unique_ptr<PortalGlobalHotKeys>> open(MainLoop& loop, GDBusConnection* bus,
                                                             Log log);
    // Closes the session, which gives every combination back.
    ~PortalGlobalHotKeys() override;
    PortalGlobalHotKeys(const PortalGlobalHotKeys&) = delete;
    PortalGlobalHotKeys& operator=(const PortalGlobalHotKeys&) = delete;

    // Refuses only a key without a keysym name (NoSuchKey); what the desktop says comes later,
    // and a hot key it does not bind is logged.
    Result<Registration, HotKeyRefusal> registerHotKey(std::string_view name,
                                                       KeyCombination combination,
                                                       std::function<void()> pressed) override;
    void unregisterHotKey(Registration registration) override;

  private:
    // What the portal is told of a hot key.
    struct Shortcut {
        std::string name;
        std::string trigger;
        bool operator==(const Shortcut&) const = default;
    };
    // By shortcut id.
    using ShortcutSet = std::map<std::string, Shortcut>;
    struct HotKey {
        std::string shortcutId;
        Shortcut shortcut;
        std::function<void()> pressed;
    };
    struct Session;
    struct PortalSignals;

    PortalGlobalHotKeys(MainLoop& loop, GDBusConnection* bus, std::string portal, Log log);

    std::string unusedShortcutId(std::string_view name) const;
    ShortcutSet wantedShortcuts() const;

    // Binds the set at the end of this turn of the loop.
    void scheduleRebind();
    void rebind();
    void onSessionCreated(Result<PortalResponse> response);
    void onShortcutsBound(Result<PortalResponse> response);
    void closeSession();

    void onActivated(std::string_view sessionHandle, std::string_view shortcutId);
    void onShortcutsChanged(std::string_view sessionHandle, GVariant* shortcuts);
    void onSessionClosed(std::string_view sessionHandle);

    // One line for each shortcut of the set that is still registered: "hot key NAME (TRIGGER)"
    // and what happened to it.
    void logEach(const ShortcutSet& shortcuts, std::string_view what) const;
    void log(const std::string& message) const;

    MainLoop& loop_;
    Log log_;
    PortalRequests requests_;
    std::map<Registration, HotKey> hotKeys_;
    Registration lastRegistration_ = 0;
    // The set sent last, bound or on its way; none when nothing is bound.
    std::unique_ptr<Session> session_;
    Timer rebindTimer_;
    // Released first: no signal reaches the hot keys once they are going.
    std::unique_ptr<PortalSignals> signals_;
};

}  // namespace quorvik::platform::desktop
