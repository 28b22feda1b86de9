#include "platform/images/pixbuf_image_loader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <glib.h>
#include <libsoup/soup.h>

#include "core/plist/property_list.h"
#include "platform/desktop_entries.h"
#include "platform/glib_handles.h"

namespace quorvik::platform {

namespace fs = std::filesystem;

namespace {

// Failures are not passed on: the interface answers "no picture" for every one, so the
// errors the ErrorSlots collect are dropped.

bool hasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/'))
        path.remove_suffix(1);
    return path;
}

// ---- Decoding ----

// The pixbuf's pixels as unpremultiplied RGBA rows without padding; gdk-pixbuf keeps its
// alpha unpremultiplied too, so only the layout changes.
ImagePointer imageFromPixbuf(GdkPixbuf* decoded, std::string source) {
    if (!decoded) return nullptr;
    // Camera pictures carry their orientation apart from their pixels.
    GObjectPointer<GdkPixbuf> pixbuf(gdk_pixbuf_apply_embedded_orientation(decoded));
    if (!pixbuf) return nullptr;
    GdkPixbuf* picture = pixbuf.get();
    const bool hasAlpha = gdk_pixbuf_get_has_alpha(picture);
    const int channels = gdk_pixbuf_get_n_channels(picture);
    if (gdk_pixbuf_get_colorspace(picture) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(picture) != 8 || channels != (hasAlpha ? 4 : 3)) {
        return nullptr;
    }
    const int width = gdk_pixbuf_get_width(picture);
    const int height = gdk_pixbuf_get_height(picture);
    if (width <= 0 || height <= 0) return nullptr;
    const size_t rowstride = size_t(gdk_pixbuf_get_rowstride(picture));
    const guint8* pixels = gdk_pixbuf_read_pixels(picture);

    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    uint8_t* out = rgba.data();
    for (int y = 0; y < height; ++y) {
        const guint8* in = pixels + size_t(y) * rowstride;
        for (int x = 0; x < width; ++x, in += channels, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = hasAlpha ? in[3] : 255;
        }
    }
    return std::make_shared<Image>(width, height, std::move(rgba), std::move(source));
}

ImagePointer pictureFromFile(const std::string& path) {
    // Only regular files: reading a FIFO or a device could block or never end.
    std::error_code error;
    if (path.empty() || hasNul(path) || !fs::is_regular_file(path, error)) return nullptr;
    ErrorSlot failure;
    GObjectPointer<GdkPixbuf> decoded(gdk_pixbuf_new_from_file(path.c_str(), failure.out()));
    return imageFromPixbuf(decoded.get(), path);
}

ImagePointer pictureFromBytes(const std::string& bytes, std::string source) {
    if (bytes.empty()) return nullptr;
    GObjectPointer<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    ErrorSlot failure;
    // A failed write closes the loader itself; closing it again would be an error.
    if (!gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
                                 bytes.size(), failure.out())) {
        return nullptr;
    }
    if (!gdk_pixbuf_loader_close(loader.get(), failure.out())) return nullptr;
    return imageFromPixbuf(gdk_pixbuf_loader_get_pixbuf(loader.get()), std::move(source));
}

// ---- Fetching ----

// The body of a 2xx answer to a GET, read in chunks so that the byte limit holds even when
// the server sends no length or a false one.
std::optional<std::string> fetch(const std::string& url, const DownloadLimits& limits) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limits.timeout;
    // libsoup's time-out bounds each step (connecting, waiting for the answer, each read);
    // the deadline bounds their sum.
    const auto seconds = guint(std::max<std::chrono::seconds::rep>(1, limits.timeout.count()));
    GObjectPointer<SoupSession> session(
        soup_session_new_with_options("timeout", seconds, "idle-timeout", seconds, nullptr));
    // libsoup asserts that a URL has a host, so URLs without one are refused here.
    ErrorSlot failure;
    const UriPointer uri(g_uri_parse(url.c_str(), GUriFlags(SOUP_HTTP_URI_FLAGS), failure.out()));
    const char* host = uri ? g_uri_get_host(uri.get()) : nullptr;
    if (!host || !*host) return std::nullopt;
    GObjectPointer<SoupMessage> message(soup_message_new_from_uri(SOUP_METHOD_GET, uri.get()));
    if (!message) return std::nullopt;

    GObjectPointer<GInputStream> body(
        soup_session_send(session.get(), message.get(), nullptr, failure.out()));
    if (!body) return std::nullopt;
    if (!SOUP_STATUS_IS_SUCCESSFUL(soup_message_get_status(message.get()))) return std::nullopt;
    SoupMessageHeaders* headers = soup_message_get_response_headers(message.get());
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH &&
        soup_message_headers_get_content_length(headers) > goffset(limits.maxBytes)) {
        return std::nullopt;
    }

    std::string bytes;
    std::array<char, 64 * 1024> chunk;
    for (;;) {
        const gssize read =
            g_input_stream_read(body.get(), chunk.data(), chunk.size(), nullptr, failure.out());
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        if (bytes.size() + size_t(read) > limits.maxBytes) return std::nullopt;
        bytes.append(chunk.data(), size_t(read));
        if (Clock::now() > deadline) return std::nullopt;
    }
    return bytes;
}

// ---- Where applications and icons live ----

// The desktop entries under an applications folder and its subfolders, ordered by id.
std::vector<DesktopEntryFile> desktopEntriesIn(const fs::path& folder) {
    std::vector<DesktopEntryFile> entries = desktopEntryFilesIn(folder);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    return entries;
}

bool desktopEntryMatches(const DesktopEntryFile& entry, const std::string& name) {
    const std::string_view id = entry.id;
    if (name == id || name == id.substr(0, id.size() - std::string_view(".desktop").size()) ||
        name == entry.path.stem().string()) {
        return true;
    }
    const KeyFilePointer file = readDesktopEntry(entry.path);
    if (!file || desktopEntryText(file.get(), "Type", false) != "Application") return false;
    return name == desktopEntryText(file.get(), "Name", false) ||
           name == desktopEntryText(file.get(), "Name", true) ||
           name == desktopEntryProgram(file.get());
}

// The file of a theme icon, largest first: the themes' scalable and fixed-size folders in
// each data folder, then /usr/share/pixmaps. Names are bare; an extension some entries add
// anyway is dropped.
ImagePointer themeIcon(std::string name) {
    for (std::string_view extension : {".png", ".svg", ".xpm"}) {
        if (name.ends_with(extension)) name.resize(name.size() - extension.size());
    }
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return nullptr;
    }
    static constexpr std::array kThemes{"hicolor", "Adwaita"};
    static constexpr std::array kSizes{"scalable", "512x512", "256x256", "192x192", "128x128",
                                       "96x96",    "72x72",   "64x64",   "48x48",   "36x36",
                                       "32x32",    "24x24",   "22x22",   "16x16"};
    static constexpr std::array kContexts{"apps", "mimetypes", "places", "devices", "legacy"};
    for (const fs::path& data : xdgDataFolders()) {
        for (const char* theme : kThemes) {
            const fs::path themeFolder = data / "icons" / theme;
            std::error_code error;
            if (!fs::is_directory(themeFolder, error)) continue;
            for (const std::string_view size : kSizes) {
                const bool scalable = size == "scalable";
                for (const char* context : kContexts) {
                    const fs::path folder = themeFolder / size / context;
                    if (auto image = pictureFromFile(folder / (name + ".svg"))) return image;
                    if (scalable) continue;
                    if (auto image = pictureFromFile(folder / (name + ".png"))) return image;
                }
            }
        }
    }
    for (const char* extension : {".png", ".svg", ".xpm"}) {
        if (auto image = pictureFromFile("/usr/share/pixmaps/" + name + extension)) return image;
    }
    return nullptr;
}

// What stands for an application whose own icon cannot be found.
ImagePointer genericApplicationIcon() {
    return themeIcon("application-x-executable");
}

ImagePointer desktopEntryIcon(const fs::path& path) {
    const KeyFilePointer file = readDesktopEntry(path);
    if (!file) return nullptr;
    const std::string icon = desktopEntryText(file.get(), "Icon", true);
    if (icon.empty()) return nullptr;
    if (fs::path(icon).is_absolute()) return pictureFromFile(icon);
    return themeIcon(icon);
}

// At most the first maxBytes bytes of a file; empty when it cannot be read.
std::string readHead(const fs::path& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string bytes(maxBytes, '\0');
    in.read(bytes.data(), std::streamsize(maxBytes));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// A bundle's icon: the CFBundleIconFile its Info.plist names (with or without extension)
// in Contents/Resources, else Contents/Resources/AppIcon.png.
ImagePointer bundleIcon(const fs::path& bundle) {
    const fs::path resources = bundle / "Contents" / "Resources";
    std::error_code error;
    const fs::path infoPath = bundle / "Contents" / "Info.plist";
    if (fs::is_regular_file(infoPath, error)) {
        // Info.plist files are a few kilobytes; a larger one is not read at all.
        constexpr size_t kMaxInfoBytes = 1024 * 1024;
        const std::string bytes = readHead(infoPath, kMaxInfoBytes + 1);
        Result<plist::Value> info = bytes.size() <= kMaxInfoBytes
                                        ? plist::readPropertyList(bytes)
                                        : Result<plist::Value>(Error{"Info.plist is too large"});
        const plist::Dictionary* entries = info ? info->asDictionary() : nullptr;
        const plist::Value* iconFile = entries ? entries->find("CFBundleIconFile") : nullptr;
        const std::string* named = iconFile ? iconFile->asString() : nullptr;
        if (named && !named->empty() && named->find('/') == std::string::npos) {
            for (const char* extension : {"", ".png", ".svg", ".icns"}) {
                if (auto image = pictureFromFile(resources / (*named + extension))) return image;
            }
        }
    }
    return pictureFromFile(resources / "AppIcon.png");
}

// The icon of a file's content type, guessed from its name and first bytes (never read
// from anything but a regular file, which cannot block).
ImagePointer contentTypeIcon(const std::string& path, const fs::file_status& status) {
    std::string type = "inode/directory";
    if (!fs::is_directory(status)) {
        const std::string head = fs::is_regular_file(status) ? readHead(path, 4096) : "";
        gboolean uncertain = false;
        const TextPointer guessed(g_content_type_guess(
            path.c_str(), reinterpret_cast<const guchar*>(head.data()), head.size(), &uncertain));
        if (!guessed) return nullptr;
        type = guessed.get();
    }
    std::vector<std::string> names;
    const GObjectPointer<GIcon> icon(g_content_type_get_icon(type.c_str()));
    if (icon && G_IS_THEMED_ICON(icon.get())) {
        for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(icon.get()));
             name && *name; ++name) {
            names.emplace_back(*name);
        }
    }
    const TextPointer generic(g_content_type_get_generic_icon_name(type.c_str()));
    if (generic) names.emplace_back(generic.get());
    for (const std::string& name : names) {
        if (auto image = themeIcon(name)) return image;
    }
    return nullptr;
}

}  // namespace

ImagePointer PixbufImageLoader::loadFile(const std::string& path) {
    return pictureFromFile(path);
}

ImagePointer PixbufImageLoader::loadURL(const std::string& url) {
    if (hasNul(url)) return nullptr;
    const TextPointer scheme(g_uri_parse_scheme(url.c_str()));
    if (!scheme) return nullptr;
    if (g_ascii_strcasecmp(scheme.get(), "file") == 0) {
        ErrorSlot failure;
        gchar* hostName = nullptr;
        const TextPointer path(g_filename_from_uri(url.c_str(), &hostName, failure.out()));
        const TextPointer host(hostName);
        // A file on another machine is not reachable by its path here.
        if (host && *host && g_ascii_strcasecmp(host.get(), "localhost") != 0) return nullptr;
        return path ? pictureFromFile(path.get()) : nullptr;
    }
    if (g_ascii_strcasecmp(scheme.get(), "http") == 0 ||
        g_ascii_strcasecmp(scheme.get(), "https") == 0) {
        const std::optional<std::string> bytes = fetch(url, limits_);
        return bytes ? pictureFromBytes(*bytes, url) : nullptr;
    }
    return nullptr;
}

std::optional<std::string> PixbufImageLoader::applicationPath(const std::string& name) {
    if (name.empty() || hasNul(name)) return std::nullopt;
    if (fs::path(name).is_absolute()) {
        const std::string_view trimmed = withoutTrailingSlashes(name);
        std::error_code error;
        if (trimmed.ends_with(".desktop") && fs::is_regular_file(name, error)) return name;
        if (trimmed.ends_with(".app") && fs::is_directory(name, error)) return name;
    }
    // An entry of an earlier folder hides the entries with its id in later folders.
    std::set<std::string, std::less<>> seenIds;
    for (const fs::path& data : xdgDataFolders()) {
        for (const DesktopEntryFile& entry : desktopEntriesIn(data / "applications")) {
            if (!seenIds.insert(entry.id).second) continue;
            if (desktopEntryMatches(entry, name)) return entry.path.string();
        }
    }
    return std::nullopt;
}

ImagePointer PixbufImageLoader::iconForFile(const std::string& path) {
    if (path.empty() || hasNul(path)) return nullptr;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) return nullptr;
    const std::string_view trimmed = withoutTrailingSlashes(path);
    if (fs::is_regular_file(status) && trimmed.ends_with(".desktop")) {
        if (auto icon = desktopEntryIcon(path)) return icon;
        return genericApplicationIcon();
    }
    if (fs::is_directory(status) && trimmed.ends_with(".app")) {
        if (auto icon = bundleIcon(path)) return icon;
        return genericApplicationIcon();
    }
    return contentTypeIcon(path, status);
}

}  // namespace quorvik::platform
