#include "platform/gio_file_manager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include "../support/scoped_environment.h"
#include "../support/temp_folder.h"
#include "platform/glib_handles.h"
#include "platform/images/pixbuf_image_loader.h"

namespace quorvik::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path) << contents;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DuplicateNameTest, NamesCopiesAsTheFileManagerDoes) {
    struct Row {
        const char* name;
        bool isFolder;
        int copyNumber;
        const char* expected;
    };
    const Row rows[] = {
        {"a.txt", false, 1, "a (copy).txt"},
        {"a.txt", false, 2, "a (another copy).txt"},
        {"a.txt", false, 3, "a (3rd copy).txt"},
        {"a.txt", false, 4, "a (4th copy).txt"},
        {"a.txt", false, 11, "a (11th copy).txt"},
        {"a.txt", false, 12, "a (12th copy).txt"},
        {"a.txt", false, 13, "a (13th copy).txt"},
        {"a.txt", false, 21, "a (21st copy).txt"},
        {"a.txt", false, 22, "a (22nd copy).txt"},
        {"a.txt", false, 23, "a (23rd copy).txt"},
        {"a.txt", false, 101, "a (101st copy).txt"},
        {"a.txt", false, 111, "a (111th copy).txt"},
        {"archive.tar.gz", false, 1, "archive (copy).tar.gz"},
        {"photo.2024.jpg", false, 1, "photo.2024 (copy).jpg"},
        {"notes", false, 1, "notes (copy)"},
        {".profile", false, 1, ".profile (copy)"},
        {"site.d", true, 2, "site.d (another copy)"},
        // A copy's mark is replaced, not added to.
        {"a (copy).txt", false, 2, "a (another copy).txt"},
        {"a (another copy).txt", false, 3, "a (3rd copy).txt"},
        {"a (22nd copy).txt", false, 1, "a (copy).txt"},
        {"site.d (copy)", true, 2, "site.d (another copy)"},
        // Texts that only look like marks stay.
        {"a (my copy).txt", false, 1, "a (my copy) (copy).txt"},
        {"a (3 copy).txt", false, 1, "a (3 copy) (copy).txt"},
        {"a(copy).txt", false, 1, "a(copy) (copy).txt"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(duplicateName(row.name, row.isFolder, row.copyNumber), row.expected)
            << row.name << " #" << row.copyNumber;
    }
}

// A scratch folder with the home folder and the data folder (so the trash) inside it.
class GioFileManagerTest : public ::testing::Test {
  protected:
    GioFileManagerTest()
        : base_(fs::canonical(temp_.path())),
          home_(base_ / "home"),
          data_(home_ / ".local" / "share") {
        fs::create_directories(data_);
        environment_.set("HOME", home_.c_str());
        environment_.set("XDG_DATA_HOME", data_.c_str());
        fs::create_directories(base_ / "work");
    }

    // Whether GLib reads the trash's place from this test's folders: it keeps the first
    // home and data folder it reads for the rest of the process.
    bool glibUsesTheScratchHome() const {
        return home_ == g_get_home_dir() && data_ == g_get_user_data_dir();
    }

    fs::path work(const std::string& name) const { return base_ / "work" / name; }

    testing::TempFolder temp_;
    fs::path base_, home_, data_;
    testing::ScopedEnvironment environment_;
    PixbufImageLoader images_;
    GioFileManager files_{images_};
};

TEST_F(GioFileManagerTest, DuplicatesBesideTheOriginalUnderFreeNames) {
    writeFile(work("a.txt"), "A");
    fs::create_directories(work("tree") / "inner");
    writeFile(work("tree") / "inner" / "leaf", "L");
    fs::create_symlink("inner/leaf", work("tree") / "shortcut");
    fs::create_symlink("a.txt", work("link.txt"));

    files_.duplicate({work("a.txt").string(), work("missing").string(), work("tree").string(),
                      work("link.txt").string()});
    ASSERT_TRUE(files_.waitForRequests(10s));
    files_.duplicate({work("a.txt").string(), work("a (copy).txt").string()});
    ASSERT_TRUE(files_.waitForRequests(10s));

    const std::vector<std::string> expected = {"a (another copy).txt",
                                               "a (copy).txt",
                                               "a (3rd copy).txt",
                                               "a.txt",
                                               "link (copy).txt",
                                               "link.txt",
                                               "tree",
                                               "tree (copy)"};
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(namesIn(base_ / "work"), sorted);
    EXPECT_EQ(contentsOf(work("a (copy).txt")), "A");
    EXPECT_EQ(contentsOf(work("a (3rd copy).txt")), "A");
    EXPECT_EQ(contentsOf(work("tree (copy)") / "inner" / "leaf"), "L");
    EXPECT_EQ(fs::read_symlink(work("tree (copy)") / "shortcut"), "inner/leaf");
    EXPECT_EQ(fs::read_symlink(work("link (copy).txt")), "a.txt");
}

TEST_F(GioFileManagerTest, DuplicatingNeverReplacesAFile) {
    writeFile(work("a.txt"), "A");
    writeFile(work("a (copy).txt"), "older");
    fs::create_directories(work("a (another copy).txt"));
    files_.duplicate({work("a.txt").string()});
    ASSERT_TRUE(files_.waitForRequests(10s));
    EXPECT_EQ(contentsOf(work("a (copy).txt")), "older");
    EXPECT_TRUE(fs::is_directory(work("a (another copy).txt")));
    EXPECT_EQ(contentsOf(work("a (3rd copy).txt")), "A");
}

TEST_F(GioFileManagerTest, MovesToTheTrashOfTheUser) {
    if (!glibUsesTheScratchHome()) {
        GTEST_SKIP() << "GLib read another home folder earlier in this process; run the test "
                        "alone (ctest runs each test in a process of its own)";
    }
    writeFile(work("doomed.txt"), "D");
    fs::create_directories(work("doomed folder") / "inner");
    files_.moveToTrash(
        {work("doomed.txt").string(), work("missing").string(), work("doomed folder").string()});
    ASSERT_TRUE(files_.waitForRequests(10s));

    EXPECT_FALSE(fs::exists(work("doomed.txt")));
    EXPECT_FALSE(fs::exists(work("doomed folder")));
    const fs::path trash = data_ / "Trash";
    EXPECT_EQ(contentsOf(trash / "files" / "doomed.txt"), "D");
    EXPECT_TRUE(fs::is_directory(trash / "files" / "doomed folder" / "inner"));
    EXPECT_TRUE(fs::exists(trash / "info" / "doomed.txt.trashinfo"));
    EXPECT_TRUE(fs::exists(trash / "info" / "doomed folder.trashinfo"));
}

// Whether GIO keeps "metadata::" attributes for the file on this machine (it does through
// GVfs's metadata store; without GVfs no local file has them).
bool machineKeepsMetadata(const fs::path& file) {
    GObjectPointer<GFile> target(g_file_new_for_path(file.c_str()));
    GFileAttributeInfoList* namespaces =
        g_file_query_writable_namespaces(target.get(), nullptr, nullptr);
    if (!namespaces) return false;
    bool found = false;
    for (int i = 0; i < namespaces->n_infos; ++i)
        found = found || std::string_view(namespaces->infos[i].name) == "metadata";
    g_file_attribute_info_list_unref(namespaces);
    return found;
}

std::string customIconOf(const fs::path& file) {
    GObjectPointer<GFile> target(g_file_new_for_path(file.c_str()));
    GObjectPointer<GFileInfo> info(g_file_query_info(target.get(), "metadata::custom-icon",
                                                     G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    const char* icon =
        info ? g_file_info_get_attribute_string(info.get(), "metadata::custom-icon") : nullptr;
    return icon ? icon : "";
}

void writePicture(const fs::path& path) {
    GObjectPointer<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 4, 4));
    gdk_pixbuf_fill(pixbuf.get(), 0xff0000ff);
    ASSERT_TRUE(gdk_pixbuf_save(pixbuf.get(), path.c_str(), "png", nullptr, nullptr));
}

TEST_F(GioFileManagerTest, SetsTheCustomIconWhereMetadataIsKept) {
    writeFile(work("doc.txt"), "D");
    writeFile(work("not-a-picture.png"), "plain text");
    writePicture(work("icon.png"));
    const std::string iconURI = "file://" + work("icon.png").string();
    const bool keeps = machineKeepsMetadata(work("doc.txt"));

    EXPECT_EQ(files_.setCustomIcon(work("doc.txt").string(), work("icon.png").string()), keeps);
    EXPECT_EQ(customIconOf(work("doc.txt")), keeps ? iconURI : "");
    EXPECT_EQ(files_.setCustomIcon(work("doc.txt").string(), iconURI), keeps);

    // Never for a file that is not there or for something that is no picture.
    EXPECT_FALSE(files_.setCustomIcon(work("missing").string(), work("icon.png").string()));
    EXPECT_FALSE(
        files_.setCustomIcon(work("doc.txt").string(), work("not-a-picture.png").string()));
    EXPECT_FALSE(files_.setCustomIcon(work("doc.txt").string(), work("no-such.png").string()));
    EXPECT_EQ(customIconOf(work("doc.txt")), keeps ? iconURI : "");
}

}  // namespace
}  // namespace quorvik::platform
