// The status item's menu on the session bus as com.canonical.dbusmenu, which the tray hosts
// read to draw the menu themselves and answer with events when the user acts on it.
//
// Every entry of the menu tree gets an id (the root is 0) each time the menu is set or
// found changed; the layout revision grows with each such change and LayoutUpdated tells
// the hosts to read the menu again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/base/result.h"
#include "platform/menu.h"

typedef struct _GDBusConnection GDBusConnection;

namespace quorvik::platform::desktop {

class DbusMenuExporter {
  public:
    struct Callbacks {
        // The user chose the item; it may change the item (its state) or the menu.
        std::function<void(MenuItem& item)> itemChosen;
        // The menu closed: once per opening, whether an item was chosen or not.
        std::function<void(const MenuPointer& menu)> menuClosed;
    };

    static constexpr const char* kObjectPath = "/MenuBar";

    // Exports the (empty) menu at kObjectPath on the connection; fails when the path is
    // taken. Callbacks run on GLib's default main context.
    static Result<std::unique_ptr<DbusMenuExporter>> create(GDBusConnection* connection,
                                                            Callbacks callbacks);
    ~DbusMenuExporter();
    DbusMenuExporter(const DbusMenuExporter&) = delete;
    DbusMenuExporter& operator=(const DbusMenuExporter&) = delete;

    // The menu the hosts show; none leaves an empty root.
    void setMenu(MenuPointer menu);
    const MenuPointer& menu() const;
    // Reads the menu again after it was changed in place; a new revision only when what
    // the hosts see changed.
    void refresh();
    uint32_t revision() const;

  private:
    struct State;
    explicit DbusMenuExporter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace quorvik::platform::desktop
