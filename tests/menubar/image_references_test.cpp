#include "menubar/image_references.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvik::menubar {
namespace {

using platform::Image;
using platform::ImagePointer;

ImagePointer picture(const std::string& source) {
    return std::make_shared<Image>(1, 1, std::vector<uint8_t>{1, 2, 3, 4}, source);
}

// A loader that knows a few files, URLs, applications and icons, and records every call.
class FakeImageLoader final : public platform::ImageLoader {
  public:
    ImagePointer loadFile(const std::string& path) override {
        calls.push_back("loadFile(" + path + ")");
        return known(files, path);
    }
    ImagePointer loadURL(const std::string& url) override {
        calls.push_back("loadURL(" + url + ")");
        return known(urls, url);
    }
    std::optional<std::string> applicationPath(const std::string& name) override {
        calls.push_back("applicationPath(" + name + ")");
        const auto found = applications.find(name);
        if (found == applications.end()) return std::nullopt;
        return found->second;
    }
    ImagePointer iconForFile(const std::string& path) override {
        calls.push_back("iconForFile(" + path + ")");
        return known(icons, path);
    }

    std::map<std::string, ImagePointer> files, urls, icons;
    std::map<std::string, std::string> applications;
    std::vector<std::string> calls;

  private:
    static ImagePointer known(const std::map<std::string, ImagePointer>& table,
                              const std::string& key) {
        const auto found = table.find(key);
        return found == table.end() ? nullptr : found->second;
    }
};

constexpr const char* kHome = "/home/ada";

class ImageReferences : public ::testing::Test {
  protected:
    void SetUp() override {
        loader_.files = {{"/home/ada/Pictures/a.png", picture("/home/ada/Pictures/a.png")},
                         {"/srv/b.png", picture("/srv/b.png")}};
        loader_.urls = {{"https://x/y.png", picture("https://x/y.png")},
                        {"HTTP://x/y.png", picture("HTTP://x/y.png")},
                        {"file:///srv/b.png", picture("/srv/b.png")}};
        loader_.applications = {{"Files", "/apps/files.desktop"},
                                {"Iconless", "/apps/iconless.desktop"},
                                {"/home/ada/Apps/Tool.app", "/home/ada/Apps/Tool.app"}};
        filesIcon_->setSize(16, 16);  // an icon of 32 pixels shown at 16 points
        loader_.icons = {{"/apps/files.desktop", filesIcon_},
                         {"/home/ada/Apps/Tool.app", picture("/Tool.app/AppIcon.png")}};
        named_ = {{"logo", logo_}, {"gone", {}}};
    }

    FakeImageLoader loader_;
    ImagePointer filesIcon_ = std::make_shared<Image>(32, 32, std::vector<uint8_t>(32 * 32 * 4, 7),
                                                      "/icons/hicolor/32x32/apps/files.png");
    ImagePointer logo_ = picture("made by the script");
    ImagePointer pathLikeName_ = picture("named like a path");
    std::map<std::string, ImagePointer> named_;
};

TEST_F(ImageReferences, EachFormReachesTheLoaderItNames) {
    const struct {
        std::string text;
        std::vector<std::string> calls;
        std::optional<std::string> source;  // of the picture; none for no picture
    } cases[] = {
        {"~/Pictures/a.png", {"loadFile(/home/ada/Pictures/a.png)"}, "/home/ada/Pictures/a.png"},
        {"/srv/b.png", {"loadFile(/srv/b.png)"}, "/srv/b.png"},
        {"https://x/y.png", {"loadURL(https://x/y.png)"}, "https://x/y.png"},
        {"HTTP://x/y.png", {"loadURL(HTTP://x/y.png)"}, "HTTP://x/y.png"},
        {"file:///srv/b.png", {"loadURL(file:///srv/b.png)"}, "/srv/b.png"},
        {"~ada/b.png", {"loadFile(~ada/b.png)"}, std::nullopt},  // only "~/" is the home
        {"relative.png", {"loadFile(relative.png)"}, std::nullopt},
        {"icon Files",
         {"applicationPath(Files)", "iconForFile(/apps/files.desktop)"},
         "icon Files"},
        {"icon ~/Apps/Tool.app",
         {"applicationPath(/home/ada/Apps/Tool.app)", "iconForFile(/home/ada/Apps/Tool.app)"},
         "icon ~/Apps/Tool.app"},
        // "icon " is looked for anywhere, so this path names the application "set/a.png".
        {"/Users/x/my icon set/a.png", {"applicationPath(set/a.png)"}, std::nullopt},
        {"icon Files\nmore",
         {"applicationPath(Files)", "iconForFile(/apps/files.desktop)"},
         "icon Files"},
        {"icon Unknown", {"applicationPath(Unknown)"}, std::nullopt},
        {"icon Iconless",
         {"applicationPath(Iconless)", "iconForFile(/apps/iconless.desktop)"},
         std::nullopt},
        {"Icon Files", {"loadFile(Icon Files)"}, std::nullopt},  // the match is case-sensitive
        {"icon ", {"loadFile(icon )"}, std::nullopt},            // no name after it
        {"logo ", {"loadFile(logo )"}, std::nullopt},            // names match exactly
        {"gone", {"loadFile(gone)"}, std::nullopt},              // an empty entry is no picture
        {"/missing.png", {"loadFile(/missing.png)"}, std::nullopt},
        {"", {"loadFile()"}, std::nullopt},
    };
    for (const auto& row : cases) {
        loader_.calls.clear();
        const ImagePointer image = resolveImageReference(row.text, named_, loader_, kHome);
        EXPECT_EQ(loader_.calls, row.calls) << row.text;
        if (row.source) {
            ASSERT_TRUE(image) << row.text;
            EXPECT_EQ(image->source(), *row.source) << row.text;
        } else {
            EXPECT_FALSE(image) << row.text << " gave " << image->source();
        }
    }
}

TEST_F(ImageReferences, NamedPicturesComeFirstAndAreSharedNotCopied) {
    EXPECT_EQ(resolveImageReference("logo", named_, loader_, kHome), logo_);
    // A name that reads like an icon reference is still a name.
    named_["/Users/x/my icon set/a.png"] = pathLikeName_;
    EXPECT_EQ(resolveImageReference("/Users/x/my icon set/a.png", named_, loader_, kHome),
              pathLikeName_);
    EXPECT_TRUE(loader_.calls.empty());
}

TEST_F(ImageReferences, AnIconKeepsItsPixelsAndDisplaySizeUnderTheScriptsName) {
    const ImagePointer icon = iconImageWithPath("Files", loader_, kHome);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->source(), "icon Files");
    EXPECT_EQ(icon->pixelWidth(), 32);
    EXPECT_EQ(icon->rgba(), filesIcon_->rgba());
    EXPECT_EQ(icon->width(), 16);
    EXPECT_EQ(icon->height(), 16);
    icon->setSize(8, 8);  // the loader's picture is not the one handed out
    EXPECT_EQ(filesIcon_->width(), 16);
}

TEST_F(ImageReferences, TheHomeFolderReplacesALeadingTildeOnlyWhenKnown) {
    const struct {
        std::string home;
        std::string expectedCall;
    } cases[] = {
        {"/home/ada", "loadFile(/home/ada/Pictures/a.png)"},
        {"/home/ada/", "loadFile(/home/ada/Pictures/a.png)"},
        {"", "loadFile(~/Pictures/a.png)"},
    };
    for (const auto& row : cases) {
        loader_.calls.clear();
        (void)imageWithPathOrURL("~/Pictures/a.png", loader_, row.home);
        EXPECT_EQ(loader_.calls, std::vector<std::string>{row.expectedCall}) << row.home;
    }
}

}  // namespace
}  // namespace quorvik::menubar
