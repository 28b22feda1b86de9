// Pictures in the forms the tray hosts and their menus take: the status icon as ARGB
// pixmaps at several sizes, the title drawn as a picture for hosts that show icons only,
// and a menu item's picture as PNG bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace quorvik::platform::desktop {

// One size of an icon: four bytes per pixel in the order alpha, red, green, blue (ARGB32 in
// network byte order), not premultiplied, rows from the top.
struct ArgbPixmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> argb;
    bool operator==(const ArgbPixmap&) const = default;
};

// The longest sides, in pixels, at which a status icon is sent: each of the sizes panels
// ask for (16, 22, 24, 32, 48) that needs no enlarging, then the picture's own size. The
// display size, when smaller than the pixels, takes the place of the picture's size, and
// nothing is sent larger than 256 pixels. Ascending; none for a picture without pixels.
std::vector<int> statusIconSizes(int pixelExtent, double displayExtent);

// The picture at each of those sizes, in proportion. None when the picture has no pixels
// or its pixel data does not match its size.
std::vector<ArgbPixmap> statusIconPixmaps(const Image& image);

// The text drawn white with a dark outline, 22 pixels high and as wide as it needs (at
// most 200, ellipsized beyond). None for empty text.
std::optional<ArgbPixmap> renderTitlePixmap(std::string_view text);

// The picture scaled to its display size (each side at most 512 pixels) and encoded as PNG.
// Empty when it has no valid pixels or cannot be encoded.
std::vector<uint8_t> pngAtDisplaySize(const Image& image);

}  // namespace quorvik::platform::desktop
