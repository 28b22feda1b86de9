// The file manager's work done with GIO, as the desktop's own file manager does it: files go
// to the freedesktop.org trash, duplicates get the names the file manager gives copies,
// and custom icons are kept as the file's "metadata::custom-icon" where GIO keeps metadata
// (through GVfs). Trashing and duplicating run on a worker thread of the manager's own, so
// a large folder never holds up the main loop. It needs no display, so both backends use it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/file_manager.h"
#include "platform/image.h"

typedef struct _GCancellable GCancellable;
typedef struct _GThreadPool GThreadPool;

namespace quorvik::platform {

// The name of the `copyNumber`-th copy (from 1) of the file or folder named `name`, in the
// file manager's words: "a (copy).txt", "a (another copy).txt", "a (3rd copy).txt",
// "a (4th copy).txt", "a (21st copy).txt"... A mark of an earlier copy is replaced, so a
// copy of "a (copy).txt" is named from "a.txt" again. The mark goes before the extension
// of a file (before ".tar.gz" as a whole); a folder, and a name that only starts with a
// dot, have none.
std::string duplicateName(std::string_view name, bool isFolder, int copyNumber);

class GioFileManager final : public FileManager {
  public:
    // Pictures for custom icons are loaded with `images`, which must outlive the manager.
    explicit GioFileManager(ImageLoader& images);
    // Cancels the request under way and drops those waiting; returns once the worker is
    // done with the manager.
    ~GioFileManager() override;
    GioFileManager(const GioFileManager&) = delete;
    GioFileManager& operator=(const GioFileManager&) = delete;

    void moveToTrash(std::vector<std::string> paths) override;
    void duplicate(std::vector<std::string> paths) override;
    // A local picture is named by its own URI. One fetched over http(s) is kept as a PNG
    // under $XDG_DATA_HOME/quorvik/custom-icons (the file manager shows only local icons),
    // one file per URL.
    bool setCustomIcon(const std::string& path, const std::string& picture) override;

    // Waits until every request made so far has ended, or until the deadline passes;
    // whether they all ended.
    bool waitForRequests(std::chrono::milliseconds deadline);

  private:
    enum class RequestKind { trash, duplicate };
    struct Request;
    void push(RequestKind kind, std::vector<std::string> paths);
    // On the worker thread.
    void run(std::unique_ptr<Request> request);

    ImageLoader& images_;
    GCancellable* cancellable_;  // owned; cancelled when the manager goes
    GThreadPool* pool_;          // owned; its one thread runs the requests
    std::mutex mutex_;
    std::condition_variable ended_;
    int pending_ = 0;  // requests made and not yet ended
};

}  // namespace quorvik::platform
