// The folder watcher on real folders: what each kind of change reports, folders that come,
// go and come back, links that loop, an overflowing queue, and replacing the watch.
#include "platform/folder_watcher.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/inotify.h>

#include "../support/temp_folder.h"

namespace quorvik::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Folders = std::set<std::string>;

constexpr const char* kOverflowLine =
    "changes in watched folders were lost (the inotify queue overflowed); listing the folders "
    "again";

void writeFile(const fs::path& path, const std::string& contents = "x") {
    std::ofstream(path) << contents;
}

// A watcher and scratch folders, with what it reported and logged.
class WatchedFolders {
  public:
    std::string at(const std::string& relative) const { return (temp_.path() / relative).string(); }
    std::string root() const { return temp_.path().string(); }

    // Watches and waits until the trees are listed: until then a deep change may go unseen.
    void watch(const std::vector<std::string>& roots) {
        ASSERT_TRUE(watcher.watch(roots).ok());
        ASSERT_TRUE(loop.iterateUntil([&] { return !watcher.isScanning(); }));
    }
    // What was reported once every expected folder was, and the loop then stayed quiet a
    // moment for anything else to come; the reports are cleared.
    Folders reportsOnce(const Folders& expected) {
        loop.iterateUntil([&] {
            return std::all_of(expected.begin(), expected.end(), [&](const std::string& folder) {
                return reported.contains(folder);
            });
        });
        quiet();
        return std::exchange(reported, {});
    }
    void quiet() {
        loop.iterateUntil([] { return false; }, 150ms);
    }

    MainLoop loop;
    testing::TempFolder temp_;
    Folders reported;
    std::vector<std::string> logged;
    FolderWatcher watcher{loop, [this](const std::string& folder) { reported.insert(folder); },
                          [this](std::string_view line) { logged.emplace_back(line); }};
};

TEST(FolderWatcher, EachChangeReportsTheFolderThatHoldsIt) {
    // The tree of every case: root/a.txt and root/sub/b.txt.
    struct Case {
        const char* what;
        std::function<void(const WatchedFolders&)> change;
        std::vector<std::string> expected;  // relative to the root; "" is the root
    };
    const Case cases[] = {
        {"a file created", [](auto& f) { writeFile(f.at("new.txt")); }, {""}},
        {"a file written",
         [](auto& f) { std::ofstream(f.at("a.txt"), std::ios::app) << "more"; },
         {""}},
        {"a file renamed", [](auto& f) { fs::rename(f.at("a.txt"), f.at("c.txt")); }, {""}},
        {"a file removed", [](auto& f) { fs::remove(f.at("a.txt")); }, {""}},
        {"a file's permissions",
         [](auto& f) { fs::permissions(f.at("sub/b.txt"), fs::perms::owner_read); },
         {"sub"}},
        {"a file created in a subfolder", [](auto& f) { writeFile(f.at("sub/new.txt")); }, {"sub"}},
        {"a file moved between folders",
         [](auto& f) { fs::rename(f.at("a.txt"), f.at("sub/a.txt")); },
         {"", "sub"}},
        {"a subfolder created", [](auto& f) { fs::create_directory(f.at("new")); }, {""}},
        {"an empty subfolder removed",
         [](auto& f) {
             fs::remove(f.at("sub/b.txt"));
             fs::remove(f.at("sub"));
         },
         {"", "sub"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        WatchedFolders folders;
        writeFile(folders.at("a.txt"));
        fs::create_directory(folders.at("sub"));
        writeFile(folders.at("sub/b.txt"));
        folders.watch({folders.root()});

        each.change(folders);
        Folders expected;
        for (const std::string& relative : each.expected)
            expected.insert(relative.empty() ? folders.root() : folders.at(relative));
        EXPECT_EQ(folders.reportsOnce(expected), expected);
    }
}

TEST(FolderWatcher, NewSubfoldersAreWatchedAndWhatTheyBringIsReported) {
    WatchedFolders folders;
    folders.watch({folders.root()});

    fs::create_directory(folders.at("made"));
    EXPECT_EQ(folders.reportsOnce({folders.root()}), Folders{folders.root()});
    writeFile(folders.at("made/file.txt"));
    EXPECT_EQ(folders.reportsOnce({folders.at("made")}), Folders{folders.at("made")});

    // A whole tree moved in: every folder of it that holds something counts as changed, and
    // every folder of it is watched from then on.
    testing::TempFolder outside;
    fs::create_directories(outside.path() / "tree/deep/empty");
    writeFile(outside.path() / "tree/x.txt");
    writeFile(outside.path() / "tree/deep/y.txt");
    fs::rename(outside.path() / "tree", folders.at("tree"));
    const Folders arrived{folders.root(), folders.at("tree"), folders.at("tree/deep")};
    EXPECT_EQ(folders.reportsOnce(arrived), arrived);
    ASSERT_TRUE(folders.loop.iterateUntil([&] { return !folders.watcher.isScanning(); }));
    writeFile(folders.at("tree/deep/empty/z.txt"));
    EXPECT_EQ(folders.reportsOnce({folders.at("tree/deep/empty")}),
              Folders{folders.at("tree/deep/empty")});

    // Renamed, a folder is watched under its new name and no longer under the old one.
    fs::rename(folders.at("tree"), folders.at("renamed"));
    folders.reportsOnce({folders.root()});
    ASSERT_TRUE(folders.loop.iterateUntil([&] { return !folders.watcher.isScanning(); }));
    writeFile(folders.at("renamed/deep/empty/w.txt"));
    EXPECT_EQ(folders.reportsOnce({folders.at("renamed/deep/empty")}),
              Folders{folders.at("renamed/deep/empty")});
    EXPECT_EQ(folders.watcher.watchedFolderCount(), 5u);  // root, made, renamed and two below
}

TEST(FolderWatcher, AFolderRemovedAndMadeAgainIsWatchedAgain) {
    WatchedFolders folders;
    const std::string root = folders.at("root");
    const std::string sub = folders.at("root/sub");
    fs::create_directories(sub);
    writeFile(sub + "/old.txt");
    folders.watch({root});

    fs::remove_all(sub);
    fs::create_directory(sub);
    folders.reportsOnce({root, sub});
    writeFile(sub + "/new.txt");
    EXPECT_EQ(folders.reportsOnce({sub}), Folders{sub});

    // The root itself: its going and its coming back are changes of it.
    fs::remove_all(root);
    EXPECT_EQ(folders.reportsOnce({root, sub}), (Folders{root, sub}));
    EXPECT_EQ(folders.watcher.watchedFolderCount(), 0u);
    fs::create_directory(root);
    EXPECT_EQ(folders.reportsOnce({root}), Folders{root});
    writeFile(root + "/again.txt");
    EXPECT_EQ(folders.reportsOnce({root}), Folders{root});
    EXPECT_EQ(folders.watcher.watchedFolderCount(), 1u);
}

TEST(FolderWatcher, AMissingRootIsWatchedFromWhenItAppears) {
    WatchedFolders folders;
    const std::string root = folders.at("not/yet");
    folders.watch({root + "/"});
    EXPECT_EQ(folders.watcher.roots(), std::vector<std::string>{root});
    EXPECT_EQ(folders.logged,
              std::vector<std::string>{"watching for " + root + " to appear: it is no folder yet"});

    writeFile(folders.at("unrelated.txt"));
    fs::create_directory(folders.at("not"));
    folders.quiet();
    EXPECT_EQ(folders.reported, Folders{});  // the folders above are no part of the watch
    fs::create_directory(root);
    EXPECT_EQ(folders.reportsOnce({root}), Folders{root});
    writeFile(root + "/file.txt");
    EXPECT_EQ(folders.reportsOnce({root}), Folders{root});
}

TEST(FolderWatcher, LinksAreNotFollowedInsideATreeSoLoopsEnd) {
    WatchedFolders folders;
    const std::string root = folders.at("root");
    fs::create_directories(root + "/a/b");
    fs::create_directory_symlink("..", root + "/a/up");  // root/a/up/a/up/... for ever
    fs::create_directory_symlink(root, root + "/a/b/top");
    fs::create_directory_symlink(".", root + "/self");
    folders.watch({root});
    EXPECT_EQ(folders.watcher.watchedFolderCount(), 3u);  // root, a, b

    // A link to a folder given as a root is followed, and changes reported under its path.
    const std::string link = folders.at("link");
    fs::create_directory_symlink(root + "/a", link);
    folders.watch({link});
    writeFile(root + "/a/b/file.txt");
    EXPECT_EQ(folders.reportsOnce({link + "/b"}), Folders{link + "/b"});
}

TEST(FolderWatcher, ABigTreeIsListedOverManyTurnsWithWatchesOnFoldersOnly) {
    WatchedFolders folders;
    constexpr int kFolders = 10, kFilesEach = 1000;
    for (int folder = 0; folder < kFolders; ++folder) {
        const fs::path path = folders.at("f" + std::to_string(folder));
        fs::create_directory(path);
        for (int file = 0; file < kFilesEach; ++file)
            writeFile(path / std::to_string(file), "");
    }
    int turnsWhileListing = 0;
    Timer count = folders.loop.addTimer(std::chrono::duration<double>(0), true, [&] {
        if (folders.watcher.isScanning()) ++turnsWhileListing;
    });
    ASSERT_TRUE(folders.watcher.watch({folders.root()}).ok());
    ASSERT_TRUE(folders.loop.iterateUntil([&] { return !folders.watcher.isScanning(); }));
    EXPECT_GT(turnsWhileListing, 1);  // other work ran between slices of the listing
    EXPECT_EQ(folders.watcher.watchedFolderCount(), size_t(kFolders + 1));
    folders.quiet();
    EXPECT_EQ(folders.reported, Folders{});  // what was there before the watch is no change
}

TEST(FolderWatcher, AnOverflowingQueueReportsTheRootsAndFindsFoldersWhoseEventsWereLost) {
    // The kernel's queue per inotify instance holds fs.inotify.max_queued_events events;
    // renaming a file back and forth without reading fills it.
    size_t queueLimit = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queueLimit;
    if (queueLimit == 0 || queueLimit > 200000)
        GTEST_SKIP() << "the inotify queue holds " << queueLimit << " events";
    WatchedFolders folders;
    writeFile(folders.at("a"));
    folders.watch({folders.root()});

    for (size_t rename = 0; rename < queueLimit / 2 + 16; ++rename)
        fs::rename(folders.at(rename % 2 ? "b" : "a"), folders.at(rename % 2 ? "a" : "b"));
    fs::create_directory(folders.at("lost"));  // its event is lost
    EXPECT_EQ(folders.reportsOnce({folders.root()}), Folders{folders.root()});
    EXPECT_EQ(folders.logged, std::vector<std::string>{kOverflowLine});
    ASSERT_TRUE(folders.loop.iterateUntil([&] { return !folders.watcher.isScanning(); }));
    writeFile(folders.at("lost/file.txt"));
    EXPECT_EQ(folders.reportsOnce({folders.at("lost")}), Folders{folders.at("lost")});
}

TEST(FolderWatcher, AnOverflowEventReportsTheWatchedRootsOnly) {
    WatchedFolders folders;
    fs::create_directories(folders.at("one/inner"));
    fs::create_directory(folders.at("two"));
    folders.watch({folders.at("one"), folders.at("two"), folders.at("missing")});

    inotify_event overflow{};
    overflow.wd = -1;
    overflow.mask = IN_Q_OVERFLOW;
    folders.watcher.takeEvents(
        std::span<const char>(reinterpret_cast<const char*>(&overflow), sizeof overflow));
    EXPECT_EQ(folders.reported, (Folders{folders.at("one"), folders.at("two")}));
    EXPECT_EQ(folders.logged.back(), kOverflowLine);
    ASSERT_TRUE(folders.loop.iterateUntil([&] { return !folders.watcher.isScanning(); }));
    EXPECT_EQ(folders.watcher.watchedFolderCount(), 3u);  // listed again, nothing doubled
}

TEST(FolderWatcher, WatchingAgainReplacesTheFoldersAndAnEmptyListStops) {
    WatchedFolders folders;
    const std::string first = folders.at("first"), second = folders.at("second");
    fs::create_directory(first);
    fs::create_directory(second);
    folders.watch({first});
    writeFile(first + "/pending.txt");  // queued, never read: the next watch drops it
    folders.watch({second, second + "//", "relative/path"});
    EXPECT_EQ(folders.watcher.roots(), std::vector<std::string>{second});
    EXPECT_EQ(folders.logged,
              std::vector<std::string>{"not watching \"relative/path\": not an absolute path"});

    writeFile(first + "/a.txt");
    writeFile(second + "/b.txt");
    EXPECT_EQ(folders.reportsOnce({second}), Folders{second});

    writeFile(second + "/queued.txt");  // not read yet
    folders.watch({second + "/"});      // the same folder: the watch goes on as it is
    EXPECT_EQ(folders.reportsOnce({second}), Folders{second});

    folders.watch({});
    EXPECT_EQ(folders.watcher.watchedFolderCount(), 0u);
    writeFile(second + "/c.txt");
    folders.quiet();
    EXPECT_EQ(folders.reported, Folders{});
}

// The parser against buffers laid out as the kernel writes them.
std::string encoded(int watch, uint32_t mask, const std::string& name) {
    inotify_event header{};
    header.wd = watch;
    header.mask = mask;
    // The name with its NUL, padded to a multiple of the header's size.
    header.len =
        name.empty() ? 0 : uint32_t((name.size() + sizeof header) / sizeof header * sizeof header);
    std::string bytes(sizeof header + header.len, '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, name.data(), name.size());
    return bytes;
}

TEST(InotifyEvents, ParsesWholeEventsAndStopsAtOneCutShort) {
    const std::string three = encoded(1, IN_CREATE, "a.txt") + encoded(-1, IN_Q_OVERFLOW, "") +
                              encoded(2, IN_MOVED_TO | IN_ISDIR, std::string(20, 'n'));
    const std::vector<InotifyEvent> expected{{1, IN_CREATE, 0, "a.txt"},
                                             {-1, IN_Q_OVERFLOW, 0, ""},
                                             {2, IN_MOVED_TO | IN_ISDIR, 0, std::string(20, 'n')}};
    EXPECT_EQ(parseInotifyEvents(three), expected);
    // A cut in the last name, or in the last header, leaves only the events before it.
    EXPECT_EQ(parseInotifyEvents(std::span(three).first(three.size() - 1)),
              std::vector(expected.begin(), expected.end() - 1));
    const size_t firstTwo = encoded(1, IN_CREATE, "a.txt").size() + sizeof(inotify_event);
    EXPECT_EQ(parseInotifyEvents(std::span(three).first(firstTwo + 3)),
              std::vector(expected.begin(), expected.end() - 1));
    EXPECT_EQ(parseInotifyEvents({}), std::vector<InotifyEvent>{});
}

}  // namespace
}  // namespace quorvik::platform
