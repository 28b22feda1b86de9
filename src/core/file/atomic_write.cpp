#include "core/file/atomic_write.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/file_descriptor.h"

namespace quorvik::file {

namespace {

std::string reason(std::string_view what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

  private:
    std::string path_;
    bool kept_ = false;
};

bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(size_t(written));
    }
    return true;
}

}  // namespace

Result<void> writeAtomically(const std::string& path, std::string_view contents) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!file.valid()) return fail(reason("cannot create a temporary file beside", path));
    TemporaryFile temporary(pattern);

    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
    if (::fchmod(file.get(), mode) != 0)
        return fail(reason("cannot set the permissions of", pattern));
    if (!writeAll(file.get(), contents)) return fail(reason("cannot write", pattern));
    if (::fsync(file.get()) != 0) return fail(reason("cannot flush", pattern));
    if (::close(file.get()) != 0) {
        file.reset();
        return fail(reason("cannot close", pattern));
    }
    (void)file.release();
    if (::rename(temporary.path().c_str(), path.c_str()) != 0)
        return fail(reason("cannot replace", path));
    temporary.keep();
    // The rename is durable once the folder is flushed; a failure here loses nothing.
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) ::fsync(directory.get());
    return {};
}

}  // namespace quorvik::file
