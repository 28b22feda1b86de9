// The headless backend: every platform service in memory, with no display. It is what the
// program shows and reads when it runs without a desktop (tests, the console front end,
// servers), and lets its user set what a desktop would report: the applications that run
// and the active one, the screens, the pointer and the keys that are down.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/gio_file_manager.h"
#include "platform/headless/headless_hot_keys.h"
#include "platform/headless/headless_status_bar.h"
#include "platform/headless/headless_synthetic_input.h"
#include "platform/headless/headless_workspace_events.h"
#include "platform/headless/us_keyboard_layout.h"
#include "platform/images/pixbuf_image_loader.h"
#include "platform/main_loop.h"
#include "platform/platform.h"

namespace quorvik::platform::headless {

class HeadlessWorkspace final : public Workspace {
  public:
    std::vector<RunningApplication> runningApplications() const override { return running_; }
    // Makes the application with the process id the active one.
    bool activateApplication(int64_t processIdentifier) override;
    void setRunningApplications(std::vector<RunningApplication> running) {
        running_ = std::move(running);
    }

  private:
    std::vector<RunningApplication> running_;
};

class HeadlessScreens final : public Screens {
  public:
    // One 1920 x 1080 screen with a 24-point bar at its top.
    HeadlessScreens();
    std::vector<Screen> screens() const override { return screens_; }
    int statusBarThickness() const override { return statusBarThickness_; }
    void setChangeHandler(std::function<void()> handler) override { changed_ = std::move(handler); }
    // Replaces the screens and tells the program, as a display change would.
    void setScreens(std::vector<Screen> screens);

  private:
    std::vector<Screen> screens_;
    std::function<void()> changed_;
    int statusBarThickness_ = 24;
};

class HeadlessInputState final : public InputState {
  public:
    Point pointerLocation() const override { return pointer_; }
    ModifierState modifierState() const override { return modifiers_; }
    void setPointerLocation(Point pointer) { pointer_ = pointer; }
    void setModifierState(ModifierState modifiers) { modifiers_ = modifiers; }

  private:
    Point pointer_;
    ModifierState modifiers_;
};

class HeadlessApplicationControl final : public ApplicationControl {
  public:
    // The program as the headless desktop shows it: this process, not active, no bundle.
    // A termination that proceeds ends the loop.
    explicit HeadlessApplicationControl(MainLoop& loop);

    RunningApplication currentApplication() const override { return self_; }
    void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
    void activate(bool ignoringOtherApps) override;
    void deactivate() override;
    void terminate() override;
    void setTerminationRequestHandler(std::function<void()> handler) override {
        terminationRequested_ = std::move(handler);
    }
    void replyToApplicationShouldTerminate(bool proceed) override;

    void setCurrentApplication(RunningApplication self) { self_ = std::move(self); }
    ActivationPolicy activationPolicy() const { return policy_; }
    // Whether the last activation ignored other applications; none before any.
    std::optional<bool> lastActivationIgnoredOthers() const { return lastIgnoredOthers_; }
    bool isActive() const { return self_.active; }
    int terminationRequests() const { return terminationRequests_; }
    // How often the program agreed to end (and so ended the loop).
    int terminations() const { return terminations_; }

  private:
    MainLoop& loop_;
    RunningApplication self_;
    ActivationPolicy policy_ = ActivationPolicy::Accessory;
    std::optional<bool> lastIgnoredOthers_;
    int terminationRequests_ = 0;
    int terminations_ = 0;
    std::function<void()> terminationRequested_;
};

// Sleep and wake as whoever drives the backend reports them.
class HeadlessPowerEvents final : public PowerEvents {
  public:
    void setHandler(std::function<void(PowerEvent)> handler) override {
        handler_ = std::move(handler);
    }
    void report(PowerEvent event) {
        if (handler_) handler_(event);
    }

  private:
    std::function<void(PowerEvent)> handler_;
};

class HeadlessPlatform final : public Platform {
  public:
    Workspace& workspace() override { return workspace_; }
    WorkspaceEvents& workspaceEvents() override { return workspaceEvents_; }
    Screens& screens() override { return screens_; }
    InputState& input() override { return input_; }
    const KeyboardLayout& keyboardLayout() override { return keyboardLayout_; }
    GlobalHotKeys& globalHotKeys() override { return hotKeys_; }
    SyntheticInput& syntheticInput() override { return syntheticInput_; }
    ApplicationControl& application() override { return application_; }
    MainLoop& mainLoop() override { return mainLoop_; }
    StatusBar& statusBar() override { return statusBar_; }
    ImageLoader& images() override { return images_; }
    PowerEvents& powerEvents() override { return powerEvents_; }
    // The real file manager: files go to the user's trash as on a desktop.
    FileManager& fileManager() override { return fileManager_; }

    // The same services with their setters, for whoever drives the backend.
    HeadlessWorkspace& headlessWorkspace() { return workspace_; }
    HeadlessScreens& headlessScreens() { return screens_; }
    HeadlessInputState& headlessInput() { return input_; }
    HeadlessApplicationControl& headlessApplication() { return application_; }
    HeadlessStatusBar& headlessStatusBar() { return statusBar_; }
    HeadlessPowerEvents& headlessPowerEvents() { return powerEvents_; }
    HeadlessHotKeys& headlessHotKeys() { return hotKeys_; }
    HeadlessWorkspaceEvents& headlessWorkspaceEvents() { return workspaceEvents_; }
    HeadlessSyntheticInput& headlessSyntheticInput() { return syntheticInput_; }

  private:
    MainLoop mainLoop_;
    HeadlessWorkspace workspace_;
    HeadlessWorkspaceEvents workspaceEvents_;
    HeadlessScreens screens_;
    HeadlessInputState input_;
    UsKeyboardLayout keyboardLayout_;
    HeadlessHotKeys hotKeys_;
    HeadlessSyntheticInput syntheticInput_{input_};
    HeadlessApplicationControl application_{mainLoop_};
    HeadlessStatusBar statusBar_;
    PixbufImageLoader images_;
    HeadlessPowerEvents powerEvents_;
    GioFileManager fileManager_{images_};
};

}  // namespace quorvik::platform::headless
