#include "platform/desktop/status_item_images.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "platform/glib_handles.h"

namespace quorvik::platform::desktop {
namespace {

Image filled(int width, int height, std::vector<uint8_t> rgba) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    return Image(width, height, std::move(pixels), "test");
}

TEST(StatusIconSizes, PanelSizesUpToThePictureOrItsDisplaySize) {
    struct Case {
        int pixels;
        double display;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {2, 2, {2}},
        {16, 16, {16}},
        {20, 20, {16, 20}},
        {64, 64, {16, 22, 24, 32, 48, 64}},
        {64, 32, {16, 22, 24, 32}},           // shown smaller than its pixels
        {64, 100, {16, 22, 24, 32, 48, 64}},  // never enlarged
        {1000, 1000, {16, 22, 24, 32, 48, 256}},
        {64, 0, {16, 22, 24, 32, 48, 64}},  // no usable display size: the pixels count
        {0, 16, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(statusIconSizes(c.pixels, c.display), c.sizes) << c.pixels << " " << c.display;
}

TEST(StatusIconPixmaps, KeepTheProportionsAndTheColours) {
    Image wide = filled(40, 20, {10, 20, 30, 255});
    const std::vector<ArgbPixmap> pixmaps = statusIconPixmaps(wide);
    std::vector<std::string> sizes;
    for (const ArgbPixmap& pixmap : pixmaps) {
        sizes.push_back(std::to_string(pixmap.width) + "x" + std::to_string(pixmap.height));
        ASSERT_EQ(pixmap.argb.size(), size_t(pixmap.width * pixmap.height * 4));
        // A plain colour stays that colour at every size, alpha first.
        EXPECT_EQ(std::vector<uint8_t>(pixmap.argb.begin(), pixmap.argb.begin() + 4),
                  (std::vector<uint8_t>{255, 10, 20, 30}));
    }
    EXPECT_EQ(sizes, (std::vector<std::string>{"16x8", "22x11", "24x12", "32x16", "40x20"}));
}

TEST(StatusIconPixmaps, PicturesWithoutValidPixelsGiveNone) {
    EXPECT_TRUE(statusIconPixmaps(Image(2, 2, std::vector<uint8_t>(15), "short")).empty());
    EXPECT_TRUE(statusIconPixmaps(Image(0, 0, {}, "empty")).empty());
    EXPECT_TRUE(statusIconPixmaps(Image(-1, 4, {}, "negative")).empty());
    EXPECT_TRUE(pngAtDisplaySize(Image(3, 1, std::vector<uint8_t>(4), "short")).empty());
}

TEST(TitlePixmap, WhiteTextWithADarkOutline22High) {
    const std::optional<ArgbPixmap> drawn = renderTitlePixmap("Tray");
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->height, 22);
    EXPECT_GT(drawn->width, 10);
    EXPECT_LE(drawn->width, 200);
    bool white = false, dark = false;
    for (size_t i = 0; i + 3 < drawn->argb.size(); i += 4) {
        const uint8_t alpha = drawn->argb[i], red = drawn->argb[i + 1];
        if (alpha == 255 && red == 255) white = true;
        if (alpha > 128 && red < 64) dark = true;
    }
    EXPECT_TRUE(white);
    EXPECT_TRUE(dark);

    EXPECT_EQ(renderTitlePixmap(std::string(300, 'W'))->width, 200);
    EXPECT_FALSE(renderTitlePixmap(""));
    // Not UTF-8, and several lines: still one line of 22 pixels.
    const std::optional<ArgbPixmap> odd = renderTitlePixmap("a\xff\nb");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->height, 22);
}

TEST(MenuItemPicture, PngAtTheDisplaySize) {
    struct Case {
        double width, height;
        int pngWidth, pngHeight;
    };
    const Case cases[] = {
        {16, 8, 16, 8},  // enlarged to its display size
        {4, 2, 4, 2},    // as it is
        {0, 0, 4, 2},    // no display size: the pixels
        {1e9, 1e9, 512, 512},
    };
    for (const Case& c : cases) {
        Image picture = filled(4, 2, {0, 128, 255, 255});
        picture.setSize(c.width, c.height);
        const std::vector<uint8_t> png = pngAtDisplaySize(picture);
        ASSERT_FALSE(png.empty()) << c.width;
        GObjectPointer<GdkPixbufLoader> loader{gdk_pixbuf_loader_new_with_type("png", nullptr)};
        ASSERT_TRUE(gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), nullptr));
        ASSERT_TRUE(gdk_pixbuf_loader_close(loader.get(), nullptr));
        GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
        EXPECT_EQ(gdk_pixbuf_get_width(decoded), c.pngWidth) << c.width;
        EXPECT_EQ(gdk_pixbuf_get_height(decoded), c.pngHeight) << c.width;
    }
}

}  // namespace
}  // namespace quorvik::platform::desktop
