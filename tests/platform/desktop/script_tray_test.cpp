// A script's status item in a tray over D-Bus: what the script's result records set is what
// a tray host reads, and what the host sends runs the script's handlers.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "bus_test_support.h"
#include "core/value/value_description.h"
#include "platform/desktop/status_notifier_item.h"
#include "platform/headless/headless_platform.h"
#include "program/tamsell_app_delegate.h"

namespace quorvik::platform::desktop {
namespace {

using namespace testing;

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";

class NoPresenter final : public MenuPresenter {
  public:
    void popUp(MenuPointer, std::optional<Point>) override {}
};

// The headless backend with the tray's status bar in place of the headless one.
class TrayPlatform final : public Platform {
  public:
    explicit TrayPlatform(GDBusConnection* bus)
        : tray_(bus, presenter_,
                {.id = "org.quorvik.tests.Tray", .log = {}, .doubleClickTime = {}}) {}
    Workspace& workspace() override { return headless_.workspace(); }
    WorkspaceEvents& workspaceEvents() override { return headless_.workspaceEvents(); }
    Screens& screens() override { return headless_.screens(); }
    InputState& input() override { return headless_.input(); }
    const KeyboardLayout& keyboardLayout() override { return headless_.keyboardLayout(); }
    GlobalHotKeys& globalHotKeys() override { return headless_.globalHotKeys(); }
    SyntheticInput& syntheticInput() override { return headless_.syntheticInput(); }
    ApplicationControl& application() override { return headless_.application(); }
    MainLoop& mainLoop() override { return headless_.mainLoop(); }
    StatusBar& statusBar() override { return tray_; }
    ImageLoader& images() override { return headless_.images(); }
    PowerEvents& powerEvents() override { return headless_.powerEvents(); }
    FileManager& fileManager() override { return headless_.fileManager(); }

  private:
    headless::HeadlessPlatform headless_;
    NoPresenter presenter_;
    SniStatusBar tray_;
};

constexpr std::string_view kScript = R"(
on dorun(a, b)
    return {menubaritemtitle:"Tray", menubaritemtooltip:"the tip", menuitemlist:{"Open", "---tag 7", "More", "---submenu", "Inner", "---state on", "---end submenu"}, autoaddquitmenuitem:0, autoaddversionmenuitem:0, autoaddlaunchonloginmenuitem:0}
end dorun
on doselectmenuitem(title, tag, a, b)
    «event DictSetV» {"t", "chosen", title & " " & tag}
    return {menuitemlist:{}}
end doselectmenuitem
on doclickmenubaritem(a, b)
    «event DictSetV» {"t", "clicked", "yes"}
end doclickmenubaritem
)";

class ScriptTrayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveSessionBus()) GTEST_SKIP() << "needs a session bus: run under dbus-run-session";
        itemBus_ = connectToSessionBus();
        hostBus_ = connectToSessionBus();
        ASSERT_TRUE(itemBus_ && hostBus_);
        folder_ =
            std::filesystem::temp_directory_path() / ("quorvik-tray-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "main.scpt") << kScript;
        platform_ = std::make_unique<TrayPlatform>(itemBus_.get());
        watcher_ = std::make_unique<FakeWatcher>(platform_->mainLoop(), hostBus_.get());
        delegate_ = std::make_unique<program::TamsellAppDelegate>(
            *platform_, program::DelegateSetup{.applicationName = "Tray",
                                               .mainScriptPath = (folder_ / "main.scpt").string(),
                                               .systemLog = [this](std::string_view line) {
                                                   log_.emplace_back(line);
                                               }});
        delegate_->startUp();
        ASSERT_TRUE(loop().iterateUntil([&] { return !watcher_->registrations().empty(); }));
        item_ = watcher_->registrations().front().sender;
    }
    void TearDown() override {
        delegate_.reset();
        watcher_.reset();
        platform_.reset();
        std::filesystem::remove_all(folder_);
    }

    MainLoop& loop() { return platform_->mainLoop(); }
    std::string itemProperty(const std::string& name) {
        return printed(
            propertyOf(loop(), hostBus_.get(), item_, "/StatusNotifierItem", kItemInterface, name));
    }
    std::string stored(const char* key) {
        // missing value when the script has not stored it
        return sourceText(*delegate_->scriptVarDic().getValue(
            {ScriptValue::ofText("t"), ScriptValue::ofText(key)}));
    }

    GObjectPointer<GDBusConnection> itemBus_, hostBus_;
    std::filesystem::path folder_;
    std::unique_ptr<TrayPlatform> platform_;
    std::unique_ptr<FakeWatcher> watcher_;
    std::unique_ptr<program::TamsellAppDelegate> delegate_;
    std::string item_;
    std::vector<std::string> log_;
};

TEST_F(ScriptTrayTest, TheHostSeesWhatTheScriptSetAndItsChoicesRunTheScript) {
    EXPECT_EQ(itemProperty("Title"), "'Tray'");
    EXPECT_EQ(itemProperty("XAyatanaLabel"), "'Tray'");
    EXPECT_NE(itemProperty("ToolTip").find("'the tip'"), std::string::npos);
    EXPECT_EQ(itemProperty("ItemIsMenu"), "true");

    CallOutcome layout = callAndWait(loop(), hostBus_.get(), item_, "/MenuBar", kMenuInterface,
                                     "GetLayout", g_variant_new_parsed("(0, -1, @as [])"));
    ASSERT_TRUE(layout.ok());
    const std::string tree = printed(layout.reply);
    EXPECT_NE(tree.find("'Open'"), std::string::npos) << tree;
    EXPECT_NE(tree.find("'children-display': <'submenu'>"), std::string::npos) << tree;
    EXPECT_NE(tree.find("'Inner'"), std::string::npos) << tree;
    EXPECT_NE(tree.find("'toggle-state': <1>"), std::string::npos) << tree;

    // With a menu, an activation is refused so that the host opens the menu.
    EXPECT_FALSE(callAndWait(loop(), hostBus_.get(), item_, "/StatusNotifierItem", kItemInterface,
                             "Activate", g_variant_new("(ii)", 0, 0))
                     .ok());
    EXPECT_EQ(stored("clicked"), "missing value");

    // The host chooses "Open" (the first item): the script gets its title and tag, and its
    // answer removes the menu, which the host learns through LayoutUpdated.
    SignalRecorder signals(loop(), hostBus_.get(), item_, "/MenuBar");
    ASSERT_TRUE(callAndWait(loop(), hostBus_.get(), item_, "/MenuBar", kMenuInterface, "Event",
                            g_variant_new_parsed("(1, 'clicked', <0>, @u 0)"))
                    .ok());
    EXPECT_EQ(stored("chosen"), "\"Open 7\"");
    EXPECT_TRUE(loop().iterateUntil([&] { return signals.last("LayoutUpdated") != nullptr; }));
    EXPECT_EQ(itemProperty("ItemIsMenu"), "false");

    // Without a menu an activation is the script's click.
    EXPECT_TRUE(callAndWait(loop(), hostBus_.get(), item_, "/StatusNotifierItem", kItemInterface,
                            "Activate", g_variant_new("(ii)", 0, 0))
                    .ok());
    EXPECT_TRUE(loop().iterateUntil([&] { return stored("clicked") == "\"yes\""; }));
    EXPECT_TRUE(log_.empty()) << log_.front();
}

}  // namespace
}  // namespace quorvik::platform::desktop
