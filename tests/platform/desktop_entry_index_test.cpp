#include "platform/desktop_entry_index.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../support/scoped_environment.h"
#include "../support/temp_folder.h"
#include "desktop_entry_samples.h"

namespace quorvik::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = DesktopEntryIndex::Clock;

using testing::desktopEntry;
using testing::writeFile;

// Folder times come from the kernel's coarse clock: a change within the same tick as the
// one before would leave the folder's time as the index last saw it.
void waitForTheNextFileTimeTick() {
    std::this_thread::sleep_for(20ms);
}

class DesktopEntryIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        // Only the entries the tests write count, not the machine's.
        environment_.set("XDG_DATA_HOME", (folder_.path() / "home").c_str());
        environment_.set("XDG_DATA_DIRS", (folder_.path() / "system").c_str());
        fs::create_directories(userEntries());
        fs::create_directories(systemEntries());
    }

    fs::path userEntries() const { return folder_.path() / "home" / "applications"; }
    fs::path systemEntries() const { return folder_.path() / "system" / "applications"; }

    // The id of the entry the names match; none when none does.
    std::optional<std::string> matchedId(const ApplicationNames& names) const {
        const DesktopEntry* entry = index_.match(names);
        return entry ? std::optional(entry->id) : std::nullopt;
    }

    quorvik::testing::TempFolder folder_;
    quorvik::testing::ScopedEnvironment environment_;
    DesktopEntryIndex index_;
    const Clock::time_point start_ = Clock::now();
};

TEST_F(DesktopEntryIndexTest, AnApplicationMatchesByStartupWMClassThenIdThenProgram) {
    const fs::path system = systemEntries();
    testing::writeLookupSamples(userEntries(), system);
    ASSERT_TRUE(index_.refresh(start_));

    struct Row {
        const char* rule;
        ApplicationNames names;
        std::optional<std::string> id;
        std::string name = "";
    };
    const std::vector<Row> rows = {
        {"StartupWMClass equals the class",
         {.instance = "tester", .className = "QuorvikTester"},
         "org.example.Tester",
         "Tester"},
        {"StartupWMClass equals the instance",
         {.instance = "inst-only", .className = "Unrelated"},
         "org.example.Instance",
         "Instance Only"},
        {"StartupWMClass is compared with case",
         {.instance = "tester", .className = "quorvikTESTER"},
         std::nullopt},
        {"the id equals the class but for case",
         {.instance = "calc", .className = "Calcfake"},
         "CalcFake",
         "Calc Fake"},
        {"the id equals the instance but for case",
         {.instance = "ORG.EXAMPLE.IDMATCH", .className = "Unrelated"},
         "org.example.IdMatch",
         "By Id"},
        {"StartupWMClass goes before the id",
         {.instance = "org.example.idmatch", .className = "Priority"},
         "org.example.Prio",
         "By Class"},
        {"the Exec program is the executable",
         {.executable = "quorvik-fake-editor"},
         "org.example.Editor",
         "Editor"},
        {"the Exec program's folder is no program", {.executable = "elsewhere"}, std::nullopt},
        {"the Exec program follows env and its variables",
         {.executable = "quorvik-fake-viewer"},
         "org.example.Viewer",
         "Viewer"},
        {"env itself is no program", {.executable = "env"}, std::nullopt},
        {"the user's entry hides the system's of the same id",
         {.instance = "shadow", .className = "org.example.Shadow"},
         "org.example.Shadow",
         "Home Shadow"},
        {"a Hidden entry deletes the system's of the same id",
         {.instance = "gone", .className = "Gone"},
         std::nullopt},
        {"an entry in a subfolder has the folder in its id",
         {.instance = "vendortool", .className = "VendorTool"},
         "vendor-tool",
         "Vendor Tool"},
        {"an entry that is not an application is ignored",
         {.instance = "linkthing", .className = "LinkThing"},
         std::nullopt},
        {"a file without a desktop entry group is ignored",
         {.instance = "org.example.NoGroup"},
         std::nullopt},
        {"within a folder the first id claims a StartupWMClass",
         {.className = "Twin"},
         "a.twin",
         "First Twin"},
        {"the user's folder claims a StartupWMClass before the system's",
         {.className = "Claimed"},
         "zz.home",
         "Home Claim"},
        {"names no entry has match nothing",
         {.instance = "stray", .className = "Stray", .executable = "stray"},
         std::nullopt},
        {"no names match nothing", {}, std::nullopt},
    };
    for (const Row& row : rows) {
        const DesktopEntry* entry = index_.match(row.names);
        EXPECT_EQ(entry ? std::optional(entry->id) : std::nullopt, row.id) << row.rule;
        EXPECT_EQ(entry ? entry->name : "", row.name) << row.rule;
    }
    const DesktopEntry* vendor = index_.match({.className = "VendorTool"});
    ASSERT_TRUE(vendor);
    EXPECT_EQ(fs::path(vendor->path), system / "vendor" / "tool.desktop");
}

TEST_F(DesktopEntryIndexTest, ReadsAgainOnlyAfterAFolderChangedAndTheIntervalPassed) {
    const fs::path entry = userEntries() / "org.example.Stray.desktop";
    const ApplicationNames stray{.instance = "stray", .className = "Stray"};
    writeFile(systemEntries() / "vendor" / "keep.desktop", desktopEntry("Keep"));
    Clock::time_point now = start_;
    EXPECT_TRUE(index_.refresh(now)) << "the first look reads";
    EXPECT_FALSE(index_.refresh(now += DesktopEntryIndex::kRefreshInterval)) << "nothing changed";

    waitForTheNextFileTimeTick();
    writeFile(entry, desktopEntry("Found Stray", "StartupWMClass=Stray\n"));
    EXPECT_FALSE(index_.refresh(now + DesktopEntryIndex::kRefreshInterval - 1ms))
        << "within the interval";
    EXPECT_EQ(matchedId(stray), std::nullopt);
    EXPECT_TRUE(index_.refresh(now += DesktopEntryIndex::kRefreshInterval)) << "an entry added";
    EXPECT_EQ(matchedId(stray), "org.example.Stray");

    waitForTheNextFileTimeTick();
    writeFile(systemEntries() / "vendor" / "tool.desktop",
              desktopEntry("Vendor Tool", "StartupWMClass=VendorTool\n"));
    EXPECT_TRUE(index_.refresh(now += DesktopEntryIndex::kRefreshInterval))
        << "an entry added in a subfolder";
    EXPECT_EQ(matchedId({.className = "VendorTool"}), "vendor-tool");

    waitForTheNextFileTimeTick();
    fs::remove(entry);
    EXPECT_TRUE(index_.refresh(now += DesktopEntryIndex::kRefreshInterval)) << "an entry removed";
    EXPECT_EQ(matchedId(stray), std::nullopt);

    environment_.set("XDG_DATA_DIRS", (folder_.path() / "elsewhere").c_str());
    EXPECT_TRUE(index_.refresh(now += DesktopEntryIndex::kRefreshInterval)) << "other data folders";
    EXPECT_EQ(matchedId({.className = "VendorTool"}), std::nullopt);
}

}  // namespace
}  // namespace quorvik::platform
