// Folder events: the script names folders with "fseventfolderlist" and hears of changes in
// them (and in every folder inside them) through the handler "dofsevent", whose one argument
// is the list of folders that changed, each once. Changes are gathered for a second from the
// first one, so a burst of changes makes one run rather than one per file.
#pragma once

#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/log/system_log.h"
#include "core/runner/handler_call.h"
#include "core/value/script_value.h"
#include "platform/folder_watcher.h"
#include "platform/main_loop.h"

namespace quorvik::triggers {

class FolderEvents {
  public:
    // How long changes are gathered into one run, from the first change of the run.
    static constexpr std::chrono::duration<double> kLatency = std::chrono::seconds(1);

    FolderEvents(platform::MainLoop& loop, core::RunHandler run, core::SystemLog log);

    // Replaces the folders watched with the texts of the list ("~" stands for the home
    // folder; other items are left out); an empty list stops watching. Changes gathered from
    // the folders before are dropped; the same folders again change nothing. A folder that
    // does not exist yet is watched from when it appears.
    void setFolders(const ScriptList& folders);

    // The folders as watched: "~" expanded, without a trailing "/".
    std::vector<std::string> folders() const { return watcher_.roots(); }
    // The folders' trees are still being listed; changes deep in them may go unseen until
    // then.
    bool isScanning() const { return watcher_.isScanning(); }

  private:
    void folderChanged(const std::string& folder);
    // The gathered folders to "dofsevent", in the order they first changed.
    void runBatch();

    platform::MainLoop& loop_;
    core::RunHandler run_;
    core::SystemLog log_;
    std::vector<std::string> changed_;
    std::unordered_set<std::string> changedSet_;
    platform::Timer batchTimer_;
    // Last, so that it goes first: no change arrives while the rest is torn down.
    platform::FolderWatcher watcher_;
};

}  // namespace quorvik::triggers
