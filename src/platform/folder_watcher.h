// Folders watched for changes through inotify, each with everything inside it. A change is
// reported as the path of the folder that holds it: an entry created, removed, renamed,
// written or given new attributes in a folder reports that folder.
//
// inotify watches single folders, so the watcher keeps one watch per folder of each tree
// (files get none): folders that appear are watched as they come, and what they already hold
// is reported as changed; folders that go are forgotten. A watched root that is missing, or
// goes away, is watched for from the nearest folder above it that exists, and is watched
// again (and reported) when it appears. Symbolic links inside a tree are never followed, and
// a folder reached a second time (a bind mount of a folder above it) is not walked again,
// so no tree is walked for ever. Trees are listed a slice per turn of the main loop, so a
// large one never holds the loop up for long. When the kernel's queue overflows and events
// are lost, every watched root is reported and its tree listed again.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/file_descriptor.h"
#include "core/base/result.h"
#include "platform/folder_listing.h"
#include "platform/inotify_events.h"
#include "platform/main_loop.h"

namespace quorvik::platform {

class FolderWatcher {
  public:
    // A folder that changed, without a trailing "/"; the same folder may come several times.
    using Changed = std::function<void(const std::string& folder)>;
    using Log = std::function<void(std::string_view line)>;

    FolderWatcher(MainLoop& loop, Changed changed, Log log);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Replaces everything watched with these folders and what they hold; an empty list stops
    // watching, and the same folders again (in any order) leave the watch as it is. Paths
    // are absolute (a relative one is logged and left out); a trailing "/" and doubled
    // slashes do not count; a root may be a symbolic link to a folder. Fails, watching
    // nothing, when the system gives no inotify instance.
    Result<void> watch(const std::vector<std::string>& roots);

    // Takes apart a buffer as read from the inotify descriptor and acts on its events; the
    // loop's reads come here.
    void takeEvents(std::span<const char> buffer);

    // Folders are still waiting to be listed and watched.
    bool isScanning() const { return openListing_.has_value() || !pendingListings_.empty(); }
    // The folders inside the trees that have a watch, roots included.
    size_t watchedFolderCount() const { return treeWatchOfPath_.size(); }
    // The roots being watched or waited for, as watch() kept them.
    std::vector<std::string> roots() const;

  private:
    // A folder with an inotify watch: in a tree, above a missing root, or both.
    struct Watch {
        std::string path;
        bool inTree = false;  // its changes are reported
        bool listed = false;  // its entries were listed since it was watched
        // Above missing roots: the entries that lead towards them.
        std::set<std::string> awaitedNames{};
    };
    struct Root {
        std::string path;
        int watch = -1;  // -1 while the folder is missing
    };
    struct PendingListing {
        std::string path;
        bool isRoot = false;
        bool reportContents = false;  // the folder is new: what it holds is a change
        bool again = false;           // listed again after an overflow
    };
    struct OpenListing {
        PendingListing folder;
        FolderListing listing;
        bool reported = false;
    };
    // What adding a folder to a tree found.
    enum class Entered { fresh, again, elsewhere };

    void readEvents();
    void takeEvent(const InotifyEvent& event);
    void overflowed();
    bool isRootWatch(int watch) const;

    // Watches each missing root that exists now, and watches for the others from the
    // nearest folder above that exists. Roots that appear are reported when `appearing`.
    void placeRoots(bool appearing);
    bool watchRoot(Root& root, bool appearing);
    Entered enterTree(int watch, const std::string& path);
    // The folder leaves its tree; its inotify watch goes too unless it still waits for a
    // root, or the kernel already dropped it.
    void leaveTree(int watch, bool droppedByKernel);
    void forgetTreeAt(const std::string& path);

    void listingTurn();
    void startListing(const PendingListing& folder);
    void scheduleListing();

    void watchFailed(const std::string& path, int error, bool always);
    void report(const std::string& folder);
    // Hands the reports over; stops when a callback replaced the watch.
    void deliverReports();

    MainLoop& loop_;
    Changed changed_;
    Log log_;

    std::vector<Root> roots_;
    FileDescriptor inotify_;
    Timer readWatch_;
    std::unordered_map<int, Watch> watches_;
    std::unordered_map<std::string, int> treeWatchOfPath_;
    std::deque<PendingListing> pendingListings_;
    std::optional<OpenListing> openListing_;
    Timer listingTurns_;
    bool rootsToPlace_ = false;
    std::vector<std::string> reports_;
    uint64_t generation_ = 0;  // counts calls of watch()
    bool toldWatchLimit_ = false;
    bool toldWatchFailure_ = false;
};

}  // namespace quorvik::platform
