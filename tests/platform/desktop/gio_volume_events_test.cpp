// Volumes mounted and unmounted, from GIO's volume monitor reading the mount table: the tests
// mount memory file systems in the user's home folder, where the monitor shows mounts, inside
// a mount namespace of their own (run_in_mount_namespace.sh). They are ramfs: the monitor
// takes tmpfs for one of the system's own.
#include "platform/desktop/gio_volume_events.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/mount.h>

#include "../../support/temp_folder.h"
#include "platform/main_loop.h"

namespace quorvik::platform::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// GLib reads the home folder once: it is set before the first test asks for the monitor.
class HomeFolder : public ::testing::Environment {
  public:
    void SetUp() override { setenv("HOME", home_.path().c_str(), 1); }
    static fs::path path() { return fs::path(std::getenv("HOME")); }

  private:
    quorvik::testing::TempFolder home_;
};
[[maybe_unused]] const auto* const kHome = ::testing::AddGlobalTestEnvironment(new HomeFolder);

std::string mountError(const fs::path& folder) {
    if (::mount("quorvik-volume", folder.c_str(), "ramfs", 0, nullptr) == 0) return "";
    return std::strerror(errno);
}

class GioVolumeEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = HomeFolder::path() / ("volume-" + std::to_string(++made_));
        fs::create_directories(folder_);
        events_ = std::make_unique<GioVolumeEvents>(
            [this](const WorkspaceEvent& event) { reported_.push_back(event); });
        if (const std::string error = mountError(folder_); !error.empty()) {
            GTEST_SKIP() << "cannot mount here (" << error
                         << "): run in a mount namespace of its own (run_in_mount_namespace.sh)";
        }
        mounted_ = true;
    }

    void TearDown() override {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        events_.reset();
    }

    // The reports of a kind, once the first has come and a moment after, for strays.
    std::vector<WorkspaceEvent> reportsOf(WorkspaceEventKind kind) {
        const auto ofKind = [&] {
            std::vector<WorkspaceEvent> found;
            for (const WorkspaceEvent& event : reported_)
                if (event.kind == kind) found.push_back(event);
            return found;
        };
        loop_.iterateUntil([&] { return !ofKind().empty(); }, 5s);
        loop_.iterateUntil([] { return false; }, 200ms);
        return ofKind();
    }

    static inline int made_ = 0;
    MainLoop loop_;
    fs::path folder_;
    bool mounted_ = false;
    std::unique_ptr<GioVolumeEvents> events_;
    std::vector<WorkspaceEvent> reported_;
};

TEST_F(GioVolumeEventsTest, AMountAndItsUnmountAreReportedWithTheFolder) {
    const std::vector<WorkspaceEvent> mounts = reportsOf(WorkspaceEventKind::volumeDidMount);
    ASSERT_EQ(mounts.size(), 1u);
    ASSERT_TRUE(mounts[0].volume);
    EXPECT_EQ(mounts[0].volume->path, folder_.string());
    // The monitor names a mount without a label after its folder.
    EXPECT_EQ(mounts[0].volume->name, folder_.filename().string());
    EXPECT_FALSE(mounts[0].application);

    ASSERT_EQ(::umount2(folder_.c_str(), 0), 0) << std::strerror(errno);
    mounted_ = false;
    const std::vector<WorkspaceEvent> unmounts = reportsOf(WorkspaceEventKind::volumeDidUnmount);
    ASSERT_EQ(unmounts.size(), 1u);
    EXPECT_EQ(unmounts[0].volume, mounts[0].volume);
}

TEST_F(GioVolumeEventsTest, MountsTheUserDoesNotSeeAreNotReported) {
    // A hidden folder of the home folder, and the system's temporary folder.
    const fs::path hidden = HomeFolder::path() / ".hidden-volume";
    fs::create_directories(hidden);
    quorvik::testing::TempFolder system;
    ASSERT_EQ(mountError(hidden), "");
    ASSERT_EQ(mountError(system.path()), "");
    // The test's own mount shows that the monitor has looked since.
    const std::vector<WorkspaceEvent> mounts = reportsOf(WorkspaceEventKind::volumeDidMount);
    ::umount2(hidden.c_str(), MNT_DETACH);
    ::umount2(system.path().c_str(), MNT_DETACH);
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(mounts[0].volume->path, folder_.string());
}

}  // namespace
}  // namespace quorvik::platform::desktop
