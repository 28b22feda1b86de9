// Reading program bundles from folders, and finding the bundle an executable lies in.
#include "core/bundle/bundle.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvik::core {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFullInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>CFBundleIdentifier</key>
	<string>com.example.clock</string>
	<key>CFBundleName</key>
	<string>World Clock</string>
	<key>CFBundleShortVersionString</key>
	<string>2.5</string>
	<key>CFBundleURLTypes</key>
	<array>
		<dict>
			<key>CFBundleURLName</key>
			<string>com.example.clock</string>
			<key>CFBundleURLSchemes</key>
			<array><string>clock</string><integer>7</integer><string>wclock</string></array>
		</dict>
		<string>not a dictionary</string>
		<dict><key>CFBundleURLSchemes</key><string>not an array</string></dict>
		<dict><key>CFBundleURLSchemes</key><array><string>alarm</string></array></dict>
	</array>
	<key>CFBundleDocumentTypes</key>
	<array>
		<dict>
			<key>CFBundleTypeMIMETypes</key>
			<array><string>text/calendar</string><string>text/x-vcalendar</string></array>
		</dict>
	</array>
</dict>
</plist>
)";

class BundleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorvik-bundle-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes the file (and its folders) under the test's folder; answers its path.
    std::string write(const std::string& relativePath, std::string_view contents) const {
        const fs::path path = folder_ / relativePath;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }
    std::string pathOf(const std::string& relativePath) const {
        return (folder_ / relativePath).string();
    }

    fs::path folder_;
};

TEST_F(BundleTest, ReadsEveryFieldOfAFullInfoPlist) {
    write("Clock.app/Contents/Info.plist", kFullInfo);
    // A trailing "/" and a detour through ".." still name the same bundle.
    write("other/.keep", "");
    const Result<Bundle> bundle = readBundle(pathOf("other/../Clock.app/"));
    ASSERT_TRUE(bundle) << bundle.error().message;
    EXPECT_EQ(bundle->path, pathOf("Clock.app"));
    EXPECT_EQ(bundle->identifier, "com.example.clock");
    EXPECT_EQ(bundle->name, "World Clock");
    EXPECT_EQ(bundle->version, "2.5");
    // Entries of the wrong type are passed over, the rest kept in order.
    EXPECT_EQ(bundle->urlSchemes, (std::vector<std::string>{"clock", "wclock", "alarm"}));
    EXPECT_EQ(bundle->documentMimeTypes,
              (std::vector<std::string>{"text/calendar", "text/x-vcalendar"}));
    EXPECT_EQ(bundle->mainScriptPath(), pathOf("Clock.app/Contents/Resources/Scripts/main.scpt"));
    EXPECT_EQ(bundle->initScriptPath(), pathOf("Clock.app/Contents/Resources/Scripts/init.scpt"));
}

TEST_F(BundleTest, ARelativePathBecomesAbsolute) {
    write("Clock.app/Contents/Info.plist", kFullInfo);
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    const Result<Bundle> bundle = readBundle("Clock.app");
    fs::current_path(before);
    ASSERT_TRUE(bundle) << bundle.error().message;
    EXPECT_EQ(bundle->path, pathOf("Clock.app"));
}

TEST_F(BundleTest, NameAndIdentifierComeFromTheFolderWhenMissingOrEmpty) {
    struct Case {
        const char* label;
        const char* dictionary;
    };
    const Case cases[] = {
        {"missing", "<dict/>"},
        {"empty",
         "<dict><key>CFBundleName</key><string></string>"
         "<key>CFBundleIdentifier</key><string></string></dict>"},
        {"not strings",
         "<dict><key>CFBundleName</key><integer>1</integer>"
         "<key>CFBundleIdentifier</key><true/></dict>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string folderName = std::string("My App ") + c.label + ".app";
        write(folderName + "/Contents/Info.plist",
              std::string("<plist version=\"1.0\">") + c.dictionary + "</plist>");
        const Result<Bundle> bundle = readBundle(pathOf(folderName));
        ASSERT_TRUE(bundle) << bundle.error().message;
        EXPECT_EQ(bundle->name, std::string("My App ") + c.label);
        EXPECT_EQ(bundle->identifier, identifierForName(bundle->name));
        EXPECT_EQ(bundle->version, "");
        EXPECT_TRUE(bundle->urlSchemes.empty());
        EXPECT_TRUE(bundle->documentMimeTypes.empty());
    }
}

TEST_F(BundleTest, AMissingMainScriptIsNoError) {
    write("Empty.app/Contents/Info.plist", "<plist version=\"1.0\"><dict/></plist>");
    EXPECT_TRUE(readBundle(pathOf("Empty.app")));
}

TEST_F(BundleTest, RefusesWhatIsNoReadableBundle) {
    write("File.app", "a file, not a folder");
    fs::create_directories(folder_ / "NoInfo.app" / "Contents");
    write("Broken.app/Contents/Info.plist", "<plist version=\"1.0\"><dict><key>a</key>");
    write("Array.app/Contents/Info.plist",
          "<plist version=\"1.0\"><array><string>x</string></array></plist>");
    fs::create_directories(folder_ / "Folder.app" / "Contents" / "Info.plist");
    struct Case {
        const char* bundle;
        std::string messagePart;  // what the error must say
    };
    const Case cases[] = {
        {"File.app", "is no bundle folder"},
        {"Missing.app", "is no bundle folder"},
        {"NoInfo.app", "cannot read " + pathOf("NoInfo.app/Contents/Info.plist")},
        // A folder in the place of the file opens but gives no bytes.
        {"Folder.app", pathOf("Folder.app/Contents/Info.plist") + ": "},
        {"Broken.app", pathOf("Broken.app/Contents/Info.plist") + ": "},
        {"Array.app", "no dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        const Result<Bundle> bundle = readBundle(pathOf(c.bundle));
        ASSERT_FALSE(bundle);
        EXPECT_NE(bundle.error().message.find(c.messagePart), std::string::npos)
            << bundle.error().message;
    }
}

TEST_F(BundleTest, FindsTheBundleAroundAnExecutableInContentsLinux) {
    write("Clock.app/Contents/Info.plist", kFullInfo);
    write("Clock.app/Contents/Linux/quorvik", "");
    write("Clock.app/Contents/quorvik", "");
    write("Bare/Contents/Linux/quorvik", "");
    EXPECT_EQ(bundleOfExecutable(pathOf("Clock.app/Contents/Linux/quorvik")),
              std::optional<std::string>(pathOf("Clock.app")));

    struct Case {
        const char* label;
        std::string executable;
    };
    const Case cases[] = {
        {"directly in Contents", pathOf("Clock.app/Contents/quorvik")},
        {"no Info.plist beside", pathOf("Bare/Contents/Linux/quorvik")},
        {"a folder not named Contents", pathOf("Clock.app/Other/Linux/quorvik")},
        {"an installed executable", "/usr/bin/quorvik"},
        {"a bare name", "quorvik"},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(bundleOfExecutable(c.executable), std::nullopt);
    }
}

TEST(IdentifierForNameTest, KeepsAsciiLettersAndDigitsOnly) {
    EXPECT_EQ(identifierForName("My App 2"), "org.quorvik.My-App-2");
    EXPECT_EQ(identifierForName("a/b.c"), "org.quorvik.a-b-c");
    EXPECT_EQ(identifierForName("\xC3\xA9"), "org.quorvik.--");  // one byte, one "-"
    EXPECT_EQ(identifierForName(""), "org.quorvik.program");
}

}  // namespace
}  // namespace quorvik::core
