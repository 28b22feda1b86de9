#include "platform/folder_watcher.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvik::platform {

namespace {

// What a folder of a tree reports: entries that come, go, are written or get new attributes,
// and the folder itself moving away (its removal ends the watch, which inotify always tells).
// Files that were removed but are still open report nothing more.
constexpr uint32_t kTreeEvents =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF;
constexpr uint32_t kTreeWatch = kTreeEvents | IN_ONLYDIR | IN_EXCL_UNLINK;
// What a folder above a missing root reports: an entry that may lead to the root, and the
// folder itself moving away. Added to the events a tree folder at the same place asks for.
constexpr uint32_t kGuardWatch = IN_CREATE | IN_MOVED_TO | IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD;

// Entries listed per turn of the loop before other work runs: a tree of a hundred thousand
// files is taken in many short turns rather than one long one.
constexpr int kEntriesPerTurn = 2000;

// Room for hundreds of events per read; a fuller queue is read over several turns.
constexpr size_t kReadBufferSize = 64 * 1024;

// Runs of slashes made one and a trailing slash dropped; "/" stays "/".
std::string normalized(std::string_view path) {
    std::string result;
    for (const char c : path) {
        if (c == '/' && !result.empty() && result.back() == '/') continue;
        result.push_back(c);
    }
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// An absolute path without a trailing slash split at its last slash.
std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string lastComponentOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

bool isSameOrInside(std::string_view path, std::string_view folder) {
    if (folder == "/") return true;
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The same paths in any order.
bool sameFolders(std::vector<std::string> some, std::vector<std::string> others) {
    std::sort(some.begin(), some.end());
    std::sort(others.begin(), others.end());
    return some == others;
}

bool isFolder(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

FolderWatcher::FolderWatcher(MainLoop& loop, Changed changed, Log log)
    : loop_(loop), changed_(std::move(changed)), log_(std::move(log)) {}

FolderWatcher::~FolderWatcher() = default;

std::vector<std::string> FolderWatcher::roots() const {
    std::vector<std::string> paths;
    for (const Root& root : roots_)
        paths.push_back(root.path);
    return paths;
}

Result<void> FolderWatcher::watch(const std::vector<std::string>& roots) {
    std::vector<std::string> paths;
    for (const std::string& given : roots) {
        std::string path = normalized(given);
        if (!path.starts_with('/')) {
            log_("not watching \"" + given + "\": not an absolute path");
        } else if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(std::move(path));
        }
    }
    // The same folders again: the watch goes on as it is, and no change is lost.
    if (sameFolders(paths, this->roots()) && (inotify_.valid() || paths.empty())) return {};

    ++generation_;
    // A new inotify instance drops every old watch and every event still queued for them.
    readWatch_.cancel();
    listingTurns_.cancel();
    inotify_.reset();
    roots_.clear();
    watches_.clear();
    treeWatchOfPath_.clear();
    pendingListings_.clear();
    openListing_.reset();
    rootsToPlace_ = false;
    reports_.clear();
    toldWatchLimit_ = false;
    toldWatchFailure_ = false;
    if (paths.empty()) return {};

    const int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) return fail(std::string("cannot watch folders: ") + std::strerror(errno));
    inotify_ = FileDescriptor(descriptor);
    readWatch_ = loop_.watchReadable(descriptor, [this] { readEvents(); });
    for (std::string& path : paths)
        roots_.push_back({std::move(path)});
    placeRoots(false);
    for (const Root& root : roots_) {
        if (root.watch < 0) log_("watching for " + root.path + " to appear: it is no folder yet");
    }
    scheduleListing();
    return {};
}

bool FolderWatcher::isRootWatch(int watch) const {
    return std::any_of(roots_.begin(), roots_.end(),
                       [&](const Root& root) { return root.watch == watch; });
}

void FolderWatcher::readEvents() {
    alignas(inotify_event) std::array<char, kReadBufferSize> buffer;
    const ssize_t count = ::read(inotify_.get(), buffer.data(), buffer.size());
    if (count <= 0) return;  // EAGAIN or EINTR: the loop asks again when there is more
    takeEvents(std::span<const char>(buffer.data(), size_t(count)));
}

void FolderWatcher::takeEvents(std::span<const char> buffer) {
    for (const InotifyEvent& event : parseInotifyEvents(buffer))
        takeEvent(event);
    if (rootsToPlace_) placeRoots(true);
    scheduleListing();
    deliverReports();
}

void FolderWatcher::takeEvent(const InotifyEvent& event) {
    if (event.mask & IN_Q_OVERFLOW) {
        overflowed();
        return;
    }
    const auto found = watches_.find(event.watch);
    if (found == watches_.end()) return;  // a watch already let go
    if (event.mask & IN_IGNORED) {
        leaveTree(event.watch, true);
        return;
    }
    Watch& watch = found->second;
    const bool leadsToRoot =
        (event.mask & (IN_CREATE | IN_MOVED_TO)) && watch.awaitedNames.contains(event.name);
    if (leadsToRoot || (!watch.awaitedNames.empty() && (event.mask & IN_MOVE_SELF)))
        rootsToPlace_ = true;
    if (!watch.inTree) return;

    const std::string folder = watch.path;
    if (event.mask & IN_MOVE_SELF) {
        // A folder moved out of its place; inside a tree, the folder that held it tells
        // (IN_MOVED_FROM), but a root has to be let go here.
        if (isRootWatch(event.watch)) forgetTreeAt(folder);
        return;
    }
    // The folder's own attributes: the folder that holds it reports them, unless it is a root.
    if (event.name.empty()) {
        if (isRootWatch(event.watch)) report(folder);
        return;
    }
    report(folder);
    if (!(event.mask & IN_ISDIR)) return;
    const std::string child = joined(folder, event.name);
    if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
        pendingListings_.push_back({child, false, true, false});
    } else if (event.mask & IN_MOVED_FROM) {
        forgetTreeAt(child);
    }
    // A removed folder's watch ends with IN_IGNORED on its own watch.
}

void FolderWatcher::overflowed() {
    // Events were lost, the end of a watch or a new folder among them: every root counts as
    // changed, a root that is gone is found out, and every tree is listed again.
    log_(
        "changes in watched folders were lost (the inotify queue overflowed); "
        "listing the folders again");
    for (Root& root : roots_) {
        if (root.watch < 0) continue;
        report(root.path);
        const int watch = ::inotify_add_watch(inotify_.get(), root.path.c_str(), kTreeWatch);
        if (watch != root.watch) leaveTree(root.watch, false);
    }
    if (rootsToPlace_) placeRoots(true);
    for (const Root& root : roots_) {
        if (root.watch >= 0) pendingListings_.push_back({root.path, true, false, true});
    }
}

void FolderWatcher::placeRoots(bool appearing) {
    rootsToPlace_ = false;
    std::unordered_map<int, std::set<std::string>> awaited;
    for (Root& root : roots_) {
        if (root.watch >= 0 || watchRoot(root, appearing) || root.path == "/") continue;
        // Walk up to the nearest folder that exists; the entry below it leads to the root.
        std::string above = root.path;
        std::string name;
        do {
            name = lastComponentOf(above);
            above = parentOf(above);
        } while (above != "/" && !isFolder(above));
        const int watch = ::inotify_add_watch(inotify_.get(), above.c_str(), kGuardWatch);
        if (watch < 0) {
            watchFailed(above, errno, true);
            continue;
        }
        Watch& guard = watches_[watch];
        if (!guard.inTree) guard.path = above;
        awaited[watch].insert(name);
    }
    // Folders that no longer lead to a missing root stop waiting; outside a tree they go.
    for (auto each = watches_.begin(); each != watches_.end();) {
        Watch& watch = each->second;
        if (const auto wanted = awaited.find(each->first); wanted != awaited.end()) {
            watch.awaitedNames = std::move(wanted->second);
        } else {
            watch.awaitedNames.clear();
        }
        if (!watch.inTree && watch.awaitedNames.empty()) {
            ::inotify_rm_watch(inotify_.get(), each->first);
            each = watches_.erase(each);
        } else {
            ++each;
        }
    }
}

bool FolderWatcher::watchRoot(Root& root, bool appearing) {
    // A root may be a symbolic link to a folder: it is followed.
    const int watch = ::inotify_add_watch(inotify_.get(), root.path.c_str(), kTreeWatch);
    if (watch < 0) {
        watchFailed(root.path, errno, true);
        return false;
    }
    const Entered entered = enterTree(watch, root.path);
    root.watch = watch;
    if (appearing) report(root.path);
    // Elsewhere: the same folder is already watched under another path (a root inside
    // another, or a link to one); it is reported under that path.
    if (entered == Entered::fresh) pendingListings_.push_back({root.path, true, appearing, false});
    return true;
}

FolderWatcher::Entered FolderWatcher::enterTree(int watch, const std::string& path) {
    if (const auto found = watches_.find(watch); found != watches_.end() && found->second.inTree)
        return found->second.path == path ? Entered::again : Entered::elsewhere;
    // Another watch at this path belongs to a folder that went while events were lost.
    if (const auto stale = treeWatchOfPath_.find(path);
        stale != treeWatchOfPath_.end() && stale->second != watch)
        leaveTree(stale->second, false);
    Watch& entered = watches_[watch];
    entered.path = path;
    entered.inTree = true;
    entered.listed = false;
    treeWatchOfPath_[path] = watch;
    return Entered::fresh;
}

void FolderWatcher::leaveTree(int watch, bool droppedByKernel) {
    const auto found = watches_.find(watch);
    if (found == watches_.end()) return;
    Watch& leaving = found->second;
    if (leaving.inTree) {
        if (const auto byPath = treeWatchOfPath_.find(leaving.path);
            byPath != treeWatchOfPath_.end() && byPath->second == watch)
            treeWatchOfPath_.erase(byPath);
        leaving.inTree = false;
        leaving.listed = false;
        for (Root& root : roots_) {
            if (root.watch != watch) continue;
            root.watch = -1;
            report(root.path);
            rootsToPlace_ = true;
        }
    }
    if (droppedByKernel) {
        if (!leaving.awaitedNames.empty()) rootsToPlace_ = true;
        watches_.erase(found);
    } else if (leaving.awaitedNames.empty()) {
        ::inotify_rm_watch(inotify_.get(), watch);
        watches_.erase(found);
    }
}

void FolderWatcher::forgetTreeAt(const std::string& path) {
    std::vector<int> leaving;
    for (const auto& [folder, watch] : treeWatchOfPath_) {
        if (isSameOrInside(folder, path)) leaving.push_back(watch);
    }
    for (const int watch : leaving)
        leaveTree(watch, false);
    std::erase_if(pendingListings_, [&](const PendingListing& pending) {
        return isSameOrInside(pending.path, path);
    });
    if (openListing_ && isSameOrInside(openListing_->folder.path, path)) openListing_.reset();
}

void FolderWatcher::scheduleListing() {
    if (!isScanning() || listingTurns_.isActive()) return;
    listingTurns_ =
        loop_.addTimer(std::chrono::duration<double>(0), true, [this] { listingTurn(); });
}

void FolderWatcher::listingTurn() {
    for (int budget = kEntriesPerTurn; budget > 0; --budget) {
        if (!openListing_) {
            if (pendingListings_.empty()) break;
            const PendingListing next = std::move(pendingListings_.front());
            pendingListings_.pop_front();
            startListing(next);
            continue;
        }
        OpenListing& open = *openListing_;
        const std::optional<FolderListing::Entry> entry = open.listing.next();
        if (!entry) {
            openListing_.reset();
            continue;
        }
        if (open.folder.reportContents && !open.reported) {
            report(open.folder.path);
            open.reported = true;
        }
        if (entry->isFolder) {
            pendingListings_.push_back({joined(open.folder.path, entry->name), false,
                                        open.folder.reportContents, open.folder.again});
        }
    }
    if (rootsToPlace_) placeRoots(true);
    if (!isScanning()) listingTurns_.cancel();
    deliverReports();
}

void FolderWatcher::startListing(const PendingListing& folder) {
    // Watched before it is listed, so that nothing created in between goes unseen; a folder
    // inside a tree is never reached through a symbolic link.
    const uint32_t mask = folder.isRoot ? kTreeWatch : kTreeWatch | IN_DONT_FOLLOW;
    const int watch = ::inotify_add_watch(inotify_.get(), folder.path.c_str(), mask);
    if (watch < 0) {
        watchFailed(folder.path, errno, false);
        return;
    }
    const Entered entered = enterTree(watch, folder.path);
    // A folder already in a tree under another path: a loop, or two roots that overlap.
    if (entered == Entered::elsewhere) return;
    Watch& listed = watches_.at(watch);
    if (listed.listed && !folder.again) return;
    listed.listed = true;
    Result<FolderListing> listing = FolderListing::open(folder.path, folder.isRoot);
    if (!listing) return;  // gone already: its end comes as an event
    // A folder first found when listing again after an overflow came while events were lost.
    PendingListing opened = folder;
    opened.reportContents = folder.reportContents || (folder.again && entered == Entered::fresh);
    openListing_.emplace(OpenListing{std::move(opened), std::move(listing).value()});
}

void FolderWatcher::watchFailed(const std::string& path, int error, bool always) {
    if (error == ENOENT || error == ENOTDIR) return;  // gone, or no folder: nothing to watch
    if (error == ENOSPC) {
        if (!toldWatchLimit_) {
            log_("cannot watch " + path +
                 " and further folders: the system's limit of inotify watches is reached "
                 "(raise fs.inotify.max_user_watches)");
        }
        toldWatchLimit_ = true;
        return;
    }
    if (always || !toldWatchFailure_) log_("cannot watch " + path + ": " + std::strerror(error));
    if (!always) toldWatchFailure_ = true;
}

void FolderWatcher::report(const std::string& folder) {
    // Events come in runs from one folder; the run is reported once.
    if (reports_.empty() || reports_.back() != folder) reports_.push_back(folder);
}

void FolderWatcher::deliverReports() {
    const std::vector<std::string> reports = std::exchange(reports_, {});
    const uint64_t generation = generation_;
    for (const std::string& folder : reports) {
        if (generation_ != generation) return;
        changed_(folder);
    }
}

}  // namespace quorvik::platform
