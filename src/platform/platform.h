// The platform services the program's logic uses, one interface each. A backend (headless
// or desktop) owns the implementations and lends them out through this view.
#pragma once

#include "platform/application_control.h"
#include "platform/file_manager.h"
#include "platform/global_hot_keys.h"
#include "platform/image.h"
#include "platform/input_state.h"
#include "platform/keyboard_layout.h"
#include "platform/power_events.h"
#include "platform/screens.h"
#include "platform/status_bar.h"
#include "platform/synthetic_input.h"
#include "platform/workspace.h"
#include "platform/workspace_events.h"

namespace quorvik::platform {

class MainLoop;

class Platform {
  public:
    virtual ~Platform() = default;

    virtual Workspace& workspace() = 0;
    virtual WorkspaceEvents& workspaceEvents() = 0;
    virtual Screens& screens() = 0;
    virtual InputState& input() = 0;
    virtual const KeyboardLayout& keyboardLayout() = 0;
    virtual GlobalHotKeys& globalHotKeys() = 0;
    virtual SyntheticInput& syntheticInput() = 0;
    virtual ApplicationControl& application() = 0;
    virtual StatusBar& statusBar() = 0;
    virtual ImageLoader& images() = 0;
    virtual MainLoop& mainLoop() = 0;
    virtual PowerEvents& powerEvents() = 0;
    virtual FileManager& fileManager() = 0;
};

}  // namespace quorvik::platform
