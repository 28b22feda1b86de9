// Malformed source gives a syntax error (-2741) that names what was expected and where, as
// line and column, never a crash.
#include <gtest/gtest.h>

#include "script/engine/script.h"

namespace quorvik::script {
namespace {

TEST(SyntaxErrors, NameWhatWasExpectedAndWhere) {
    const struct {
        const char* source;
        uint32_t line;
        uint32_t column;
        const char* message;
    } cases[] = {
        {"set x to", 1, 9, "Expected expression but found end of script."},
        {"set x to 1\nset y 2", 2, 7, "Expected “to” but found number."},
        {"\"never closed", 1, 1, "Expected “\"” but found end of script."},
        {"(* a comment\nthat never ends", 1, 1, "Expected “*)” but found end of script."},
        {"{1, 2", 1, 6, "Expected “,” or “}” but found end of script."},
        {"if true then\n  beep\n", 3, 1, "Expected “end” but found end of script."},
        {"repeat 3 times\nend if", 2, 5, "Expected “end” or “end repeat” but found “if”."},
        {"3 = 3 = 3", 1, 7, "Expected end of line, etc. but found “=”."},
        {"set x to 1 +", 1, 13, "Expected expression but found end of script."},
        {"on run\nend\non run\nend", 3, 1, "The run handler is specified more than once."},
        {"property p : 1\nproperty p : 2", 2, 1, "The p property is specified more than once."},
        {"«event abc»", 1, 1,
         "Expected «class xxxx», «constant xxxxxxxx», «property xxxx» or «event xxxxxxxx» but "
         "found «event abc»."},
        {"set x to 1 ¬ 2", 1, 12, "Expected end of line but found “¬”."},
        {"x's", 1, 4, "Expected property or element but found end of script."},
        {"tell application \"Finder\"\n  get 1\nend try", 3, 5,
         "Expected “end” or “end tell” but found “try”."},
    };
    for (const auto& [source, line, column, message] : cases) {
        DetachedHost host;
        auto compiled = Script::compile(source, host);
        ASSERT_FALSE(compiled) << source;
        const ScriptError& error = compiled.error();
        EXPECT_EQ(error.number, error_number::kSyntax) << source;
        EXPECT_EQ(error.message, message) << source;
        ASSERT_TRUE(error.range) << source;
        const LineColumn where = lineColumnOf(source, error.range->begin);
        EXPECT_EQ(where.line, line) << source;
        EXPECT_EQ(where.column, column) << source;
    }
}

// `exit` belongs to a repeat statement of its own handler or script body.
TEST(SyntaxErrors, ExitOutsideARepeatLoop) {
    const struct {
        const char* source;
        uint32_t line;
        uint32_t column;
    } cases[] = {
        {"exit repeat", 1, 1},
        {"repeat 2 times\nend repeat\nif true then exit", 3, 14},
        {"on f()\n  exit repeat\nend f\nrepeat\n  f()\nend repeat", 2, 3},
        {"repeat 2 times\n  script S\n    exit\n  end script\nend repeat", 3, 5},
    };
    for (const auto& [source, line, column] : cases) {
        DetachedHost host;
        auto compiled = Script::compile(source, host);
        ASSERT_FALSE(compiled) << source;
        EXPECT_EQ(compiled.error().number, error_number::kExitOutsideRepeat) << source;
        EXPECT_EQ(compiled.error().message, "Exit statement was not in a repeat loop.") << source;
        ASSERT_TRUE(compiled.error().range) << source;
        const LineColumn where = lineColumnOf(source, compiled.error().range->begin);
        EXPECT_EQ(where.line, line) << source;
        EXPECT_EQ(where.column, column) << source;
    }
    DetachedHost host;
    EXPECT_TRUE(
        Script::compile("repeat\n  tell me\n    try\n      considering case\n"
                        "        if true then exit repeat\n      end considering\n"
                        "    end try\n  end tell\nend repeat",
                        host));
}

TEST(SyntaxErrors, DeepNestingIsRefusedNotFollowedIntoTheStack) {
    DetachedHost host;
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    auto compiled = Script::compile(deep, host);
    ASSERT_FALSE(compiled);
    EXPECT_EQ(compiled.error().message, "The script is nested too deeply.");
}

}  // namespace
}  // namespace quorvik::script
