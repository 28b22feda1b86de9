// The desktop backend: the program on a real Linux desktop. The status item goes to the
// panel's tray over D-Bus, menus shown at a point and the screens come from GTK, and the
// running applications, pointer, keys, keyboard layout, hot keys and synthetic input from
// X11 (in a Wayland session hot keys come from the desktop portal).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/result.h"
#include "platform/platform.h"

namespace quorvik::platform::desktop {

class DesktopPlatform final : public Platform {
  public:
    struct Options {
        RunningApplication self;  // the program as the desktop shows it
        std::string id;           // its identifier (the bundle identifier)
        // What the user should know about the desktop (no tray host...), a line each.
        std::function<void(std::string_view)> log;
    };

    // Needs a display (X11 or XWayland) and a session bus; the error says which is missing.
    static Result<std::unique_ptr<DesktopPlatform>> open(Options options);
    ~DesktopPlatform() override;

    Workspace& workspace() override;
    WorkspaceEvents& workspaceEvents() override;
    Screens& screens() override;
    InputState& input() override;
    const KeyboardLayout& keyboardLayout() override;
    GlobalHotKeys& globalHotKeys() override;
    SyntheticInput& syntheticInput() override;
    ApplicationControl& application() override;
    MainLoop& mainLoop() override;
    StatusBar& statusBar() override;
    ImageLoader& images() override;
    PowerEvents& powerEvents() override;
    FileManager& fileManager() override;

  private:
    struct Services;
    explicit DesktopPlatform(std::unique_ptr<Services> services);
    std::unique_ptr<Services> services_;
};

}  // namespace quorvik::platform::desktop
