// A picture as the program holds it: its pixels, and the size in points at which it is
// shown, which the program sets apart from the pixels (a 64 x 64 icon shown at 16 x 16).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvik::platform {

class Image {
  public:
    // Pixels in rows from the top, four bytes each: red, green, blue, alpha (not
    // premultiplied). The display size starts at the pixel size.
    Image(int pixelWidth, int pixelHeight, std::vector<uint8_t> rgba, std::string source)
        : pixelWidth_(pixelWidth),
          pixelHeight_(pixelHeight),
          width_(pixelWidth),
          height_(pixelHeight),
          rgba_(std::move(rgba)),
          source_(std::move(source)) {}

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }
    // Where it came from: a path, a URL, or "icon" and an application's name.
    const std::string& source() const { return source_; }

    double width() const { return width_; }
    double height() const { return height_; }
    void setSize(double width, double height) {
        width_ = width;
        height_ = height;
    }

  private:
    int pixelWidth_;
    int pixelHeight_;
    double width_;
    double height_;
    std::vector<uint8_t> rgba_;
    std::string source_;
};

using ImagePointer = std::shared_ptr<Image>;

// Loading pictures and finding applications' icons.
class ImageLoader {
  public:
    virtual ~ImageLoader() = default;

    // A picture from a file (PNG, JPEG, GIF, TIFF, SVG, ICO...); none when the file cannot
    // be read or is no picture.
    virtual ImagePointer loadFile(const std::string& path) = 0;
    // A picture from a URL: http and https (fetched with a time-out) and file; none when it
    // cannot be fetched or is no picture.
    virtual ImagePointer loadURL(const std::string& url) = 0;
    // The installed application of that name (its desktop entry's Name, its file name, or
    // its executable): the path of its desktop entry; none when there is none.
    virtual std::optional<std::string> applicationPath(const std::string& name) = 0;
    // The icon of a file: for a desktop entry its application's icon from the icon theme,
    // for another file the icon of its type; none when none is found.
    virtual ImagePointer iconForFile(const std::string& path) = 0;
};

}  // namespace quorvik::platform
