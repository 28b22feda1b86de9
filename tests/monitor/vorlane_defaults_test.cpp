#include "monitor/log/vorlane_defaults.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/scoped_environment.h"
#include "../support/temp_folder.h"

namespace quorvik::vorlane {
namespace {

std::string plistWith(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + entries +
           "\n</plist>\n";
}

std::string optionAs(const std::string& value) {
    return plistWith("<dict><key>dontPrintSameNotification</key>" + value + "</dict>");
}

void write(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

class VorlaneDefaultsTest : public ::testing::Test {
  protected:
    quorvik::testing::TempFolder folder;
    std::filesystem::path path = folder.path() / "org.quorvik.Vorlane.plist";
    std::vector<std::string> warnings;
    VorlaneDefaults defaults{path.string(),
                             [this](std::string_view message) { warnings.emplace_back(message); }};
};

TEST_F(VorlaneDefaultsTest, OptionAsTheFileHoldsIt) {
    const struct {
        const char* name;
        std::optional<std::string> contents;  // none: no file
        bool expected;
        bool warned;
    } cases[] = {
        {"no file", std::nullopt, true, false},
        {"no key", plistWith("<dict><key>other</key><false/></dict>"), true, false},
        {"false", optionAs("<false/>"), false, false},
        {"true", optionAs("<true/>"), true, false},
        {"integer 0", optionAs("<integer>0</integer>"), false, false},
        {"integer 1", optionAs("<integer>1</integer>"), true, false},
        {"real 0", optionAs("<real>0</real>"), false, false},
        {"a string", optionAs("<string>NO</string>"), true, true},
        {"an array", plistWith("<array><false/></array>"), true, true},
        {"not a property list", std::string("dontPrintSameNotification = false"), true, true},
    };
    for (const auto& [name, contents, expected, warned] : cases) {
        std::filesystem::remove(path);
        if (contents) write(path, *contents);
        warnings.clear();
        EXPECT_EQ(defaults.dontPrintSameNotification(), expected) << name;
        EXPECT_EQ(!warnings.empty(), warned) << name;
    }
}

TEST_F(VorlaneDefaultsTest, ReadAgainAtEachCall) {
    EXPECT_TRUE(defaults.dontPrintSameNotification());
    write(path, optionAs("<false/>"));
    EXPECT_FALSE(defaults.dontPrintSameNotification());
    // The same size and, written at once, most likely the same time stamp as before.
    write(path, optionAs("<integer>1</integer>"));
    EXPECT_TRUE(defaults.dontPrintSameNotification());
    write(path, optionAs("<integer>0</integer>"));
    EXPECT_FALSE(defaults.dontPrintSameNotification());
    // Written as the tray program writes its defaults: a new file renamed over the old.
    write(folder.path() / "new.plist", optionAs("<true/>"));
    std::filesystem::rename(folder.path() / "new.plist", path);
    EXPECT_TRUE(defaults.dontPrintSameNotification());
    std::filesystem::remove(path);
    EXPECT_TRUE(defaults.dontPrintSameNotification());
}

TEST_F(VorlaneDefaultsTest, BrokenFileReportedOnceUntilItChanges) {
    write(path, "garbage");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(defaults.dontPrintSameNotification());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path.string()), std::string::npos) << warnings[0];

    write(path, optionAs("<false/>"));
    EXPECT_FALSE(defaults.dontPrintSameNotification());
    write(path, "garbage");
    EXPECT_TRUE(defaults.dontPrintSameNotification());
    EXPECT_EQ(warnings.size(), 2u) << "broken again after a good read: reported again";
}

TEST(VorlaneDefaultsPath, UnderTheConfigurationHome) {
    quorvik::testing::ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", "/home/ada/.cfg");
    EXPECT_EQ(VorlaneDefaults::defaultPath(), "/home/ada/.cfg/quorvik/org.quorvik.Vorlane.plist");
}

}  // namespace
}  // namespace quorvik::vorlane
