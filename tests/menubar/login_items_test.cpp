// Launching the program at login through XDG autostart entries, in a scratch configuration
// folder.
#include "menubar/login_items.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "../support/scoped_environment.h"

namespace quorvik::menubar {
namespace {

namespace fs = std::filesystem;

using quorvik::testing::ScopedEnvironment;

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every file under the folder by relative path, with its contents: what the folder looks
// like to compare it before and after.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? readFile(entry.path()) : "(folder)";
    }
    return files;
}

constexpr const char* kIdentifier = "com.example.clock";
constexpr const char* kExecutable = "/opt/quorvik tools/quorvik";

class LoginItemsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvik-login-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        environment_.set("HOME", (scratch_ / "home").c_str());
        environment_.set("XDG_CONFIG_HOME", (scratch_ / "config").c_str());
        autostart_ = scratch_ / "config" / "autostart";
        // A bundle path with characters the Exec line must quote.
        bundle_ = (scratch_ / "My $Clock.app").string();
    }
    void TearDown() override {
        std::error_code error;
        fs::permissions(autostart_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(scratch_);
    }

    LoginItems items(const std::string& bundle) const {
        return LoginItems(bundle, kIdentifier, "World Clock", kExecutable);
    }
    fs::path namedEntry() const { return autostart_ / "com.example.clock.desktop"; }
    void writeEntry(const std::string& fileName, std::string_view contents) const {
        fs::create_directories(autostart_);
        std::ofstream(autostart_ / fileName, std::ios::binary) << contents;
    }

    ScopedEnvironment environment_;
    fs::path scratch_;
    fs::path autostart_;
    std::string bundle_;
};

TEST_F(LoginItemsTest, EnablingWritesAnEntryThatRunsTheBundle) {
    LoginItems login = items(bundle_);
    EXPECT_FALSE(login.isLaunchAutomaticallyOnLogin());
    EXPECT_FALSE(fs::exists(autostart_));

    const Result<void> enabled = login.setLaunchAutomaticallyOnLogin(true);
    ASSERT_TRUE(enabled) << enabled.error().message;
    EXPECT_EQ(readFile(namedEntry()),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=World Clock\n"
              "Exec=\"/opt/quorvik tools/quorvik\" run \"" +
                  scratch_.string() +
                  "/My \\\\$Clock.app\"\n"
                  "X-Quorvik-Bundle=" +
                  bundle_ +
                  "\n"
                  "X-GNOME-Autostart-enabled=true\n");
    EXPECT_TRUE(login.isLaunchAutomaticallyOnLogin());
    // The XDG rules ask for new configuration folders to be private.
    EXPECT_EQ(fs::status(autostart_).permissions() & fs::perms::all, fs::perms::owner_all);
    // Enabling again changes nothing.
    ASSERT_TRUE(login.setLaunchAutomaticallyOnLogin(true));
    EXPECT_EQ(snapshot(autostart_).size(), 1u);
}

TEST_F(LoginItemsTest, ExecLineQuotesAndEscapesTheBundlePath) {
    const struct {
        const char* bundle;
        const char* exec;
    } cases[] = {
        {"/Applications/Clock.app",
         "Exec=\"/opt/quorvik tools/quorvik\" run /Applications/Clock.app"},
        {"/Applications/100% Clock.app",
         "Exec=\"/opt/quorvik tools/quorvik\" run \"/Applications/100%% Clock.app\""},
        {"/Apps/50%.app", "Exec=\"/opt/quorvik tools/quorvik\" run /Apps/50%%.app"},
        // Inside double quotes ", `, $ and \ get a backslash, and every backslash of the
        // Exec value is doubled once more as the value is a string.
        {"/Apps/Say \"hi\".app",
         "Exec=\"/opt/quorvik tools/quorvik\" run \"/Apps/Say \\\\\"hi\\\\\".app\""},
        {"/Apps/Back\\slash.app",
         "Exec=\"/opt/quorvik tools/quorvik\" run \"/Apps/Back\\\\\\\\slash.app\""},
        {"/Apps/`tick`.app",
         "Exec=\"/opt/quorvik tools/quorvik\" run \"/Apps/\\\\`tick\\\\`.app\""},
        {"/Apps/Tom's (old).app",
         "Exec=\"/opt/quorvik tools/quorvik\" run \"/Apps/Tom's (old).app\""},
        {"/Apps/Tab\there.app", "Exec=\"/opt/quorvik tools/quorvik\" run \"/Apps/Tab\\there.app\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        fs::remove_all(autostart_);
        LoginItems login = items(c.bundle);
        const Result<void> enabled = login.setLaunchAutomaticallyOnLogin(true);
        ASSERT_TRUE(enabled) << enabled.error().message;
        const std::string entry = readFile(namedEntry());
        EXPECT_NE(entry.find("\n" + std::string(c.exec) + "\n"), std::string::npos) << entry;
        // The entry written names the bundle in a form that reads back as the same path.
        EXPECT_TRUE(login.isLaunchAutomaticallyOnLogin());
        fs::rename(namedEntry(), autostart_ / "renamed.desktop");
        EXPECT_TRUE(login.isLaunchAutomaticallyOnLogin()) << entry;
    }
}

TEST_F(LoginItemsTest, IconAndNameFollowTheBundle) {
    fs::create_directories(fs::path(bundle_) / "Contents" / "Resources");
    std::ofstream(fs::path(bundle_) / "Contents" / "Resources" / "AppIcon.png") << "png";
    LoginItems login(bundle_, kIdentifier, "Line\nbreak\x01", kExecutable);
    ASSERT_TRUE(login.setLaunchAutomaticallyOnLogin(true));
    const std::string entry = readFile(namedEntry());
    EXPECT_NE(entry.find("\nIcon=" + bundle_ + "/Contents/Resources/AppIcon.png\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nName=Line\\nbreak \n"), std::string::npos) << entry;

    // Without a name the identifier names the entry.
    fs::remove_all(autostart_);
    LoginItems unnamed(bundle_, kIdentifier, "", kExecutable);
    ASSERT_TRUE(unnamed.setLaunchAutomaticallyOnLogin(true));
    EXPECT_NE(readFile(namedEntry()).find("\nName=com.example.clock\n"), std::string::npos);
}

TEST_F(LoginItemsTest, TogglingTwiceLeavesTheFolderAsItWas) {
    writeEntry("unrelated.desktop", "[Desktop Entry]\nType=Application\nExec=true\n");
    writeEntry("notes.txt", "not an entry");
    LoginItems login = items(bundle_);
    const auto before = snapshot(autostart_);
    ASSERT_TRUE(login.setLaunchAutomaticallyOnLogin(true));
    const auto enabled = snapshot(autostart_);
    EXPECT_EQ(enabled.size(), before.size() + 1);
    ASSERT_TRUE(login.setLaunchAutomaticallyOnLogin(false));
    EXPECT_FALSE(login.isLaunchAutomaticallyOnLogin());
    EXPECT_EQ(snapshot(autostart_), before);
    // Disabling again changes nothing; enabling brings back the same entry.
    ASSERT_TRUE(login.setLaunchAutomaticallyOnLogin(false));
    ASSERT_TRUE(login.setLaunchAutomaticallyOnLogin(true));
    EXPECT_EQ(snapshot(autostart_), enabled);
}

// Which entries count as launching the bundle "/Applications/My Clock.app", and what
// enabling and disabling then do to them.
TEST_F(LoginItemsTest, EntriesThatLaunchTheBundle) {
    const std::string bundle = "/Applications/My Clock.app";
    const struct {
        const char* row;
        const char* fileName;
        const char* contents;
        bool launches;
    } cases[] = {
        {"another name with the bundle key", "legacy.desktop",
         "[Desktop Entry]\nX-Quorvik-Bundle=/Applications/My Clock.app\n", true},
        {"blanks around the equals sign", "legacy.desktop",
         "[Desktop Entry]\nX-Quorvik-Bundle = /Applications/My Clock.app\n", true},
        {"escaped space", "legacy.desktop",
         "[Desktop Entry]\nX-Quorvik-Bundle=/Applications/My\\sClock.app\n", true},
        {"Hidden=false", "legacy.desktop",
         "[Desktop Entry]\nHidden=false\nX-Quorvik-Bundle=/Applications/My Clock.app\n", true},
        {"hidden", "legacy.desktop",
         "[Desktop Entry]\nHidden=true\nX-Quorvik-Bundle=/Applications/My Clock.app\n", false},
        {"another bundle", "legacy.desktop",
         "[Desktop Entry]\nX-Quorvik-Bundle=/Applications/My Clock.app/Other.app\n", false},
        {"key outside the entry group", "legacy.desktop",
         "[Desktop Entry]\nType=Application\n[Desktop Action Open]\n"
         "X-Quorvik-Bundle=/Applications/My Clock.app\n",
         false},
        {"commented out", "legacy.desktop",
         "[Desktop Entry]\n#X-Quorvik-Bundle=/Applications/My Clock.app\n", false},
        {"not a .desktop file", "legacy.desktop.bak",
         "[Desktop Entry]\nX-Quorvik-Bundle=/Applications/My Clock.app\n", false},
        {"named after the identifier, without the key", "com.example.clock.desktop",
         "[Desktop Entry]\nType=Application\nExec=clock\n", true},
        {"named after the identifier, hidden", "com.example.clock.desktop",
         "[Desktop Entry]\nExec=clock\nHidden=true\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        fs::remove_all(autostart_);
        writeEntry("unrelated.desktop", "[Desktop Entry]\nX-Quorvik-Bundle=/Other.app\n");
        writeEntry(c.fileName, c.contents);
        LoginItems login = items(bundle);
        EXPECT_EQ(login.isLaunchAutomaticallyOnLogin(), c.launches);

        const auto before = snapshot(autostart_);
        ASSERT_TRUE(login.setLaunchAutomaticallyOnLogin(c.launches));
        EXPECT_EQ(snapshot(autostart_), before) << "setting the state it has changed files";

        ASSERT_TRUE(login.setLaunchAutomaticallyOnLogin(!c.launches));
        EXPECT_EQ(login.isLaunchAutomaticallyOnLogin(), !c.launches);
        auto expected = before;
        if (c.launches) {
            expected.erase(c.fileName);
        } else {
            expected[namedEntry().filename().string()] = readFile(namedEntry());
            EXPECT_NE(expected[namedEntry().filename().string()].find(
                          "\nX-Quorvik-Bundle=/Applications/My Clock.app\n"),
                      std::string::npos);
        }
        EXPECT_EQ(snapshot(autostart_), expected);
    }
}

TEST_F(LoginItemsTest, DisablingRemovesTheNamedEntryFirst) {
    const std::string bundle = "/Applications/My Clock.app";
    writeEntry("a-legacy.desktop", "[Desktop Entry]\nX-Quorvik-Bundle=" + bundle + "\n");
    LoginItems login = items(bundle);
    writeEntry(namedEntry().filename().string(), "[Desktop Entry]\nExec=clock\n");
    ASSERT_TRUE(login.setLaunchAutomaticallyOnLogin(false));
    EXPECT_FALSE(fs::exists(namedEntry()));
    EXPECT_TRUE(fs::exists(autostart_ / "a-legacy.desktop"));
}

TEST_F(LoginItemsTest, AnEmptyBundlePathIsNeverLaunchedAtLogin) {
    writeEntry(namedEntry().filename().string(), "[Desktop Entry]\nExec=clock\n");
    writeEntry("empty.desktop", "[Desktop Entry]\nX-Quorvik-Bundle=\n");
    LoginItems login = items("");
    EXPECT_FALSE(login.isLaunchAutomaticallyOnLogin());
    const auto before = snapshot(autostart_);
    const Result<void> enabled = login.setLaunchAutomaticallyOnLogin(true);
    ASSERT_FALSE(enabled);
    EXPECT_NE(enabled.error().message.find("no bundle"), std::string::npos)
        << enabled.error().message;
    EXPECT_TRUE(login.setLaunchAutomaticallyOnLogin(false));
    EXPECT_EQ(snapshot(autostart_), before);
}

TEST_F(LoginItemsTest, EntriesThatCannotBeWrittenGiveErrors) {
    const struct {
        const char* row;
        std::string bundle;
        std::string executable;
        const char* message;
    } cases[] = {
        {"relative bundle", "Clock.app", kExecutable, "not an absolute path"},
        {"relative executable", bundle_, "quorvik", "not an absolute path"},
        {"control character", "/Apps/Bell\a.app", kExecutable, "control character"},
        {"not UTF-8", "/Apps/\xff.app", kExecutable, "not UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        LoginItems login(c.bundle, kIdentifier, "Clock", c.executable);
        const Result<void> enabled = login.setLaunchAutomaticallyOnLogin(true);
        ASSERT_FALSE(enabled);
        EXPECT_NE(enabled.error().message.find(c.message), std::string::npos)
            << enabled.error().message;
        EXPECT_FALSE(fs::exists(autostart_));
    }

    // A file where the autostart folder belongs.
    fs::create_directories(autostart_.parent_path());
    std::ofstream(autostart_) << "in the way";
    const Result<void> blocked = items(bundle_).setLaunchAutomaticallyOnLogin(true);
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().message.find(autostart_.string()), std::string::npos)
        << blocked.error().message;
    EXPECT_FALSE(items(bundle_).isLaunchAutomaticallyOnLogin());
}

TEST_F(LoginItemsTest, AutostartPathFollowsTheXdgRulesAndStaysInItsFolder) {
    const std::string home = (scratch_ / "home").string();
    const struct {
        const char* configHome;  // nullptr: unset
        const char* identifier;
        std::string expected;
    } cases[] = {
        {"/xdg", "com.example.clock", "/xdg/autostart/com.example.clock.desktop"},
        {nullptr, "com.example.clock", home + "/.config/autostart/com.example.clock.desktop"},
        {"", "com.example.clock", home + "/.config/autostart/com.example.clock.desktop"},
        {"relative/config", "id", home + "/.config/autostart/id.desktop"},
        {"/xdg", "a/../b", "/xdg/autostart/a_.._b.desktop"},
        {"/xdg", "", "/xdg/autostart/_.desktop"},
        {"/xdg", ".", "/xdg/autostart/_.desktop"},
        {"/xdg", "..", "/xdg/autostart/_.desktop"},
        {"/xdg", "...", "/xdg/autostart/....desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.configHome ? c.configHome : "(unset)") + " " + c.identifier);
        ScopedEnvironment environment;
        environment.set("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(LoginItems::autostartPath(c.identifier), c.expected);
    }
}

// Root reads and writes every folder whatever its permissions; without these capabilities
// the permission bits apply as they do for a user.
bool dropFileAccessOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        data[capability / 32].effective &= ~(1u << (capability % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Runs the check in a child process without the capabilities above, as they cannot be
// taken back; the check returns what went wrong, or nothing.
template <typename Check>
void expectWithoutFileAccessOverride(Check check) {
    EXPECT_EXIT(
        {
            if (!dropFileAccessOverride()) {
                std::cerr << "cannot drop the file access capabilities\n";
                std::_Exit(2);
            }
            const std::string problem = check();
            if (!problem.empty()) std::cerr << problem << "\n";
            std::_Exit(problem.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LoginItemsTest, AnUnreadableFolderCountsAsEmpty) {
    const std::string bundle = "/Applications/My Clock.app";
    writeEntry("legacy.desktop", "[Desktop Entry]\nX-Quorvik-Bundle=" + bundle + "\n");
    // Entries can be made in the folder but it cannot be listed.
    fs::permissions(autostart_, fs::perms::owner_write | fs::perms::owner_exec);
    expectWithoutFileAccessOverride([&]() -> std::string {
        LoginItems login = items(bundle);
        if (login.isLaunchAutomaticallyOnLogin()) return "launched before enabling";
        if (const Result<void> enabled = login.setLaunchAutomaticallyOnLogin(true); !enabled) {
            return "enabling failed: " + enabled.error().message;
        }
        if (!login.isLaunchAutomaticallyOnLogin()) return "not launched after enabling";
        return {};
    });
    fs::permissions(autostart_, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(namedEntry()));
    EXPECT_TRUE(fs::exists(autostart_ / "legacy.desktop"));

    // A folder closed entirely: nothing is launched, and enabling reports the failure.
    fs::remove(namedEntry());
    fs::permissions(autostart_, fs::perms::none);
    expectWithoutFileAccessOverride([&]() -> std::string {
        LoginItems login = items(bundle);
        if (login.isLaunchAutomaticallyOnLogin()) return "launched from a closed folder";
        if (login.setLaunchAutomaticallyOnLogin(true)) return "enabling succeeded";
        if (!login.setLaunchAutomaticallyOnLogin(false)) return "disabling failed";
        return {};
    });
}

}  // namespace
}  // namespace quorvik::menubar
