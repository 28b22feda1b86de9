#include "triggers/folder_events.h"

#include "core/file/user_folders.h"

namespace quorvik::triggers {

FolderEvents::FolderEvents(platform::MainLoop& loop, core::RunHandler run, core::SystemLog log)
    : loop_(loop),
      run_(std::move(run)),
      log_(std::move(log)),
      watcher_(
          loop_, [this](const std::string& folder) { folderChanged(folder); }, log_) {}

void FolderEvents::setFolders(const ScriptList& folders) {
    std::vector<std::string> paths;
    for (const ScriptValue& item : folders) {
        if (const std::string* text = item.text(); text && !text->empty())
            paths.push_back(file::expandTildeInPath(*text));
    }
    const std::vector<std::string> before = watcher_.roots();
    if (Result<void> watching = watcher_.watch(paths); !watching) log_(watching.error().message);
    // Changes gathered from folders no longer watched are dropped; the same folders again
    // keep them.
    if (watcher_.roots() != before) {
        batchTimer_.cancel();
        changed_.clear();
        changedSet_.clear();
    }
}

void FolderEvents::folderChanged(const std::string& folder) {
    if (!changedSet_.insert(folder).second) return;
    changed_.push_back(folder);
    if (!batchTimer_.isActive())
        batchTimer_ = loop_.addTimer(kLatency, false, [this] { runBatch(); });
}

void FolderEvents::runBatch() {
    ScriptList paths;
    for (std::string& folder : std::exchange(changed_, {}))
        paths.push_back(ScriptValue::ofText(std::move(folder)));
    changedSet_.clear();
    // The handler may set the folders again; what changes from here on makes the next run.
    run_("dofsevent", {ScriptValue::ofList(std::move(paths))});
}

}  // namespace quorvik::triggers
