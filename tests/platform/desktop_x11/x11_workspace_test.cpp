#include "platform/desktop/x11_workspace.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "../desktop_entry_samples.h"
#include "x11_test_support.h"

namespace quorvik::platform::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::desktopEntry;
using testing::writeFile;
using x11test::ChildProcess;
using x11test::turnLoopUntil;

// What a window says about its owner; what is missing is not set at all.
struct WindowDescription {
    int64_t pid = 0;
    std::optional<std::string> wmClass{};  // instance and class, each ended by a NUL
    std::string machine{};
};

std::string wmClass(const std::string& instance, const std::string& className) {
    return instance + '\0' + className + '\0';
}

RunningApplication application(std::optional<std::string> name,
                               std::optional<std::string> id = std::nullopt, int64_t pid = 0,
                               std::optional<fs::path> path = std::nullopt) {
    RunningApplication record;
    record.localizedName = std::move(name);
    record.bundleIdentifier = std::move(id);
    record.processIdentifier = pid;
    if (path) record.bundlePath = path->string();
    return record;
}

RunningApplication activeOne(RunningApplication record) {
    record.active = true;
    return record;
}

class X11WorkspaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(x_.ok()) << "no X display: run the tests through run_with_xvfb.sh";
        ASSERT_FALSE(folder_.path().empty());
        // Only the entries the tests write count, not the machine's.
        setenv("XDG_DATA_HOME", (folder_.path() / "home").c_str(), 1);
        setenv("XDG_DATA_DIRS", (folder_.path() / "system").c_str(), 1);
        fs::create_directories(userEntries());
        fs::create_directories(systemEntries());
    }

    void TearDown() override {
        // Each test starts from a desktop without windows.
        x_.deleteProperty(x_.root(), "_NET_CLIENT_LIST");
        x_.deleteProperty(x_.root(), "_NET_ACTIVE_WINDOW");
        x_.sync();
    }

    fs::path userEntries() const { return folder_.path() / "home" / "applications"; }
    fs::path systemEntries() const { return folder_.path() / "system" / "applications"; }

    Window window(const WindowDescription& described) {
        const Window created = x_.createWindow();
        if (described.pid) x_.setCardinal(created, "_NET_WM_PID", long(described.pid));
        if (described.wmClass) x_.setBytes(created, XA_WM_CLASS, *described.wmClass);
        if (!described.machine.empty())
            x_.setBytes(created, XA_WM_CLIENT_MACHINE, described.machine);
        return created;
    }

    // What a window manager announces.
    void listClients(const std::vector<Window>& windows) {
        x_.setWindows(x_.root(), "_NET_CLIENT_LIST", windows);
        x_.sync();
    }
    void activate(Window window) {
        x_.setWindows(x_.root(), "_NET_ACTIVE_WINDOW", {window});
        x_.sync();
    }

    // A copy of sleep(1) under another name, run for a while: a process whose executable
    // has that name.
    std::unique_ptr<ChildProcess> runProgramNamed(const std::string& name) {
        const std::unique_ptr<gchar, decltype(&g_free)> sleep(g_find_program_in_path("sleep"),
                                                              &g_free);
        if (!sleep) return nullptr;
        const fs::path copy = folder_.path() / "bin" / name;
        fs::create_directories(copy.parent_path());
        fs::copy_file(sleep.get(), copy);
        fs::permissions(copy, fs::perms::owner_all);
        auto process = std::make_unique<ChildProcess>(std::vector<std::string>{copy, "60"});
        return process->pid() > 0 ? std::move(process) : nullptr;
    }

    std::unique_ptr<X11Workspace> openWorkspace() {
        Result<std::unique_ptr<X11Workspace>> opened = X11Workspace::open();
        EXPECT_TRUE(opened) << opened.error().message;
        return opened ? std::move(opened).value() : nullptr;
    }

    x11test::TestDisplay x_;
    x11test::TempFolder folder_;
};

TEST_F(X11WorkspaceTest, NamesEachApplicationAfterTheDesktopEntryItsWindowMatches) {
    const fs::path user = userEntries(), system = systemEntries();
    testing::writeLookupSamples(user, system);

    const auto editor = runProgramNamed("quorvik-fake-editor");
    const auto viewer = runProgramNamed("quorvik-fake-viewer");
    const auto unlisted = runProgramNamed("quorvik-unlisted");
    ASSERT_TRUE(editor && viewer && unlisted);

    struct Row {
        const char* rule;
        WindowDescription window;
        RunningApplication expected;
    };
    const std::vector<Row> rows = {
        {"StartupWMClass equals the class",
         {0, wmClass("tester", "QuorvikTester")},
         application("Tester", "org.example.Tester", 0, user / "org.example.Tester.desktop")},
        {"StartupWMClass equals the instance",
         {0, wmClass("inst-only", "Unrelated")},
         application("Instance Only", "org.example.Instance", 0,
                     user / "org.example.Instance.desktop")},
        {"the id equals the class but for case",
         {0, wmClass("calc", "Calcfake")},
         application("Calc Fake", "CalcFake", 0, user / "CalcFake.desktop")},
        {"StartupWMClass goes before the id",
         {0, wmClass("org.example.idmatch", "Priority")},
         application("By Class", "org.example.Prio", 0, user / "org.example.Prio.desktop")},
        {"the Exec program is the executable",
         {editor->pid()},
         application("Editor", "org.example.Editor", editor->pid(),
                     user / "org.example.Editor.desktop")},
        {"the Exec program follows env and its variables",
         {viewer->pid()},
         application("Viewer", "org.example.Viewer", viewer->pid(),
                     user / "org.example.Viewer.desktop")},
        {"the user's entry hides the system's of the same id",
         {0, wmClass("shadow", "org.example.Shadow")},
         application("Home Shadow", "org.example.Shadow", 0, user / "org.example.Shadow.desktop")},
        {"a Hidden entry deletes the system's of the same id",
         {0, wmClass("gone", "Gone")},
         application("Gone")},
        {"an entry in a subfolder has the folder in its id",
         {0, wmClass("vendortool", "VendorTool")},
         application("Vendor Tool", "vendor-tool", 0, system / "vendor" / "tool.desktop")},
        {"an entry that is not an application is ignored",
         {0, wmClass("linkthing", "LinkThing")},
         application("LinkThing")},
        {"without an entry the class names it",
         {0, wmClass("stray", "Stray")},
         application("Stray")},
        {"without an entry and a class the executable names it",
         {unlisted->pid()},
         application("quorvik-unlisted", std::nullopt, unlisted->pid())},
        {"a process on another machine is not looked up here",
         {unlisted->pid(), std::nullopt, "elsewhere.invalid"},
         application(std::nullopt, std::nullopt, unlisted->pid())},
        {"a window that tells nothing has no name", {}, application(std::nullopt)},
    };
    std::vector<Window> windows;
    for (const Row& row : rows)
        windows.push_back(window(row.window));
    listClients(windows);

    const auto workspace = openWorkspace();
    ASSERT_TRUE(workspace);
    const std::vector<RunningApplication> applications = workspace->runningApplications();
    ASSERT_EQ(applications.size(), rows.size());
    for (size_t index = 0; index < rows.size(); ++index)
        EXPECT_EQ(applications[index], rows[index].expected) << rows[index].rule;
}

TEST_F(X11WorkspaceTest, AProcessIsOneApplicationInTheOrderOfItsFirstWindow) {
    writeFile(userEntries() / "org.example.Tester.desktop",
              desktopEntry("Tester", "StartupWMClass=QuorvikTester\n"));
    const auto editor = runProgramNamed("quorvik-fake-editor");
    ASSERT_TRUE(editor);
    const int64_t self = getpid();
    const Window testerMain = window({self, wmClass("tester", "QuorvikTester")});
    const Window editorMain = window({editor->pid()});
    // Naming this machine as its host makes no other application of it.
    const Window testerSecond =
        window({self, wmClass("tester", "QuorvikTester"), g_get_host_name()});
    // A dialog the window manager does not list, owned by the editor.
    const Window editorDialog = window({editor->pid()});
    const RunningApplication tester = application("Tester", "org.example.Tester", self,
                                                  userEntries() / "org.example.Tester.desktop");
    const RunningApplication editorApp =
        application("quorvik-fake-editor", std::nullopt, editor->pid());

    listClients({testerMain, editorMain, testerSecond});
    activate(testerSecond);
    const auto workspace = openWorkspace();
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->runningApplications(),
              (std::vector<RunningApplication>{activeOne(tester), editorApp}));

    activate(editorDialog);
    EXPECT_TRUE(turnLoopUntil([&] { return workspace->runningApplications()[1].active; }));
    EXPECT_EQ(workspace->runningApplications(),
              (std::vector<RunningApplication>{tester, activeOne(editorApp)}));

    listClients({editorMain, testerSecond});
    activate(None);
    const std::vector<RunningApplication> reordered{editorApp, tester};
    EXPECT_TRUE(turnLoopUntil([&] { return workspace->runningApplications() == reordered; }));
}

TEST_F(X11WorkspaceTest, ChangesArriveWithTheMainLoopAndAnswersNeedNoRoundTrip) {
    const Window stray = window({0, wmClass("stray", "Stray")});
    const Window other = window({0, wmClass("other", "Other")});
    listClients({stray});
    const auto workspace = openWorkspace();
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->runningApplications(),
              (std::vector<RunningApplication>{application("Stray")}));

    listClients({stray, other});
    activate(other);
    // The server has taken the change, but the loop has not delivered it yet.
    EXPECT_EQ(workspace->runningApplications(),
              (std::vector<RunningApplication>{application("Stray")}));
    const std::vector<RunningApplication> changed{application("Stray"),
                                                  activeOne(application("Other"))};
    EXPECT_TRUE(turnLoopUntil([&] { return workspace->runningApplications() == changed; }));

    // While another client holds the server, a request would wait for it to let go: an
    // answer within the grab comes from the cache.
    XGrabServer(x_.get());
    x_.sync();
    std::future<std::vector<RunningApplication>> answer =
        std::async(std::launch::async, [&] { return workspace->runningApplications(); });
    const bool answeredDuringGrab = answer.wait_for(2s) == std::future_status::ready;
    XUngrabServer(x_.get());
    x_.sync();
    EXPECT_TRUE(answeredDuringGrab);
    EXPECT_EQ(answer.get(), changed);
}

TEST_F(X11WorkspaceTest, WindowsThatAreGoneOrSayOddThingsAreHandled) {
    const Window gone = window({0, wmClass("gone", "Gone")});
    x_.destroyWindow(gone);
    const Window odd = x_.createWindow();
    // A process id as text and a WM_CLASS without its NULs and class name.
    x_.setBytes(odd, x_.atom("_NET_WM_PID"), "1234");
    x_.setBytes(odd, XA_WM_CLASS, "lonely");
    const Window stray = window({0, wmClass("stray", "Stray")});
    listClients({gone, odd, stray, stray});
    activate(gone);

    const auto workspace = openWorkspace();
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->runningApplications(),
              (std::vector<RunningApplication>{application("lonely"), application("Stray")}));

    // A client list that is not a list of windows is no list.
    x_.setBytes(x_.root(), x_.atom("_NET_CLIENT_LIST"), "garbage");
    x_.sync();
    EXPECT_TRUE(turnLoopUntil([&] { return workspace->runningApplications().empty(); }));
}

TEST_F(X11WorkspaceTest, DesktopEntriesInstalledOrRemovedLaterAreNoticed) {
    listClients({window({0, wmClass("stray", "Stray")})});
    const auto workspace = openWorkspace();
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->runningApplications(),
              (std::vector<RunningApplication>{application("Stray")}));

    // The folders are looked at once a second at most.
    const fs::path entry = userEntries() / "org.example.Stray.desktop";
    writeFile(entry, desktopEntry("Found Stray", "StartupWMClass=Stray\n"));
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(workspace->runningApplications(),
              (std::vector<RunningApplication>{
                  application("Found Stray", "org.example.Stray", 0, entry)}));

    fs::remove(entry);
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(workspace->runningApplications(),
              (std::vector<RunningApplication>{application("Stray")}));
}

TEST(X11WorkspaceOpen, AMissingDisplayIsAnError) {
    const Result<std::unique_ptr<X11Workspace>> opened = X11Workspace::open(":987");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find(":987"), std::string::npos) << opened.error().message;
}

}  // namespace
}  // namespace quorvik::platform::desktop
