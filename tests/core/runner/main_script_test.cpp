#include "core/runner/main_script.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::core {
namespace {

class MainScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorvik-main-script-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "main.scpt").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Writes the file with a modification date one second after the last one written, so
    // that a change shows whatever the file system's date resolution.
    void write(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
        date_ += std::chrono::seconds(1);
        std::filesystem::last_write_time(path_, date_);
    }

    std::string run(MainScript& main, std::string_view handler) {
        auto loaded = main.script();
        if (!loaded) return "(no script)";
        if (!*loaded) return "(error " + std::to_string(loaded->error().number) + ")";
        auto result = (**loaded)->execute(AppleEvent::subroutine(handler, Descriptor::emptyList()));
        if (!result) return "(error " + std::to_string(result.error().number) + ")";
        return sourceText(*readAsValue(*result));
    }

    std::filesystem::path folder_;
    std::string path_;
    std::filesystem::file_time_type date_ = std::filesystem::file_time_type::clock::now();
    script::DetachedHost host_;
};

constexpr const char* kCounter =
    "property n : 0\non bump()\n    set n to n + 1\n    return n\nend bump\n";

TEST_F(MainScriptTest, TheLoadedScriptKeepsItsStateUntilItsFileChanges) {
    MainScript main(path_, host_);
    main.releaseIfChanged();  // no file yet: nothing happens
    EXPECT_EQ(run(main, "bump"), "(no script)");

    write(kCounter);
    main.releaseIfChanged();
    EXPECT_EQ(run(main, "bump"), "1");
    main.releaseIfChanged();  // the same date: the script stays, with its state
    EXPECT_EQ(run(main, "bump"), "2");

    write(kCounter);  // replaced: the next run loads it anew
    main.releaseIfChanged();
    EXPECT_FALSE(main.isLoaded());
    EXPECT_EQ(run(main, "bump"), "1");

    std::filesystem::remove(path_);  // a missing file changes nothing
    main.releaseIfChanged();
    EXPECT_EQ(run(main, "bump"), "2");
}

TEST_F(MainScriptTest, AScriptThatDoesNotCompileGivesItsErrorEachTime) {
    write("on bump(\n");
    MainScript main(path_, host_);
    main.releaseIfChanged();
    EXPECT_EQ(run(main, "bump"), "(error -2741)");
    EXPECT_EQ(run(main, "bump"), "(error -2741)");
}

TEST_F(MainScriptTest, AScriptFileRunsOneHandlerAndIsStoredBack) {
    write(kCounter + std::string("on fail()\n    set n to 100\n    error \"no\"\nend fail\n"));
    const Descriptor none = Descriptor::emptyList();
    auto first = runHandlerOfScriptFile(path_, "Bump", none, host_);
    ASSERT_TRUE(first);
    EXPECT_EQ(sourceText(*readAsValue(*first)), "1");
    auto second = runHandlerOfScriptFile(path_, "bump", none, host_);
    ASSERT_TRUE(second);
    EXPECT_EQ(sourceText(*readAsValue(*second)), "2");
    // A failed run answers nothing, and what it changed is stored all the same.
    EXPECT_FALSE(runHandlerOfScriptFile(path_, "fail", none, host_));
    auto after = runHandlerOfScriptFile(path_, "bump", none, host_);
    ASSERT_TRUE(after);
    EXPECT_EQ(sourceText(*readAsValue(*after)), "101");

    EXPECT_FALSE(runHandlerOfScriptFile((folder_ / "absent").string(), "bump", none, host_));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "absent"));
}

}  // namespace
}  // namespace quorvik::core
