// Pictures decoded by gdk-pixbuf, from files or from bytes fetched over http(s) with
// libsoup, and applications' icons found through their desktop entries and the icon theme
// folders. It needs no display, so the headless and the desktop backend share it.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/image.h"

namespace quorvik::platform {

// How much a picture fetched over http(s) may cost.
struct DownloadLimits {
    // The whole fetch, from connecting to the last byte; a stalled connection is given up
    // after this long without progress as well.
    std::chrono::seconds timeout{10};
    // Bodies longer than this are refused, whatever their Content-Length claims.
    size_t maxBytes = 20 * 1024 * 1024;
};

class PixbufImageLoader final : public ImageLoader {
  public:
    explicit PixbufImageLoader(DownloadLimits limits = DownloadLimits{}) : limits_(limits) {}

    // Any format a gdk-pixbuf loader reads (SVG needs the librsvg loader at run time). The
    // picture's source is the path.
    ImagePointer loadFile(const std::string& path) override;
    // "file:" URLs are read as files; "http:" and "https:" are fetched synchronously
    // within the limits, and only a 2xx answer counts. Other schemes give none.
    ImagePointer loadURL(const std::string& url) override;
    // The desktop entry whose desktop id, file name without ".desktop", Name (plain or in
    // the current language) or executable's file name equals the name, searched in
    // $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS/applications; the first match
    // wins. Hidden entries count too: their icon is still wanted. An absolute path to an
    // existing .desktop file or to a folder ending in ".app" is returned as it is.
    std::optional<std::string> applicationPath(const std::string& name) override;
    // A desktop entry: its Icon (a path, or a name looked up in the hicolor and Adwaita
    // theme folders of each data folder, largest size first, then /usr/share/pixmaps). A
    // ".app" folder: the CFBundleIconFile of its Info.plist, else
    // Contents/Resources/AppIcon.png. Either without a usable icon of its own: the generic
    // application icon. Any other existing file or folder: the icon of its content type.
    ImagePointer iconForFile(const std::string& path) override;

  private:
    DownloadLimits limits_;
};

}  // namespace quorvik::platform
