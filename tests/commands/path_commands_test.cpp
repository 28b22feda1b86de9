#include "commands/path_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "../support/command_answers.h"
#include "../support/scoped_environment.h"
#include "../support/script_values.h"
#include "../support/temp_folder.h"
#include "core/events/command_event_manager.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

namespace fs = std::filesystem;

// Records what the commands hand to the desktop's file manager.
class RecordingFileManager final : public platform::FileManager {
  public:
    void moveToTrash(std::vector<std::string> paths) override { trashed.push_back(paths); }
    void duplicate(std::vector<std::string> paths) override { duplicated.push_back(paths); }
    bool setCustomIcon(const std::string& path, const std::string& picture) override {
        icons.push_back({path, picture});
        return iconAnswer;
    }

    std::vector<std::vector<std::string>> trashed;
    std::vector<std::vector<std::string>> duplicated;
    std::vector<std::pair<std::string, std::string>> icons;
    bool iconAnswer = true;
};

// A text answer as the script's source shows it.
std::string quoted(const std::string& value) {
    return sourceText(text(value));
}

void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path) << contents;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder holding the home folder ($HOME, with $XDG_DATA_HOME and so the trash
// inside it) and the files the operations work on.
class PathCommandsTest : public ::testing::Test {
  protected:
    PathCommandsTest() : base_(fs::canonical(temp_.path())), home_(base_ / "home") {
        fs::create_directories(home_);
        environment_.set("HOME", home_.c_str());
        environment_.set("XDG_DATA_HOME", (home_ / ".local" / "share").c_str());
    }

    // The answer in source form; "no answer" when the command answers nothing.
    std::string answer(ScriptList items) {
        const auto value = textPath(items, files_);
        return value ? sourceText(*value) : "no answer";
    }
    std::string answer(const std::string& operation, const std::string& path) {
        return answer({text(operation), text(path)});
    }
    std::string answer(const std::string& operation, const std::string& path,
                       const std::string& argument) {
        return answer({text(operation), text(path), text(argument)});
    }
    // A list answer's texts, sorted: listings come in the file system's order.
    std::vector<std::string> sortedTexts(ScriptList items) {
        std::vector<std::string> texts;
        const auto value = textPath(items, files_);
        if (!value || !value->list()) return {"not a list"};
        for (const ScriptValue& item : *value->list())
            texts.push_back(item.text() ? *item.text() : "not a text");
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    std::string at(const std::string& relative) const { return (base_ / relative).string(); }

    testing::TempFolder temp_;
    fs::path base_;
    fs::path home_;
    testing::ScopedEnvironment environment_;
    RecordingFileManager files_;
};

struct Row {
    const char* operation;
    std::string path;
    std::optional<std::string> argument;
    std::string expected;  // the answer in source form
};

void expectRows(const std::vector<Row>& rows,
                const std::function<std::string(ScriptList)>& answer) {
    for (const Row& row : rows) {
        ScriptList items{text(row.operation), text(row.path)};
        if (row.argument) items.push_back(text(*row.argument));
        EXPECT_EQ(answer(items), row.expected)
            << row.operation << " of \"" << row.path << "\"" << (row.argument ? " and \"" : "")
            << row.argument.value_or("") << (row.argument ? "\"" : "");
    }
}

TEST_F(PathCommandsTest, PathArithmeticWorksOnTheTextAlone) {
    const std::vector<Row> rows = {
        {"lastpathcomponent", "/usr/local/", {}, quoted("local")},
        {"lastpathcomponent", "/", {}, quoted("/")},
        {"lastpathcomponent", "", {}, quoted("")},
        {"lastpathcomponent", "scratch///", {}, quoted("scratch")},
        {"lastpathcomponent", "/tmp//scratch.tiff", {}, quoted("scratch.tiff")},
        {"pathextension", "archive.tar.gz", {}, quoted("gz")},
        {"pathextension", "/tmp/scratch..tiff", {}, quoted("tiff")},
        {"pathextension", "/tmp/.profile", {}, quoted("")},
        {"pathextension", "/tmp/a.d/file", {}, quoted("")},
        {"pathextension", "/tmp/a.tiff/", {}, quoted("tiff")},
        {"pathextension", "/tmp/..", {}, quoted("")},
        {"pathextension", "/tmp/a.", {}, quoted("")},
        {"stringbydeletinglastpathcomponent", "/a", {}, quoted("/")},
        {"stringbydeletinglastpathcomponent", "a", {}, quoted("")},
        {"stringbydeletinglastpathcomponent", "/tmp/lock/", {}, quoted("/tmp")},
        {"stringbydeletinglastpathcomponent", "//x//y//", {}, quoted("/x")},
        {"stringbydeletinglastpathcomponent", "a/b", {}, quoted("a")},
        {"stringbydeletinglastpathcomponent", "/", {}, quoted("/")},
        {"stringbydeletinglastpathcomponent", "", {}, quoted("")},
        {"stringbydeletingpathextension", "archive.tar.gz", {}, quoted("archive.tar")},
        {"stringbydeletingpathextension", "/tmp/.profile", {}, quoted("/tmp/.profile")},
        {"stringbydeletingpathextension", "/tmp/a.d/file", {}, quoted("/tmp/a.d/file")},
        {"stringbydeletingpathextension", "/tmp/a.bundle/", {}, quoted("/tmp/a")},
        {"stringbydeletingpathextension", "/tmp/a.", {}, quoted("/tmp/a")},
        {"stringbydeletingpathextension", "/", {}, quoted("/")},
        {"stringbyappendingpathcomponent", "/tmp/", "x", quoted("/tmp/x")},
        {"stringbyappendingpathcomponent", "/", "x", quoted("/x")},
        {"stringbyappendingpathcomponent", "/tmp//", "/x/", quoted("/tmp/x")},
        {"stringbyappendingpathcomponent", "a", "b/c", quoted("a/b/c")},
        {"stringbyappendingpathcomponent", "", "x", quoted("x")},
        {"stringbyappendingpathcomponent", "/tmp/", "", quoted("/tmp")},
        {"stringbyappendingpathcomponent", "/tmp", {}, quoted("/tmp")},
        {"stringbyappendingpathextension", "/tmp/a", "gz", quoted("/tmp/a.gz")},
        {"stringbyappendingpathextension", "/tmp/a.tar/", "gz", quoted("/tmp/a.tar.gz")},
        {"stringbyappendingpathextension", "", "gz", "missing value"},
        {"stringbyappendingpathextension", "/", "gz", "missing value"},
        {"stringbyappendingpathextension", "/tmp/a", "/gz", "missing value"},
        {"isabsolutepath", "/x", {}, "1"},
        {"isabsolutepath", "~x/y", {}, "1"},
        {"isabsolutepath", "x/y", {}, "0"},
        {"isabsolutepath", " /x", {}, "0"},
        {"isabsolutepath", "", {}, "0"},
    };
    expectRows(rows, [this](ScriptList items) { return answer(std::move(items)); });
}

TEST_F(PathCommandsTest, StringsByAppendingPathsJoinsEachElement) {
    EXPECT_EQ(answer({text("stringsbyappendingpaths"), text("/tmp/"),
                      list({text("a"), text("b/"), text(""), ScriptValue::ofInteger(7)})}),
              R"({"/tmp/a", "/tmp/b", "/tmp", "/tmp/7"})");
    EXPECT_EQ(answer({text("stringsbyappendingpaths"), text("/tmp"), list({})}), "{}");
    // Wrong kinds: a text for the list, an element that is no text, no list at all.
    EXPECT_EQ(answer("stringsbyappendingpaths", "/tmp", "a"), "missing value");
    EXPECT_EQ(answer({text("stringsbyappendingpaths"), text("/tmp"),
                      list({text("a"), list({text("b")})})}),
              "missing value");
    EXPECT_EQ(answer("stringsbyappendingpaths", "/tmp"), "missing value");
}

TEST_F(PathCommandsTest, ItemCountsKindsAndNames) {
    EXPECT_EQ(answer({}), "no answer");
    EXPECT_EQ(answer({text("lastpathcomponent")}), "no answer");
    EXPECT_EQ(answer("LastPathComponent", "/a/b"), quoted("b"));
    EXPECT_EQ(answer("lastpathcomponents", "/a/b"), "missing value");
    EXPECT_EQ(answer({ScriptValue::ofInteger(1), text("/a/b")}), "missing value");
    // A number is read as its text; lists, records and missing value are no path.
    EXPECT_EQ(answer({text("lastpathcomponent"), ScriptValue::ofInteger(42)}), quoted("42"));
    EXPECT_EQ(answer({text("lastpathcomponent"), list({text("/a")})}), "missing value");
    EXPECT_EQ(answer({text("exists"), ScriptValue::missingValue()}), "missing value");
    EXPECT_EQ(answer({text("move"), text(at("a")), ScriptValue::ofRecord({})}), "missing value");
}

TEST_F(PathCommandsTest, TildeStandsForTheHomeFolder) {
    const std::string home = home_.string();
    const std::vector<Row> rows = {
        {"stringbyexpandingtildeinpath", "~", {}, quoted(home)},
        {"stringbyexpandingtildeinpath", "~/", {}, quoted(home)},
        {"stringbyexpandingtildeinpath", "~/a/b", {}, quoted(home + "/a/b")},
        {"stringbyexpandingtildeinpath", "/x/~", {}, quoted("/x/~")},
        {"stringbyexpandingtildeinpath",
         "~no-such-account-qv/x",
         {},
         quoted("~no-such-account-qv/x")},
        {"stringbyabbreviatingwithtildeinpath", home, {}, quoted("~")},
        {"stringbyabbreviatingwithtildeinpath", home + "/a/b", {}, quoted("~/a/b")},
        {"stringbyabbreviatingwithtildeinpath", home + "ow/a", {}, quoted(home + "ow/a")},
        {"stringbyabbreviatingwithtildeinpath",
         "/elsewhere" + home,
         {},
         quoted("/elsewhere" + home)},
        {"stringbyabbreviatingwithtildeinpath", "~/a", {}, quoted("~/a")},
    };
    expectRows(rows, [this](ScriptList items) { return answer(std::move(items)); });

    // A home folder given with a trailing slash abbreviates the same.
    environment_.set("HOME", (home + "/").c_str());
    EXPECT_EQ(answer("stringbyabbreviatingwithtildeinpath", home + "/a"), quoted("~/a"));
}

// real/sub/file; link -> real (relative); abs -> <base>/real/sub; dangling -> nowhere;
// loop1 <-> loop2.
class PathLinksTest : public PathCommandsTest {
  protected:
    PathLinksTest() {
        fs::create_directories(base_ / "real" / "sub");
        writeFile(base_ / "real" / "sub" / "file", "x");
        fs::create_directory_symlink("real", base_ / "link");
        fs::create_directory_symlink(base_ / "real" / "sub", base_ / "abs");
        fs::create_symlink("nowhere", base_ / "dangling");
        fs::create_symlink("loop2", base_ / "loop1");
        fs::create_symlink("loop1", base_ / "loop2");
    }
};

TEST_F(PathLinksTest, ResolvingFollowsEveryLink) {
    const std::vector<Row> rows = {
        {"stringbyresolvingsymlinksinpath", at("link/sub/file"), {}, quoted(at("real/sub/file"))},
        {"stringbyresolvingsymlinksinpath", at("abs/file"), {}, quoted(at("real/sub/file"))},
        {"stringbyresolvingsymlinksinpath",
         at("link/./sub//../sub/file/"),
         {},
         quoted(at("real/sub/file"))},
        // ".." goes up from where the link leads, not from the link.
        {"stringbyresolvingsymlinksinpath", at("abs/.."), {}, quoted(at("real"))},
        {"stringbyresolvingsymlinksinpath", at("link/missing/x"), {}, quoted(at("real/missing/x"))},
        {"stringbyresolvingsymlinksinpath", at("dangling"), {}, quoted(at("nowhere"))},
        {"stringbyresolvingsymlinksinpath", at("loop1/./x"), {}, quoted(at("loop1/x"))},
        {"stringbyresolvingsymlinksinpath", "~/../link", {}, quoted(at("real"))},
        {"stringbyresolvingsymlinksinpath", "a/./b//c/", {}, quoted("a/b/c")},
        {"stringbyresolvingsymlinksinpath", "../x", {}, quoted("../x")},
        {"stringbyresolvingsymlinksinpath", "/", {}, quoted("/")},
    };
    expectRows(rows, [this](ScriptList items) { return answer(std::move(items)); });
}

TEST_F(PathLinksTest, StandardizingKeepsLinksButGoesUpFromWhereTheyLead) {
    const std::vector<Row> rows = {
        {"stringbystandardizingpath", at("link/./sub//file/"), {}, quoted(at("link/sub/file"))},
        {"stringbystandardizingpath", at("abs/../x"), {}, quoted(at("real/x"))},
        {"stringbystandardizingpath", at("real/sub/../../link"), {}, quoted(at("link"))},
        {"stringbystandardizingpath", at("missing/../real"), {}, quoted(at("real"))},
        {"stringbystandardizingpath", "~/a/../b", {}, quoted(home_.string() + "/b")},
        {"stringbystandardizingpath", "/..", {}, quoted("/")},
        {"stringbystandardizingpath", "a/./../b/", {}, quoted("a/../b")},
    };
    expectRows(rows, [this](ScriptList items) { return answer(std::move(items)); });
}

TEST_F(PathLinksTest, ExistsAndIsDirectoryFollowLinks) {
    struct Case {
        std::string path;
        const char* exists;
        const char* isDirectory;
    };
    const Case cases[] = {
        {at("real/sub/file"), "1", "0"},
        {at("real"), "1", "1"},
        {at("link"), "1", "1"},
        {at("missing"), "0", "0"},
        {at("dangling"), "0", "0"},
        {"", "0", "0"},
        {"~", "1", "1"},
        {"~/../real/sub/file", "1", "0"},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(answer("exists", row.path), row.exists) << row.path;
        EXPECT_EQ(answer("isdirectory", row.path), row.isDirectory) << row.path;
    }
}

TEST_F(PathCommandsTest, MoveNeverReplaces) {
    writeFile(base_ / "a", "A");
    writeFile(base_ / "b", "B");
    fs::create_directories(base_ / "folder" / "inner");

    EXPECT_EQ(answer("move", at("a"), at("b")), "0");
    EXPECT_EQ(contentsOf(base_ / "a"), "A");
    EXPECT_EQ(contentsOf(base_ / "b"), "B");

    EXPECT_EQ(answer("move", at("folder"), at("folder/inner/moved")), "0");
    EXPECT_TRUE(fs::is_directory(base_ / "folder" / "inner"));
    EXPECT_EQ(answer("move", at("missing"), at("c")), "0");
    EXPECT_EQ(answer("move", at("a"), ""), "0");
    EXPECT_EQ(answer("move", at("a")), "0");  // no destination

    EXPECT_EQ(answer("move", at("a"), "~/moved"), "1");
    EXPECT_FALSE(fs::exists(base_ / "a"));
    EXPECT_EQ(contentsOf(home_ / "moved"), "A");
    EXPECT_EQ(answer("move", at("folder"), at("renamed")), "1");
    EXPECT_TRUE(fs::is_directory(base_ / "renamed" / "inner"));
}

TEST_F(PathCommandsTest, CopyTakesFoldersWholeAndNeverReplaces) {
    fs::create_directories(base_ / "tree" / "inner");
    writeFile(base_ / "tree" / "inner" / "leaf", "L");
    fs::create_symlink("inner/leaf", base_ / "tree" / "shortcut");
    writeFile(base_ / "a", "A");
    writeFile(base_ / "b", "B");

    EXPECT_EQ(answer("copy", at("tree"), at("copied")), "1");
    EXPECT_EQ(contentsOf(base_ / "copied" / "inner" / "leaf"), "L");
    EXPECT_TRUE(fs::is_symlink(base_ / "copied" / "shortcut"));
    EXPECT_EQ(fs::read_symlink(base_ / "copied" / "shortcut"), "inner/leaf");
    EXPECT_EQ(contentsOf(base_ / "tree" / "inner" / "leaf"), "L");

    // Onto anything there, a broken link too: nothing changes.
    EXPECT_EQ(answer("copy", at("a"), at("b")), "0");
    EXPECT_EQ(contentsOf(base_ / "a"), "A");
    EXPECT_EQ(contentsOf(base_ / "b"), "B");
    fs::create_symlink("nowhere", base_ / "broken");
    EXPECT_EQ(answer("copy", at("a"), at("broken")), "0");
    EXPECT_FALSE(fs::exists(base_ / "nowhere"));
    EXPECT_EQ(answer("copy", at("tree"), at("a")), "0");
    EXPECT_EQ(contentsOf(base_ / "a"), "A");

    // Into itself would never end.
    EXPECT_EQ(answer("copy", at("tree"), at("tree/inner/again")), "0");
    EXPECT_FALSE(fs::exists(base_ / "tree" / "inner" / "again"));
    EXPECT_EQ(answer("copy", at("missing"), at("c")), "0");

    EXPECT_EQ(answer("copy", at("a"), "~/a copy"), "1");
    EXPECT_EQ(contentsOf(home_ / "a copy"), "A");
}

TEST_F(PathCommandsTest, RemoveTakesFoldersWithTheirContents) {
    fs::create_directories(base_ / "tree" / "inner");
    writeFile(base_ / "tree" / "inner" / "leaf", "L");
    fs::create_directories(base_ / "kept");
    writeFile(base_ / "kept" / "file", "K");
    fs::create_directory_symlink("kept", base_ / "link");

    EXPECT_EQ(answer("remove", at("tree")), "1");
    EXPECT_FALSE(fs::exists(base_ / "tree"));
    EXPECT_EQ(answer("remove", at("link")), "1");  // the link, not what it leads to
    EXPECT_EQ(contentsOf(base_ / "kept" / "file"), "K");
    EXPECT_EQ(answer("remove", at("tree")), "0");
    EXPECT_EQ(answer("remove", ""), "0");
}

TEST_F(PathCommandsTest, CreateDirectoryMakesTheFoldersAbove) {
    writeFile(base_ / "file", "F");
    EXPECT_EQ(answer("createdirectory", at("a/b/c")), "1");
    EXPECT_TRUE(fs::is_directory(base_ / "a" / "b" / "c"));
    EXPECT_EQ(answer("createdirectory", at("a/b")), "1");  // already there
    EXPECT_EQ(answer("createdirectory", at("file")), "0");
    EXPECT_EQ(answer("createdirectory", at("file/below")), "0");
    EXPECT_EQ(answer("createdirectory", "~/made"), "1");
    EXPECT_TRUE(fs::is_directory(home_ / "made"));
}

// list/ holds: file.txt, .dotfile, listed-hidden (named in .hidden), .hidden, folder/,
// .dotfolder/ and folderlink -> folder.
class ListingTest : public PathCommandsTest {
  protected:
    ListingTest() : folder_(base_ / "list") {
        fs::create_directories(folder_ / "folder");
        fs::create_directories(folder_ / ".dotfolder");
        writeFile(folder_ / "file.txt", "");
        writeFile(folder_ / ".dotfile", "");
        writeFile(folder_ / "listed-hidden", "");
        writeFile(folder_ / ".hidden", "listed-hidden\n");
        fs::create_directory_symlink("folder", folder_ / "folderlink");
    }
    std::vector<std::string> listing(const std::string& folder, const std::string& options) {
        return sortedTexts({text("contentsofdirectory"), text(folder), text(options)});
    }
    std::vector<std::string> paths(std::initializer_list<const char*> names) {
        std::vector<std::string> result;
        for (const char* name : names)
            result.push_back((folder_ / name).string());
        std::sort(result.begin(), result.end());
        return result;
    }

    fs::path folder_;
};

TEST_F(ListingTest, WithoutOptionsGivesAllNames) {
    const std::vector<std::string> all = {".dotfile", ".dotfolder", ".hidden",      "file.txt",
                                          "folder",   "folderlink", "listed-hidden"};
    EXPECT_EQ(sortedTexts({text("contentsofdirectory"), text(folder_.string())}), all);
    EXPECT_EQ(listing(folder_.string(), ""), all);
    EXPECT_EQ(listing(folder_.string() + "/", ""), all);
    EXPECT_EQ(answer("contentsofdirectory", at("missing")), "missing value");
    EXPECT_EQ(answer("contentsofdirectory", at("list/file.txt")), "missing value");
}

TEST_F(ListingTest, WithOptionsGivesFullPathsOfTheKeptEntries) {
    const std::string folder = folder_.string();
    struct Case {
        const char* options;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"all", paths({".dotfile", ".dotfolder", ".hidden", "file.txt", "folder", "folderlink",
                       "listed-hidden"})},
        {"FolderOnly", paths({".dotfolder", "folder"})},
        {"dironly", paths({".dotfolder", "folder"})},
        {"fileonly,dironly",
         paths({".dotfile", ".hidden", "file.txt", "folderlink", "listed-hidden"})},
        {"SkipsHiddenFiles", paths({"file.txt", "folder", "folderlink"})},
        {"skipshiddenfiles folderonly", paths({"folder"})},
        {"only files: FILEONLY + skipsHIDDENfiles", paths({"file.txt", "folderlink"})},
    };
    for (const Case& row : cases)
        EXPECT_EQ(listing(folder, row.options), row.expected) << row.options;
    // The folder's own path is joined with one slash.
    EXPECT_EQ(listing(folder + "//", "folderonly"), paths({".dotfolder", "folder"}));
    EXPECT_EQ(answer("contentsofdirectory", at("missing"), "all"), "{}");
    EXPECT_EQ(answer({text("contentsofdirectory"), text(folder), list({})}), "missing value");
}

TEST_F(PathCommandsTest, TrashAndDuplicateHandThePathsToTheFileManager) {
    const std::string home = home_.string();
    EXPECT_EQ(answer("movetotrash", at("missing")), "missing value");
    EXPECT_EQ(answer({text("movetotrash"), list({text("~/a"), ScriptValue::ofRecord({}),
                                                 ScriptValue::ofInteger(5), text("/b")})}),
              "missing value");
    EXPECT_EQ(answer({text("movetotrash"), ScriptValue::ofRecord({})}), "missing value");
    EXPECT_EQ(answer({text("movetotrash"), list({})}), "missing value");
    const std::vector<std::vector<std::string>> trashed = {{at("missing")},
                                                           {home + "/a", "5", "/b"}};
    EXPECT_EQ(files_.trashed, trashed);

    EXPECT_EQ(answer("Duplicate", "~/x.txt"), "missing value");
    EXPECT_EQ(answer({text("duplicate"), list({text("/p"), text("/q")})}), "missing value");
    const std::vector<std::vector<std::string>> duplicated = {{home + "/x.txt"}, {"/p", "/q"}};
    EXPECT_EQ(files_.duplicated, duplicated);
}

TEST_F(PathCommandsTest, SetIconAsksTheFileManager) {
    const std::string home = home_.string();
    EXPECT_EQ(answer("seticon", "~/doc", "~/pictures/icon.png"), "1");
    EXPECT_EQ(answer("seticon", "/doc", "https://example.org/~/icon.png"), "1");
    files_.iconAnswer = false;
    EXPECT_EQ(answer("seticon", "/doc", "/nothing.png"), "0");
    EXPECT_EQ(answer("seticon", "/doc", ""), "0");  // no picture: the file manager is not asked
    EXPECT_EQ(answer("seticon", "/doc"), "0");
    const std::vector<std::pair<std::string, std::string>> icons = {
        {home + "/doc", home + "/pictures/icon.png"},
        {"/doc", "https://example.org/~/icon.png"},
        {"/doc", "/nothing.png"},
    };
    EXPECT_EQ(files_.icons, icons);
}

TEST_F(PathCommandsTest, AnswersTheCommandEvent) {
    core::CommandOperations operations;
    addPathCommands(operations, files_);
    const auto deliver = [&](ScriptList items) {
        return answerOf(operations, "handleAppleEvent_textPath",
                        ScriptValue::ofList(std::move(items)));
    };
    const std::optional<ScriptValue> answer =
        deliver({text("lastpathcomponent"), text("/usr/local/")});
    ASSERT_TRUE(answer);
    EXPECT_EQ(sourceText(*answer), quoted("local"));
    EXPECT_FALSE(deliver({text("lastpathcomponent")}));
}

}  // namespace
}  // namespace quorvik::commands
