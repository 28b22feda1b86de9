// Folder events from the script's folder list to runs of "dofsevent": the list as given,
// changes gathered a second into one run, and replacing or emptying the list.
#include "triggers/folder_events.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/scoped_environment.h"
#include "../support/script_values.h"
#include "../support/temp_folder.h"

namespace quorvik::triggers {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quorvik::testing::integer;
using quorvik::testing::record;
using quorvik::testing::text;

void writeFile(const fs::path& path) {
    std::ofstream(path) << "x";
}

ScriptValue folderList(const std::vector<std::string>& paths) {
    ScriptList items;
    for (const std::string& path : paths)
        items.push_back(text(path));
    return ScriptValue::ofList(std::move(items));
}

struct HandlerRun {
    std::string handler;
    ScriptList arguments;
    bool operator==(const HandlerRun&) const = default;
};

void PrintTo(const HandlerRun& run, std::ostream* out) {
    *out << run.handler;
    PrintTo(ScriptValue::ofList(run.arguments), out);
}

class FolderEventsTest : public ::testing::Test {
  protected:
    std::string at(const std::string& relative) const { return (temp_.path() / relative).string(); }

    void setFolders(const ScriptList& folders) {
        events_.setFolders(folders);
        ASSERT_TRUE(loop_.iterateUntil([&] { return !events_.isScanning(); }));
    }
    // Turns the loop until the handler ran `count` times, then a latency and a little more,
    // so that a run too many would show.
    std::vector<HandlerRun> runsAfter(size_t count) {
        loop_.iterateUntil([&] { return runs_.size() >= count; });
        idle(FolderEvents::kLatency + 300ms);
        return std::exchange(runs_, {});
    }
    void idle(std::chrono::duration<double> time) {
        loop_.iterateUntil([] { return false; },
                           std::chrono::duration_cast<std::chrono::milliseconds>(time));
    }
    static HandlerRun dofsevent(const std::vector<std::string>& folders) {
        return {"dofsevent", {folderList(folders)}};
    }

    platform::MainLoop loop_;
    quorvik::testing::TempFolder temp_;
    std::vector<HandlerRun> runs_;
    std::vector<std::string> logged_;
    FolderEvents events_{loop_,
                         [this](std::string_view handler, ScriptList arguments) {
                             runs_.push_back({std::string(handler), std::move(arguments)});
                         },
                         [this](std::string_view line) { logged_.emplace_back(line); }};
};

TEST_F(FolderEventsTest, ABurstOfChangesMakesOneRunListingEachFolderOnce) {
    fs::create_directory(at("sub"));
    setFolders({text(temp_.path().string())});

    writeFile(at("one.txt"));
    writeFile(at("two.txt"));
    writeFile(at("three.txt"));
    EXPECT_EQ(runsAfter(1), std::vector<HandlerRun>{dofsevent({temp_.path().string()})});

    // Folders in the order they first changed, each once however often it changed.
    writeFile(at("sub/a.txt"));
    writeFile(at("four.txt"));
    writeFile(at("sub/b.txt"));
    EXPECT_EQ(runsAfter(1), std::vector<HandlerRun>{dofsevent({at("sub"), temp_.path().string()})});
}

TEST_F(FolderEventsTest, TheListKeepsItsTextsWithTheHomeFolderExpanded) {
    quorvik::testing::ScopedEnvironment environment;
    environment.set("HOME", temp_.path().c_str());
    fs::create_directory(at("watched"));
    setFolders({text("~/watched/"), integer(3), record({{"path", text(at("watched"))}}), text("")});
    EXPECT_EQ(events_.folders(), std::vector<std::string>{at("watched")});

    writeFile(at("watched/file.txt"));
    EXPECT_EQ(runsAfter(1), std::vector<HandlerRun>{dofsevent({at("watched")})});
}

TEST_F(FolderEventsTest, ANewFolderListReplacesTheOldAndAnEmptyListStops) {
    fs::create_directory(at("first"));
    fs::create_directory(at("second"));
    setFolders({text(at("first"))});
    writeFile(at("first/gathered.txt"));
    idle(200ms);  // read, not yet run
    setFolders({text(at("second"))});

    writeFile(at("first/unwatched.txt"));
    writeFile(at("second/watched.txt"));
    idle(200ms);
    setFolders({text(at("second") + "/")});  // the same folder: what was gathered stays
    EXPECT_EQ(runsAfter(1), std::vector<HandlerRun>{dofsevent({at("second")})});

    setFolders({});
    EXPECT_EQ(events_.folders(), std::vector<std::string>{});
    writeFile(at("second/after.txt"));
    EXPECT_EQ(runsAfter(0), std::vector<HandlerRun>{});
}

TEST_F(FolderEventsTest, AFolderThatDoesNotExistYetIsWatchedOnceItAppears) {
    const std::string later = at("later");
    setFolders({text(later)});
    EXPECT_EQ(logged_, std::vector<std::string>{"watching for " + later +
                                                " to appear: it is no folder yet"});
    fs::create_directory(later);
    writeFile(later + "/file.txt");
    EXPECT_EQ(runsAfter(1), std::vector<HandlerRun>{dofsevent({later})});
}

}  // namespace
}  // namespace quorvik::triggers
