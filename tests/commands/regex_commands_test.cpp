#include "commands/regex_commands.h"

#include <gtest/gtest.h>

#include "../support/command_answers.h"
#include "../support/script_values.h"
#include "core/events/command_event_manager.h"
#include "core/value/value_conversion.h"
#include "core/value/value_description.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

struct Row {
    const char* name;
    ScriptValue operation;
    ScriptValue subject;
    ScriptValue pattern;
    std::optional<ScriptValue> extra;  // none: a list of three items
    std::string expected;              // the answer in source form
};

// Runs every row under both commands, each with its own order of subject and pattern, so a
// row fails when either order loses or swaps an argument.
void expectRows(std::initializer_list<Row> rows) {
    RegexCache cache;
    for (const Row& row : rows) {
        for (const RegexArgumentOrder order :
             {RegexArgumentOrder::SubjectFirst, RegexArgumentOrder::PatternFirst}) {
            const bool subjectFirst = order == RegexArgumentOrder::SubjectFirst;
            ScriptList items{row.operation, subjectFirst ? row.subject : row.pattern,
                             subjectFirst ? row.pattern : row.subject};
            if (row.extra) items.push_back(*row.extra);
            const std::optional<ScriptValue> answer = regexCommand(items, order, cache);
            ASSERT_TRUE(answer) << row.name;
            EXPECT_EQ(sourceText(*answer), row.expected)
                << row.name << (subjectFirst ? " (subject first)" : " (pattern first)");
        }
    }
}

TEST(RegexCommandsTest, MatchTest) {
    expectRows({
        {"matches anywhere", text("ismatched"), text("abc"), text("b"), {}, "1"},
        {"no match", text("ismatched"), text("abc"), text("x"), {}, "0"},
        {"operation name in any case", text("IsMatched"), text("abc"), text("b"), {}, "1"},
        {"long name", text("isMatchedByRegex"), text("abc"), text("^a"), {}, "1"},
        {"case-sensitive without a flag", text("ismatched"), text("abc"), text("ABC"), {}, "0"},
        {"inline case flag", text("ismatched"), text("abc"), text("(?i)ABC"), {}, "1"},
        {"dot stops at a line end", text("ismatched"), text("a\nc"), text("a.c"), {}, "0"},
        {"inline dot-all flag", text("ismatched"), text("a\nc"), text("(?s)a.c"), {}, "1"},
        {"caret only at the start of the text",
         text("ismatched"),
         text("a\nb"),
         text("^b"),
         {},
         "0"},
        {"inline multi-line flag", text("ismatched"), text("a\nb"), text("(?m)^b"), {}, "1"},
        {"a character outside the BMP is one character",
         text("ismatched"),
         text("\U0001F600"),
         text("^.$"),
         {},
         "1"},
        {"an accented letter is one character",
         text("ismatched"),
         text("caf\u00e9"),
         text("^caf.$"),
         {},
         "1"},
        {"the extra item is ignored", text("ismatched"), text("abc"), text("b"), text("junk"), "1"},
    });
}

TEST(RegexCommandsTest, AllMatches) {
    expectRows({
        {"every match, left to right",
         text("matchedlist"),
         text("x1y22z"),
         text("\\d+"),
         {},
         "{\"1\", \"22\"}"},
        {"long name",
         text("componentsMatchedByRegex"),
         text("aXbX"),
         text("X"),
         {},
         "{\"X\", \"X\"}"},
        {"no match: an empty list", text("matchedlist"), text("abc"), text("\\d"), {}, "{}"},
        {"matches do not overlap",
         text("matchedlist"),
         text("aaaa"),
         text("aa"),
         {},
         "{\"aa\", \"aa\"}"},
        {"empty matches step on instead of looping",
         text("matchedlist"),
         text("baa"),
         text("a*"),
         {},
         "{\"\", \"aa\", \"\"}"},
        {"non-ASCII matches keep their text",
         text("matchedlist"),
         text("\u00e9t\u00e9 \U0001F600"),
         text("\\S+"),
         {},
         "{\"\u00e9t\u00e9\", \"\U0001F600\"}"},
    });
}

TEST(RegexCommandsTest, Capture) {
    const ScriptValue capture = text("capture");
    const ScriptValue keyValue = text("key=value");
    const ScriptValue pair = text("(\\w+)=(\\w+)");
    expectRows({
        {"no extra: group 1", capture, keyValue, pair, {}, "\"key\""},
        {"empty extra: group 1", capture, keyValue, pair, text(""), "\"key\""},
        {"group 2", capture, keyValue, pair, integer(2), "\"value\""},
        {"group 0 is the whole match", capture, keyValue, pair, integer(0), "\"key=value\""},
        {"a group number as text", text("stringByMatching"), keyValue, pair, text("2"),
         "\"value\""},
        {"a list of groups, in its order", capture, keyValue, pair, list({integer(2), integer(1)}),
         "{\"value\", \"key\"}"},
        {"a list mixing numbers, texts and groups that do not exist", capture, keyValue, pair,
         list({text("1"), integer(3), integer(-1), list({})}),
         "{\"key\", missing value, missing value, missing value}"},
        {"the first match only", capture, text("a=1 b=2"), pair, integer(2), "\"1\""},
        {"no match", capture, text("novalue"), pair, {}, "missing value"},
        {"no match, a list: one missing value per group", capture, text("novalue"), pair,
         list({integer(2), integer(1)}), "{missing value, missing value}"},
        {"a group outside the pattern", capture, keyValue, pair, integer(3), "missing value"},
        {"a negative group", capture, keyValue, pair, integer(-1), "missing value"},
        {"a group that took no part", capture, text("b"), text("(a)|(b)"), integer(1),
         "missing value"},
        {"an empty group that took part", capture, text("ab"), text("a(x*)b"), integer(1), "\"\""},
        {"an extra that is no number reads as 0", capture, keyValue, pair, text("whole"),
         "\"key=value\""},
    });
}

TEST(RegexCommandsTest, Split) {
    const ScriptValue split = text("split");
    expectRows({
        {"empty pieces in the middle stay",
         split,
         text("a,b,,c"),
         text(","),
         {},
         "{\"a\", \"b\", \"\", \"c\"}"},
        {"trailing empty pieces are dropped",
         split,
         text("a,b,,"),
         text(","),
         {},
         "{\"a\", \"b\"}"},
        {"a leading empty piece stays", split, text(",a"), text(","), {}, "{\"\", \"a\"}"},
        {"capture groups come after their piece",
         split,
         text("a1b2c"),
         text("(\\d)"),
         {},
         "{\"a\", \"1\", \"b\", \"2\", \"c\"}"},
        {"a group that took no part gives the empty text",
         text("componentsSeparatedByRegex"),
         text("a,b"),
         text("(,)|(;)"),
         {},
         "{\"a\", \",\", \"\", \"b\"}"},
        {"captures of trailing empty pieces go with them",
         split,
         text("a12"),
         text("(\\d)"),
         {},
         "{\"a\", \"1\"}"},
        {"no match: the subject alone", split, text("abc"), text(","), {}, "{\"abc\"}"},
        {"an empty subject: an empty list", split, text(""), text(","), {}, "{}"},
        {"only separators: an empty list", split, text(",,,"), text(","), {}, "{}"},
        {"separators of several characters",
         split,
         text("a -- b--c"),
         text("\\s*--\\s*"),
         {},
         "{\"a\", \"b\", \"c\"}"},
    });
}

TEST(RegexCommandsTest, Replace) {
    const ScriptValue replace = text("replace");
    expectRows({
        {"groups in the template", replace, text("John Smith"), text("(\\w+) (\\w+)"),
         text("$2, $1"), "\"Smith, John\""},
        {"every match", text("stringByReplacingOccurrencesOfRegex"), text("a1b22c"), text("\\d+"),
         text("#"), "\"a#b#c\""},
        {"$0 is the whole match", replace, text("ab"), text("\\w"), text("$0$0"), "\"aabb\""},
        {"a backslash makes the dollar literal", replace, text("a1"), text("\\d"), text("\\$"),
         "\"a$\""},
        {"an empty template deletes", replace, text("a1b2"), text("\\d"), text(""), "\"ab\""},
        {"no template deletes", replace, text("a1b2"), text("\\d"), {}, "\"ab\""},
        {"no match leaves the subject", replace, text("abc"), text("\\d"), text("#"), "\"abc\""},
        {"inline flags", replace, text("xXx"), text("(?i)x"), text("y"), "\"yyy\""},
        {"a template naming a group the pattern lacks", replace, text("ab"), text("(a)"),
         text("$2"), "missing value"},
        {"a template that is not text", replace, text("ab"), text("a"), integer(5),
         "missing value"},
    });
}

TEST(RegexCommandsTest, WhatCannotWorkAnswersMissingValue) {
    expectRows({
        {"unknown operation", text("match"), text("abc"), text("b"), {}, "missing value"},
        {"operation that is not text", integer(1), text("abc"), text("b"), {}, "missing value"},
        {"subject that is not text", text("ismatched"), integer(5), text("5"), {}, "missing value"},
        {"pattern that is not text",
         text("ismatched"),
         text("abc"),
         list({text("b")}),
         {},
         "missing value"},
        {"invalid pattern: test", text("ismatched"), text("abc"), text("("), {}, "missing value"},
        {"invalid pattern: all matches",
         text("matchedlist"),
         text("abc"),
         text("[a-"),
         {},
         "missing value"},
        {"invalid pattern: capture", text("capture"), text("abc"), text("(?<"), list({integer(1)}),
         "missing value"},
        {"invalid pattern: split", text("split"), text("abc"), text("*"), {}, "missing value"},
        {"invalid pattern: replace", text("replace"), text("abc"), text("a{2,1}"), text("x"),
         "missing value"},
    });
}

TEST(RegexCommandsTest, FewerThanThreeItemsAnswerNothing) {
    RegexCache cache;
    for (const ScriptList& items :
         {ScriptList{}, ScriptList{text("ismatched")}, ScriptList{text("ismatched"), text("a")}}) {
        EXPECT_FALSE(regexCommand(items, RegexArgumentOrder::SubjectFirst, cache)) << items.size();
        EXPECT_FALSE(regexCommand(items, RegexArgumentOrder::PatternFirst, cache)) << items.size();
    }
}

TEST(RegexCommandsTest, CacheKeepsTheMostRecentlyUsedPatterns) {
    RegexCache cache(2);
    const auto* a = cache.pattern("a");
    ASSERT_NE(a, nullptr);
    cache.pattern("b");
    EXPECT_EQ(cache.pattern("a"), a);  // used again: now the most recent
    cache.pattern("c");                // drops "b", the least recently used
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.pattern("a"), a);
    EXPECT_EQ(cache.pattern("("), nullptr);
    EXPECT_EQ(cache.pattern("("), nullptr);  // remembered, still invalid
    EXPECT_EQ(cache.size(), 2u);
    // Patterns evicted and compiled again still work.
    EXPECT_EQ(regexMatches(cache, "xbx", "b"), std::optional(true));
    EXPECT_EQ(regexMatches(cache, "xax", "a"), std::optional(true));
}

// The two registered commands differ only in where they expect the pattern.
TEST(RegexCommandsTest, AnswersBothCommandEvents) {
    core::CommandOperations operations;
    addRegexCommands(operations);
    auto send = [&](const char* operation, ScriptList items) {
        const std::optional<ScriptValue> answer =
            answerOf(operations, operation, ScriptValue::ofList(std::move(items)));
        return answer ? std::optional(sourceText(*answer)) : std::nullopt;
    };
    EXPECT_EQ(send("handleAppleEvent_re", {text("replace"), text("abc"), text("b"), text("_")}),
              "\"a_c\"");
    EXPECT_EQ(send("handleAppleEvent_regex", {text("replace"), text("b"), text("abc"), text("_")}),
              "\"a_c\"");
    EXPECT_EQ(send("handleAppleEvent_regex", {text("ismatched"), text("b")}), std::nullopt);
}

}  // namespace
}  // namespace quorvik::commands
