#include "platform/gio_file_manager.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include "platform/desktop_entries.h"
#include "platform/glib_handles.h"

namespace quorvik::platform {

namespace {

// Past this many copies of one file a duplicate is given up rather than searched for on.
constexpr int kMaxCopyNumber = 10000;

constexpr const char* kCustomIconAttribute = "metadata::custom-icon";

// ---- Copy names ----

std::string ordinal(int number) {
    const int lastTwo = number % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (number % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(number) + suffix;
}

std::string copyMark(int copyNumber) {
    if (copyNumber <= 1) return " (copy)";
    if (copyNumber == 2) return " (another copy)";
    return " (" + ordinal(copyNumber) + " copy)";
}

// Where a file name's extension starts (its dot), or the name's end when it has none. A
// compressed tar archive keeps ".tar" with its extension.
size_t extensionStart(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return name.size();
    const std::string_view stem = name.substr(0, dot);
    if (stem.size() > 4 && stem.ends_with(".tar")) return dot - 4;
    return dot;
}

// The stem without the mark an earlier copy left at its end.
std::string_view withoutCopyMark(std::string_view stem) {
    for (const std::string_view mark : {" (copy)", " (another copy)"}) {
        if (stem.ends_with(mark)) return stem.substr(0, stem.size() - mark.size());
    }
    constexpr std::string_view kTail = " copy)";
    if (!stem.ends_with(kTail)) return stem;
    const size_t open = stem.rfind(" (");
    if (open == std::string_view::npos) return stem;
    const std::string_view number = stem.substr(open + 2, stem.size() - kTail.size() - open - 2);
    if (number.size() < 3) return stem;
    const std::string_view digits = number.substr(0, number.size() - 2);
    const std::string_view suffix = number.substr(number.size() - 2);
    const bool allDigits =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool ordinalSuffix = suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th";
    return allDigits && ordinalSuffix ? stem.substr(0, open) : stem;
}

// ---- Copying ----

// Copies a file, link or folder tree to a target that must not exist yet. Only the target
// itself being there reports G_IO_ERROR_EXISTS, so that the caller can try another name.
bool copyTree(GFile* source, GFile* target, GFileType type, GCancellable* cancellable,
              GError** error) {
    constexpr auto kFlags =
        GFileCopyFlags(G_FILE_COPY_NOFOLLOW_SYMLINKS | G_FILE_COPY_ALL_METADATA);
    if (type != G_FILE_TYPE_DIRECTORY) {
        return g_file_copy(source, target, kFlags, cancellable, nullptr, nullptr, error);
    }
    if (!g_file_make_directory(target, cancellable, error)) return false;
    GObjectPointer<GFileEnumerator> children(g_file_enumerate_children(
        source, G_FILE_ATTRIBUTE_STANDARD_NAME "," G_FILE_ATTRIBUTE_STANDARD_TYPE,
        G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, cancellable, error));
    if (!children) return false;
    for (;;) {
        GFileInfo* info = nullptr;
        GFile* child = nullptr;
        ErrorSlot inner;
        if (!g_file_enumerator_iterate(children.get(), &info, &child, cancellable, inner.out())) {
            // Inside the new folder nothing is "already there" for the caller to step past.
            g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, inner.message().c_str());
            return false;
        }
        if (!info) break;
        GObjectPointer<GFile> childTarget(g_file_get_child(target, g_file_info_get_name(info)));
        if (!copyTree(child, childTarget.get(), g_file_info_get_file_type(info), cancellable,
                      inner.out())) {
            g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, inner.message().c_str());
            return false;
        }
    }
    // The folder's own mode and times, once its contents are in place.
    g_file_copy_attributes(source, target, kFlags, cancellable, nullptr);
    return true;
}

void duplicateOne(const std::string& path, GCancellable* cancellable) {
    GObjectPointer<GFile> source(g_file_new_for_path(path.c_str()));
    const GFileType type =
        g_file_query_file_type(source.get(), G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, cancellable);
    if (type == G_FILE_TYPE_UNKNOWN) return;  // nothing there
    GObjectPointer<GFile> folder(g_file_get_parent(source.get()));
    if (!folder) return;  // the root has no folder to hold its copy
    const TextPointer name(g_file_get_basename(source.get()));
    for (int copyNumber = 1; copyNumber <= kMaxCopyNumber; ++copyNumber) {
        const std::string copy =
            duplicateName(name.get(), type == G_FILE_TYPE_DIRECTORY, copyNumber);
        GObjectPointer<GFile> target(g_file_get_child(folder.get(), copy.c_str()));
        ErrorSlot error;
        if (copyTree(source.get(), target.get(), type, cancellable, error.out())) return;
        if (!error.matches(G_IO_ERROR, G_IO_ERROR_EXISTS)) return;
    }
}

void trashOne(const std::string& path, GCancellable* cancellable) {
    GObjectPointer<GFile> file(g_file_new_for_path(path.c_str()));
    g_file_trash(file.get(), cancellable, nullptr);
}

// ---- Custom icons ----

struct AttributeInfoListUnref {
    void operator()(GFileAttributeInfoList* list) const { g_file_attribute_info_list_unref(list); }
};

// Whether the file exists and its file system keeps "metadata::" attributes for it (GIO
// does through GVfs; without it no local file has them).
bool keepsMetadata(GFile* file) {
    if (!g_file_query_exists(file, nullptr)) return false;
    std::unique_ptr<GFileAttributeInfoList, AttributeInfoListUnref> namespaces(
        g_file_query_writable_namespaces(file, nullptr, nullptr));
    if (!namespaces) return false;
    for (int i = 0; i < namespaces->n_infos; ++i) {
        if (std::string_view(namespaces->infos[i].name) == "metadata") return true;
    }
    return false;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           g_ascii_strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

std::string uriOf(GFile* file) {
    const TextPointer uri(g_file_get_uri(file));
    return uri ? uri.get() : "";
}

// Writes the picture as a PNG file under the user's data folder, one per source URL;
// its URI, or none when it cannot be written.
std::optional<std::string> keepFetchedPicture(const Image& picture, const std::string& url) {
    const std::filesystem::path folder = xdgDataFolders().front() / "quorvik" / "custom-icons";
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return std::nullopt;
    const TextPointer digest(g_compute_checksum_for_string(G_CHECKSUM_SHA256, url.c_str(), -1));
    const std::filesystem::path path = folder / (std::string(digest.get()) + ".png");

    GObjectPointer<GdkPixbuf> pixbuf(gdk_pixbuf_new_from_data(
        picture.rgba().data(), GDK_COLORSPACE_RGB, TRUE, 8, picture.pixelWidth(),
        picture.pixelHeight(), picture.pixelWidth() * 4, nullptr, nullptr));
    if (!pixbuf) return std::nullopt;
    gchar* buffer = nullptr;
    gsize size = 0;
    if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", nullptr, nullptr)) {
        return std::nullopt;
    }
    const TextPointer png(buffer);
    GObjectPointer<GFile> file(g_file_new_for_path(path.c_str()));
    if (!g_file_replace_contents(file.get(), png.get(), size, nullptr, FALSE, G_FILE_CREATE_PRIVATE,
                                 nullptr, nullptr, nullptr)) {
        return std::nullopt;
    }
    return uriOf(file.get());
}

}  // namespace

std::string duplicateName(std::string_view name, bool isFolder, int copyNumber) {
    const size_t split = isFolder ? name.size() : extensionStart(name);
    const std::string_view stem = withoutCopyMark(name.substr(0, split));
    return std::string(stem) + copyMark(copyNumber) + std::string(name.substr(split));
}

// ---- Requests on a worker thread ----

// One call's paths.
struct GioFileManager::Request {
    RequestKind kind;
    std::vector<std::string> paths;
};

GioFileManager::GioFileManager(ImageLoader& images)
    : images_(images),
      cancellable_(g_cancellable_new()),
      // One thread: requests run one after the other, in the order they were made, so two
      // duplicates of one file never race for the same name.
      pool_(g_thread_pool_new_full(
          [](gpointer request, gpointer manager) {
              static_cast<GioFileManager*>(manager)->run(
                  std::unique_ptr<Request>(static_cast<Request*>(request)));
          },
          this, [](gpointer request) { delete static_cast<Request*>(request); }, 1, FALSE,
          nullptr)) {}

GioFileManager::~GioFileManager() {
    // The request under way stops at its next file (or within its copy); those waiting are
    // dropped. The thread is done with the manager before it goes.
    g_cancellable_cancel(cancellable_);
    g_thread_pool_free(pool_, TRUE, TRUE);
    g_object_unref(cancellable_);
}

void GioFileManager::moveToTrash(std::vector<std::string> paths) {
    push(RequestKind::trash, std::move(paths));
}

void GioFileManager::duplicate(std::vector<std::string> paths) {
    push(RequestKind::duplicate, std::move(paths));
}

void GioFileManager::push(RequestKind kind, std::vector<std::string> paths) {
    {
        const std::lock_guard lock(mutex_);
        ++pending_;
    }
    g_thread_pool_push(pool_, new Request{kind, std::move(paths)}, nullptr);
}

void GioFileManager::run(std::unique_ptr<Request> request) {
    for (const std::string& path : request->paths) {
        if (g_cancellable_is_cancelled(cancellable_)) break;
        if (request->kind == RequestKind::trash) {
            trashOne(path, cancellable_);
        } else {
            duplicateOne(path, cancellable_);
        }
    }
    {
        const std::lock_guard lock(mutex_);
        --pending_;
    }
    ended_.notify_all();
}

bool GioFileManager::waitForRequests(std::chrono::milliseconds deadline) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, deadline, [&] { return pending_ == 0; });
}

bool GioFileManager::setCustomIcon(const std::string& path, const std::string& picture) {
    GObjectPointer<GFile> file(g_file_new_for_path(path.c_str()));
    if (!keepsMetadata(file.get())) return false;

    std::optional<std::string> iconURI;
    if (startsWithIgnoringCase(picture, "http:") || startsWithIgnoringCase(picture, "https:")) {
        if (const ImagePointer loaded = images_.loadURL(picture))
            iconURI = keepFetchedPicture(*loaded, picture);
    } else if (startsWithIgnoringCase(picture, "file:")) {
        if (images_.loadURL(picture)) {
            GObjectPointer<GFile> source(g_file_new_for_uri(picture.c_str()));
            iconURI = uriOf(source.get());
        }
    } else if (images_.loadFile(picture)) {
        GObjectPointer<GFile> source(g_file_new_for_path(picture.c_str()));
        iconURI = uriOf(source.get());
    }
    if (!iconURI || iconURI->empty()) return false;
    return g_file_set_attribute_string(file.get(), kCustomIconAttribute, iconURI->c_str(),
                                       G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
}

}  // namespace quorvik::platform
