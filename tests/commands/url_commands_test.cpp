#include "commands/url_commands.h"

#include <gtest/gtest.h>

#include "../support/command_answers.h"
#include "../support/script_values.h"
#include "commands/query_components.h"
#include "core/events/command_event_manager.h"
#include "core/value/value_conversion.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

TEST(QueryComponentsTest, SplitsPairsIntoListsOfValues) {
    struct Row {
        const char* query;
        ScriptRecord expected;
    };
    const Row rows[] = {
        {"x=1&y=a+b&x=%E3%81%82", labelled({{"x", texts({"1", "あ"})}, {"y", texts({"a b"})}})},
        {"flag", {}},
        {"flag&k=v", labelled({{"k", texts({"v"})}})},
        {"k=", labelled({{"k", texts({""})}})},
        {"k=a=b", labelled({{"k", texts({"a"})}})},
        {"=v", labelled({{"", texts({"v"})}})},
        {"&a=1&&b=2&", labelled({{"a", texts({"1"})}, {"b", texts({"2"})}})},
        {"x=3&x=1&x=2", labelled({{"x", texts({"3", "1", "2"})}})},
        {"K=1&k=2", labelled({{"K", texts({"1"})}, {"k", texts({"2"})}})},
        // Split first, decode after: escaped separators are data.
        {"a%3Db=c%26d", labelled({{"a=b", texts({"c&d"})}})},
        {"a%20b=c+d%2B", labelled({{"a b", texts({"c d+"})}})},
        // What does not decode is kept as written.
        {"k=%E3%81&%zz=1", labelled({{"k", texts({"%E3%81"})}, {"%zz", texts({"1"})}})},
        {"", {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(dictionaryFromQueryComponents(row.query), row.expected) << row.query;
    EXPECT_EQ(stringByDecodingURLFormat("a+b%2B"), "a b+");
    EXPECT_EQ(stringByDecodingURLFormat("%E3"), std::nullopt);
}

TEST(URLCommandsTest, Operations) {
    struct Row {
        const char* name;
        ScriptList items;
        std::optional<ScriptValue> expected;  // none: no answer at all
    };
    const Row rows[] = {
        {"encode in UTF-8",
         {text("encodeuricomponent"), text("a b&c/é")},
         text("a%20b%26c%2F%C3%A9")},
        {"encode in a named encoding",
         {text("EncodeURIComponent"), text("あ"), text("euc-jp")},
         text("%A4%A2")},
        {"an empty name is UTF-8",
         {text("encodeuricomponent"), text("あ"), text("")},
         text("%E3%81%82")},
        {"a name that is no text is UTF-8",
         {text("encodeuricomponent"), text("あ"), ScriptValue::ofInteger(8)},
         text("%E3%81%82")},
        {"an unknown name", {text("encodeuricomponent"), text("a b"), text("latin1")}, missing()},
        {"a character the encoding lacks",
         {text("encodeuricomponent"), text("é"), text("sjis")},
         missing()},
        {"a number subject", {text("encodeuricomponent"), ScriptValue::ofReal(1.5)}, text("1.5")},
        {"decode", {text("decodeuricomponent"), text("a+b%20c")}, text("a b c")},
        {"decode in a named encoding",
         {text("decodeURIComponent"), text("%A4%A2"), text("EUC-JP")},
         text("あ")},
        {"decode cut off", {text("decodeuricomponent"), text("%E3%81")}, missing()},
        {"decode a lone percent sign", {text("decodeuricomponent"), text("100%")}, missing()},
        {"escape",
         {text("htmlspecialchars"), text("a<b & 'c'")},
         text("a&lt;b &amp; &#039;c&#039;")},
        {"unescape one level", {text("DecodeHTMLSpecialChars"), text("&amp;lt;")}, text("&lt;")},
        {"no URL", {text("parseurl"), text("not a url")}, missing()},
        {"unknown operation", {text("parsequery"), text("a=1")}, missing()},
        {"a list subject",
         {text("encodeuricomponent"), ScriptValue::ofList({text("a")})},
         missing()},
        {"one item", {text("encodeuricomponent")}, std::nullopt},
        {"no items", {}, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(textURL(row.items), row.expected) << row.name;
}

TEST(URLCommandsTest, ParseURLNamesTheQueryRecordAndAddsTheText) {
    const std::optional<ScriptValue> answer =
        textURL({text("ParseURL"), text("http://h/p?q=1&q=2")});
    ASSERT_TRUE(answer && answer->record());
    const ScriptRecord& parsed = *answer->record();
    EXPECT_EQ(parsed.size(), 20u);
    EXPECT_FALSE(parsed.find("queryComponents"));
    ASSERT_TRUE(parsed.find("queryRecord"));
    EXPECT_EQ(*parsed.find("queryRecord"),
              ScriptValue::ofRecord(labelled({{"q", texts({"1", "2"})}})));
    ASSERT_TRUE(parsed.find("URL"));
    EXPECT_EQ(*parsed.find("URL"), text("http://h/p?q=1&q=2"));

    const std::optional<ScriptValue> noQuery = textURL({text("parseurl"), text("http://h/p")});
    ASSERT_TRUE(noQuery && noQuery->record());
    EXPECT_EQ(*noQuery->record()->find("queryRecord"), missing());
    EXPECT_EQ(*noQuery->record()->find("query"), missing());
}

TEST(URLCommandsTest, AnswersTheCommandEvent) {
    core::CommandOperations operations;
    addURLCommands(operations);
    auto send = [&](const ScriptValue& input) {
        return answerOf(operations, "handleAppleEvent_textURL", input);
    };
    EXPECT_EQ(send(ScriptValue::ofList({text("encodeuricomponent"), text("a b")})), text("a%20b"));
    const std::optional<ScriptValue> parsed =
        send(ScriptValue::ofList({text("parseurl"), text("http://h:81/?k=v")}));
    ASSERT_TRUE(parsed && parsed->record());
    EXPECT_EQ(*parsed->record()->find("port"), ScriptValue::ofInteger(81));
    EXPECT_EQ(*parsed->record()->find("baseURL"), missing());
    EXPECT_EQ(send(text("parseurl")), std::nullopt);
}

}  // namespace
}  // namespace quorvik::commands
