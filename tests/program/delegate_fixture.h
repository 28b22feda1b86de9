// A program on the headless backend whose main script a test writes: the delegate, the
// platform it runs on, and the lines it logs.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/value/value_conversion.h"
#include "core/value/value_description.h"
#include "platform/headless/headless_platform.h"
#include "program/tamsell_app_delegate.h"

namespace quorvik::program {

class DelegateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorvik-delegate-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        delegate_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::string scriptPath(std::string_view name = "main.scpt") const {
        return (folder_ / name).string();
    }

    // Writes a script file, one second later than the last one written so that the change
    // shows whatever the file system's date resolution.
    void writeScript(const std::string& source, std::string_view name = "main.scpt") {
        const std::string path = scriptPath(name);
        std::ofstream(path, std::ios::binary) << source;
        date_ += std::chrono::seconds(1);
        std::filesystem::last_write_time(path, date_);
    }

    // Starts the program with the main script's source.
    TamsellAppDelegate& start(const std::string& source) {
        writeScript(source);
        delegate_ = std::make_unique<TamsellAppDelegate>(
            platform_,
            DelegateSetup{.applicationName = "Tester",
                          .mainScriptPath = scriptPath(),
                          .systemLog = [this](std::string_view line) { log_.emplace_back(line); }});
        return *delegate_;
    }

    // The stored result of the last record, in source form; "(none)" when there is none.
    std::string handlerResult() const {
        const auto& result = delegate_->handlerResult();
        return result ? sourceText(*result) : "(none)";
    }

    // Runs the record, given in source form, as the result of a handler added to the
    // script; asserts that nothing was logged as an error.
    void applyRecord(const std::string& script, const std::string& record) {
        writeScript(script + "\non doresult(a, b)\nreturn " + record + "\nend doresult");
        delegate_->doAppleScriptWithFunction("doResult", {});
        for (const std::string& line : log_) {
            ASSERT_EQ(line.find("Error"), std::string::npos) << line;
        }
    }

    // What the script's handlers noted: the list in the store's table "log" under "seen",
    // which a script appends to with
    //   «event DictSetV» {"log", "seen", («event DictGetL» {"log", "seen"}) & {what}}
    ScriptList seen() {
        const auto value = delegate_->scriptVarDic().getList(
            {ScriptValue::ofText("log"), ScriptValue::ofText("seen")});
        return value && value->list() ? *value->list() : ScriptList{};
    }
    std::string seenText() { return sourceText(ScriptValue::ofList(seen())); }
    // Turns the main loop until the script has noted so many things.
    bool waitForSeen(size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
        return platform_.mainLoop().iterateUntil([&] { return seen().size() >= count; }, deadline);
    }
    void idle(std::chrono::milliseconds time) {
        platform_.mainLoop().iterateUntil([] { return false; }, time);
    }

    std::filesystem::path folder_;
    std::filesystem::file_time_type date_ = std::filesystem::file_time_type::clock::now();
    platform::headless::HeadlessPlatform platform_;
    std::vector<std::string> log_;
    std::unique_ptr<TamsellAppDelegate> delegate_;
};

}  // namespace quorvik::program
