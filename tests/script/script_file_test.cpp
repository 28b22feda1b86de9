// Script files: loading plain and stored scripts, storing state, damaged state blocks.
#include "script/engine/script_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/descriptor/descriptor_coercion.h"

namespace quorvik::script {
namespace {

class LoggingHost final : public ScriptHost {
  public:
    AppleEvent sendEvent(const AppleEvent& event) override { return detached_.sendEvent(event); }
    void log(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;

  private:
    DetachedHost detached_;
};

class ScriptFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorvik-script-file-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string pathOf(const std::string& name) const { return (folder_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(pathOf(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream file(pathOf(name), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    std::shared_ptr<Script> load(const std::string& name) {
        auto loaded = loadScriptFile(pathOf(name), host_);
        EXPECT_TRUE(loaded && *loaded);
        if (!loaded || !*loaded) return nullptr;
        return **loaded;
    }
    std::string callText(Script& script, std::string_view handler) {
        auto result = script.callHandler(handler, std::vector<Value>{});
        EXPECT_TRUE(result) << (result ? "" : result.error().message);
        return result ? script.sourceText(*result) : "";
    }

    std::filesystem::path folder_;
    LoggingHost host_;
};

TEST_F(ScriptFileTest, TheSourceComesBackVerbatimBesideItsState) {
    const std::string sources[] = {
        "",
        "1 + 2",                                        // no line end at the end
        "property p : 1\r\nset p to p + 1\r\n",         // CR LF line ends
        "(* a comment *)\n-- (*@quorvik-state 1\np\n",  // text that looks like a block
    };
    const Descriptor state = Descriptor::ofText("x");
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        auto text = composeScriptFile(source, state);
        ASSERT_TRUE(text);
        const ScriptFileText parts = splitScriptFile(*text);
        EXPECT_EQ(parts.source, source);
        ASSERT_TRUE(parts.stateBlock);
        auto read = readStateBlock(*parts.stateBlock);
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(coerce::toText(*read), "x");
    }
    // A plain source has no block, and a block followed by more source is not the state.
    EXPECT_FALSE(splitScriptFile("set x to 1\n").stateBlock);
    auto stored = composeScriptFile("1", state);
    EXPECT_FALSE(splitScriptFile(*stored + "set y to 2\n").stateBlock);
}

TEST_F(ScriptFileTest, EveryStorableValueKindSurvivesStoringAndLoading) {
    write("kinds.applescript",
          "property anInteger : 0\n"
          "property aReal : 0\n"
          "property aText : \"\"\n"
          "property aBoolean : false\n"
          "property aList : {}\n"
          "property aRecord : {}\n"
          "property aDate : missing value\n"
          "property aClass : missing value\n"
          "property aConstant : missing value\n"
          "property helper : missing value\n"
          "global aGlobal\n"
          "on change()\n"
          "    set anInteger to 42\n"
          "    set aReal to -2.5E+20\n"
          "    set aText to \"Grüße 🙂\" & return & \"x\"\n"
          "    set aBoolean to true\n"
          "    set aList to {1, {\"two\", {3.5}}, missing value}\n"
          "    set aRecord to {name:\"n\", |Odd Label|:{a:1}}\n"
          "    set aDate to date \"Monday, December 24, 2012 at 6:00:00 PM\"\n"
          "    set aClass to integer\n"
          "    set aConstant to Friday\n"
          "    set aGlobal to \"kept\"\n"
          "    script Helper\n"
          "        property n : 1\n"
          "    end script\n"
          "    set helper to Helper\n"
          "end change\n"
          "on report()\n"
          "    return {anInteger, aReal, aText, aBoolean, aList, aRecord, aDate, aClass, "
          "aConstant, aGlobal, class of helper}\n"
          "end report\n");
    auto script = load("kinds.applescript");
    ASSERT_TRUE(script);
    callText(*script, "change");
    const std::string before = callText(*script, "report");
    ASSERT_TRUE(storeScriptFile(*script, pathOf("kinds.applescript")));

    auto reloaded = load("kinds.applescript");
    ASSERT_TRUE(reloaded);
    // A script object has no stored form: the property keeps its initial value.
    std::string expected = before;
    expected.replace(expected.rfind("script}"), 7, "class}");
    EXPECT_EQ(callText(*reloaded, "report"), expected);
    EXPECT_TRUE(host_.lines.empty());
}

TEST_F(ScriptFileTest, ADamagedStateBlockLeavesTheInitialValuesAndSaysSo) {
    write("count.applescript", "property n : 5\non value()\n    return n\nend value\n");
    auto script = load("count.applescript");
    ASSERT_TRUE(script);
    ASSERT_TRUE(script->callHandler("value", std::vector<Value>{}));
    ASSERT_TRUE(script->restoreState(*script->state()));
    const std::string good = *composeScriptFile(script->source(), *script->state());

    const struct {
        const char* name;
        std::string text;
    } damages[] = {
        {"a changed digit",
         [&] {
             std::string text = good;
             text[text.rfind("*)") - 3] ^= 1;
             return text;
         }()},
        {"a character outside base64",
         [&] {
             std::string text = good;
             text.insert(text.rfind("*)") - 2, "!");
             return text;
         }()},
        {"an unknown version",
         [&] {
             std::string text = good;
             text.replace(text.find("state 1"), 7, "state 9");
             return text;
         }()},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        host_.lines.clear();
        write("count.applescript", damage.text);
        auto damaged = load("count.applescript");
        ASSERT_TRUE(damaged);
        EXPECT_EQ(callText(*damaged, "value"), "5");
        ASSERT_EQ(host_.lines.size(), 1u);
        EXPECT_NE(host_.lines[0].find("the stored state is damaged"), std::string::npos);
    }
}

TEST_F(ScriptFileTest, MissingFilesGiveNoneAndBrokenSourceAnError) {
    EXPECT_FALSE(loadScriptFile(pathOf("absent.applescript"), host_));
    EXPECT_FALSE(loadScriptFile(folder_.string(), host_));  // a folder is no script

    write("broken.applescript", "set x to (1 +\n");
    auto broken = loadScriptFile(pathOf("broken.applescript"), host_);
    ASSERT_TRUE(broken);
    ASSERT_FALSE(*broken);
    EXPECT_EQ(broken->error().number, -2741);
    ASSERT_TRUE(broken->error().range);
}

TEST_F(ScriptFileTest, StoringReplacesTheFileWholeAndKeepsItsPermissions) {
    write("kept.applescript", "property n : 1\n");
    ::chmod(pathOf("kept.applescript").c_str(), 0600);
    auto script = load("kept.applescript");
    ASSERT_TRUE(script);
    ASSERT_TRUE(storeScriptFile(*script, pathOf("kept.applescript")));

    struct stat status {};
    ASSERT_EQ(::stat(pathOf("kept.applescript").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Only the file itself is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(read("kept.applescript").rfind("property n : 1\n", 0), 0u);

    // A folder that does not exist: an error, and nothing written anywhere.
    EXPECT_FALSE(storeScriptFile(*script, pathOf("no/such/folder/x.scpt")));
}

TEST_F(ScriptFileTest, AStoreCutShortLeavesTheOldFileWhole) {
    // A child process may write at most half of the new file (as on a full disk, or a
    // write cut off by a crash): its store fails and the file keeps its old text.
    write("big.applescript",
          "property entries : {}\n"
          "on grow()\n"
          "    repeat 2000 times\n"
          "        set end of entries to \"an entry of some length\"\n"
          "    end repeat\n"
          "end grow\n");
    const std::string path = pathOf("big.applescript");
    auto script = load("big.applescript");
    ASSERT_TRUE(script);
    ASSERT_TRUE(storeScriptFile(*script, path));
    const std::string before = read("big.applescript");
    callText(*script, "grow");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // an oversized write fails with EFBIG instead
        const rlimit limit{.rlim_cur = 4096, .rlim_max = 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(storeScriptFile(*script, path) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);           // the store failed...
    EXPECT_EQ(read("big.applescript"), before);  // ...and the file is as it was
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);  // with no temporary file left
}

TEST_F(ScriptFileTest, ALoadedScriptRunsOnWhenItsFileIsReplaced) {
    write("live.applescript", "on value()\n    return \"old\"\nend value\n");
    auto script = load("live.applescript");
    ASSERT_TRUE(script);
    write("live.applescript", "on value()\n    return \"new\"\nend value\n");
    EXPECT_EQ(callText(*script, "value"), "\"old\"");
    auto replaced = load("live.applescript");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(callText(*replaced, "value"), "\"new\"");
}

}  // namespace
}  // namespace quorvik::script
