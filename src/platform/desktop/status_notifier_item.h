// The status item in the tray of a Linux desktop, as a StatusNotifierItem on the session bus
// with its menu as com.canonical.dbusmenu; every major panel hosts these (GNOME through its
// AppIndicator extension, Plasma, Xfce and others). Menus shown at a point of the screen go
// to a MenuPresenter instead.
//
// Each item owns the bus name org.kde.StatusNotifierItem-<pid>-<n>, exports
// /StatusNotifierItem and /MenuBar, and registers with org.kde.StatusNotifierWatcher,
// again whenever a watcher appears (a panel that restarts).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/menu_presenter.h"
#include "platform/status_bar.h"

typedef struct _GDBusConnection GDBusConnection;

namespace quorvik::platform::desktop {

class SniStatusItem;

class SniStatusBar final : public StatusBar {
  public:
    struct Options {
        // The program's id: the item's Id, which hosts use to remember its place.
        std::string id;
        // Receives what the user should know: no tray host, a host that refused the item.
        std::function<void(std::string_view message)> log;
        // Two activations closer than this make a double click; none: the desktop's
        // setting (GNOME's double-click time, else 400 ms).
        std::optional<std::chrono::milliseconds> doubleClickTime;
    };

    // The connection is the session bus; the caller owns it and the presenter, and both
    // outlive the bar. The bar outlives its items. Everything runs on GLib's default main
    // context.
    SniStatusBar(GDBusConnection* connection, MenuPresenter& presenter, Options options);
    ~SniStatusBar() override;
    SniStatusBar(const SniStatusBar&) = delete;
    SniStatusBar& operator=(const SniStatusBar&) = delete;

    void setEvents(Events events) override { events_ = std::move(events); }
    // The program keeps one item at a time: a second one alive at once is not shown.
    std::unique_ptr<StatusItem> createStatusItem(double length) override;
    void popUpContextMenu(MenuPointer menu, Point topLeft) override;

  private:
    friend class SniStatusItem;
    void log(std::string_view message) const;
    void reportNoTrayHost();

    GDBusConnection* connection_;
    MenuPresenter& presenter_;
    Options options_;
    std::chrono::milliseconds doubleClickTime_;
    Events events_;
    int itemsCreated_ = 0;
    bool reportedNoTrayHost_ = false;
};

}  // namespace quorvik::platform::desktop
