#include "platform/desktop/status_item_images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {

namespace {

constexpr std::array<int, 5> kPanelIconSizes{16, 22, 24, 32, 48};
constexpr int kLargestStatusIcon = 256;
constexpr int kLargestMenuIcon = 512;
// Larger pictures are refused rather than scaled: no source of the program makes them.
constexpr int kLargestSourceSide = 16384;

constexpr int kTitleHeight = 22;
constexpr int kTitleMaxWidth = 200;
constexpr int kTitlePadding = 2;
constexpr double kTitleFontPixels = 14;
constexpr double kTitleOutlineWidth = 3;  // half of it lies outside the glyphs

bool hasValidPixels(const Image& image) {
    const int width = image.pixelWidth(), height = image.pixelHeight();
    if (width <= 0 || height <= 0 || width > kLargestSourceSide || height > kLargestSourceSide)
        return false;
    return image.rgba().size() == size_t(width) * size_t(height) * 4;
}

// A copy of the picture's pixels that gdk-pixbuf can scale.
GObjectPointer<GdkPixbuf> pixbufOf(const Image& image) {
    const int width = image.pixelWidth(), height = image.pixelHeight();
    GObjectPointer<GdkPixbuf> pixbuf{gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height)};
    if (!pixbuf) return nullptr;
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    const uint8_t* source = image.rgba().data();
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels + size_t(row) * size_t(stride), source + size_t(row) * width * 4,
                    size_t(width) * 4);
    return pixbuf;
}

GObjectPointer<GdkPixbuf> scaled(GdkPixbuf* pixbuf, int width, int height) {
    if (gdk_pixbuf_get_width(pixbuf) == width && gdk_pixbuf_get_height(pixbuf) == height)
        return GObjectPointer<GdkPixbuf>{GDK_PIXBUF(g_object_ref(pixbuf))};
    // Bilinear in gdk-pixbuf integrates over the covered area when reducing, and it weighs
    // colours by their alpha, so transparent edges do not darken.
    return GObjectPointer<GdkPixbuf>{
        gdk_pixbuf_scale_simple(pixbuf, width, height, GDK_INTERP_BILINEAR)};
}

ArgbPixmap argbOf(GdkPixbuf* pixbuf) {
    ArgbPixmap pixmap;
    pixmap.width = gdk_pixbuf_get_width(pixbuf);
    pixmap.height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    pixmap.argb.reserve(size_t(pixmap.width) * size_t(pixmap.height) * 4);
    for (int row = 0; row < pixmap.height; ++row) {
        const guchar* pixel = pixels + size_t(row) * size_t(stride);
        for (int column = 0; column < pixmap.width; ++column, pixel += channels) {
            pixmap.argb.push_back(alpha ? pixel[3] : 255);
            pixmap.argb.push_back(pixel[0]);
            pixmap.argb.push_back(pixel[1]);
            pixmap.argb.push_back(pixel[2]);
        }
    }
    return pixmap;
}

// The side in proportion when the longest side becomes `extent`; at least one pixel.
int proportional(int side, int longest, int extent) {
    return std::max(1, int(std::lround(double(side) * extent / longest)));
}

struct CairoSurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurfacePointer = std::unique_ptr<cairo_surface_t, CairoSurfaceDestroy>;

struct CairoDestroy {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using CairoPointer = std::unique_ptr<cairo_t, CairoDestroy>;

struct FontDescriptionFree {
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
using FontDescriptionPointer = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;

GObjectPointer<PangoLayout> titleLayout(cairo_t* cairo, const char* text) {
    GObjectPointer<PangoLayout> layout{pango_cairo_create_layout(cairo)};
    FontDescriptionPointer font{pango_font_description_from_string("Sans Bold")};
    pango_font_description_set_absolute_size(font.get(), kTitleFontPixels * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), text, -1);
    return layout;
}

// Cairo's ARGB32 is a native-endian word per pixel with premultiplied colour.
ArgbPixmap argbOfSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    ArgbPixmap pixmap;
    pixmap.width = cairo_image_surface_get_width(surface);
    pixmap.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    pixmap.argb.reserve(size_t(pixmap.width) * size_t(pixmap.height) * 4);
    for (int row = 0; row < pixmap.height; ++row) {
        for (int column = 0; column < pixmap.width; ++column) {
            uint32_t word;
            std::memcpy(&word, data + size_t(row) * size_t(stride) + size_t(column) * 4, 4);
            const uint32_t alpha = word >> 24;
            const auto unpremultiply = [alpha](uint32_t channel) -> uint8_t {
                if (alpha == 0) return 0;
                return uint8_t(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
            };
            pixmap.argb.push_back(uint8_t(alpha));
            pixmap.argb.push_back(unpremultiply((word >> 16) & 0xff));
            pixmap.argb.push_back(unpremultiply((word >> 8) & 0xff));
            pixmap.argb.push_back(unpremultiply(word & 0xff));
        }
    }
    return pixmap;
}

}  // namespace

std::vector<int> statusIconSizes(int pixelExtent, double displayExtent) {
    if (pixelExtent <= 0) return {};
    int largest = std::min(pixelExtent, kLargestStatusIcon);
    if (std::isfinite(displayExtent) && displayExtent >= 1)
        largest = std::min(largest, int(std::lround(std::min(displayExtent, 1e6))));
    std::vector<int> sizes;
    for (int size : kPanelIconSizes)
        if (size < largest) sizes.push_back(size);
    sizes.push_back(largest);
    return sizes;
}

std::vector<ArgbPixmap> statusIconPixmaps(const Image& image) {
    if (!hasValidPixels(image)) return {};
    const int longest = std::max(image.pixelWidth(), image.pixelHeight());
    const double displayLongest = std::max(image.width(), image.height());
    GObjectPointer<GdkPixbuf> source = pixbufOf(image);
    if (!source) return {};
    std::vector<ArgbPixmap> pixmaps;
    for (int size : statusIconSizes(longest, displayLongest)) {
        GObjectPointer<GdkPixbuf> sized =
            scaled(source.get(), proportional(image.pixelWidth(), longest, size),
                   proportional(image.pixelHeight(), longest, size));
        if (sized) pixmaps.push_back(argbOf(sized.get()));
    }
    return pixmaps;
}

std::optional<ArgbPixmap> renderTitlePixmap(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Pango wants valid UTF-8; the title comes from a script and may not be.
    TextPointer valid{g_utf8_make_valid(text.data(), gssize(text.size()))};

    CairoSurfacePointer measuring{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)};
    CairoPointer measuringCairo{cairo_create(measuring.get())};
    GObjectPointer<PangoLayout> layout = titleLayout(measuringCairo.get(), valid.get());
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
    if (logical.width <= 0) return std::nullopt;

    const int width = std::min(kTitleMaxWidth, logical.width + 2 * kTitlePadding);
    CairoSurfacePointer surface{
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, kTitleHeight)};
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    CairoPointer cairo{cairo_create(surface.get())};
    layout = titleLayout(cairo.get(), valid.get());
    if (logical.width + 2 * kTitlePadding > kTitleMaxWidth) {
        pango_layout_set_width(layout.get(), (kTitleMaxWidth - 2 * kTitlePadding) * PANGO_SCALE);
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    }
    cairo_move_to(cairo.get(), kTitlePadding, (kTitleHeight - logical.height) / 2.0);
    pango_cairo_layout_path(cairo.get(), layout.get());
    // The outline keeps white text readable on a light panel as well as on a dark one.
    cairo_set_line_join(cairo.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cairo.get(), kTitleOutlineWidth);
    cairo_set_source_rgba(cairo.get(), 0.1, 0.1, 0.1, 0.9);
    cairo_stroke_preserve(cairo.get());
    cairo_set_source_rgb(cairo.get(), 1, 1, 1);
    cairo_fill(cairo.get());
    return argbOfSurface(surface.get());
}

std::vector<uint8_t> pngAtDisplaySize(const Image& image) {
    if (!hasValidPixels(image)) return {};
    const auto displaySide = [](double display, int pixels) {
        if (!std::isfinite(display) || display < 1) return pixels;
        return int(std::lround(std::min<double>(display, kLargestMenuIcon)));
    };
    const int width = displaySide(image.width(), image.pixelWidth());
    const int height = displaySide(image.height(), image.pixelHeight());
    GObjectPointer<GdkPixbuf> source = pixbufOf(image);
    if (!source) return {};
    GObjectPointer<GdkPixbuf> sized = scaled(source.get(), width, height);
    if (!sized) return {};
    gchar* buffer = nullptr;
    gsize length = 0;
    ErrorSlot error;
    if (!gdk_pixbuf_save_to_buffer(sized.get(), &buffer, &length, "png", error.out(), nullptr))
        return {};
    TextPointer owned{buffer};
    return std::vector<uint8_t>(reinterpret_cast<uint8_t*>(buffer),
                                reinterpret_cast<uint8_t*>(buffer) + length);
}

}  // namespace quorvik::platform::desktop
