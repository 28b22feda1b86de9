#include "commands/url_parsing.h"

#include <gtest/gtest.h>

#include "../support/script_values.h"
#include "commands/url_record.h"

namespace quorvik::commands {
namespace {

using namespace quorvik::testing;

ScriptValue record(std::initializer_list<std::pair<const char*, ScriptValue>> fields) {
    ScriptRecord result;
    for (const auto& [key, value] : fields)
        result.set(key, value);
    return ScriptValue::ofRecord(std::move(result));
}

// The URL record of a text; an empty record when the text is no URL.
ScriptRecord recordOf(const char* url) {
    const std::optional<URLParts> parts = parseURL(url);
    return parts ? parseURLToDictionary(*parts) : ScriptRecord();
}

struct Expectation {
    const char* key;
    ScriptValue value;
};

struct Row {
    const char* url;
    std::vector<Expectation> expected;
};

void expectRecords(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const ScriptRecord parsed = recordOf(row.url);
        ASSERT_FALSE(parsed.empty()) << row.url;
        for (const Expectation& expected : row.expected) {
            const ScriptValue* value = parsed.find(std::string_view(expected.key));
            ASSERT_TRUE(value) << row.url << " " << expected.key;
            EXPECT_EQ(*value, expected.value) << row.url << " " << expected.key;
        }
    }
}

TEST(URLParsingTest, WebURLWithEveryPart) {
    const char* const url = "http://example.com:8080/a/b.txt?x=1&y=a+b&x=%E3%81%82#top";
    const ScriptRecord expected =
        *record({
                    {"absoluteString", text(url)},
                    {"absoluteURL", text(url)},
                    {"baseURL", missing()},
                    {"fragment", text("top")},
                    {"host", text("example.com")},
                    {"lastPathComponent", text("b.txt")},
                    {"parameterString", missing()},
                    {"password", missing()},
                    {"path", text("/a/b.txt")},
                    {"pathComponents", texts({"/", "a", "b.txt"})},
                    {"pathExtension", text("txt")},
                    {"port", ScriptValue::ofInteger(8080)},
                    {"query", text("x=1&y=a+b&x=%E3%81%82")},
                    {"relativePath", text("/a/b.txt")},
                    {"relativeString", text(url)},
                    {"resourceSpecifier",
                     text("//example.com:8080/a/b.txt?x=1&y=a+b&x=%E3%81%82#top")},
                    {"scheme", text("http")},
                    {"user", missing()},
                    {"queryComponents", record({{"x", texts({"1", "あ"})}, {"y", texts({"a b"})}})},
                })
             .record();
    EXPECT_EQ(recordOf(url), expected);
}

TEST(URLParsingTest, Authority) {
    expectRecords({
        {"ftp://me:p%40ss@[::1]:21/f",
         {{"user", text("me")},
          {"password", text("p@ss")},
          {"host", text("::1")},
          {"port", ScriptValue::ofInteger(21)}}},
        {"http://me@h", {{"user", text("me")}, {"password", missing()}, {"host", text("h")}}},
        {"http://me:@h", {{"user", text("me")}, {"password", text("")}}},
        {"http://a%20b:c%FFd@h", {{"user", text("a b")}, {"password", text("c%FFd")}}},
        {"http://h:/x", {{"host", text("h")}, {"port", missing()}}},
        {"http://h:0065535", {{"port", ScriptValue::ofInteger(65535)}}},
        {"http://h?q", {{"host", text("h")}, {"path", text("")}, {"query", text("q")}}},
        {"file:///tmp/x", {{"host", missing()}, {"path", text("/tmp/x")}}},
        {"//h/p", {{"scheme", missing()}, {"host", text("h")}, {"path", text("/p")}}},
    });
}

TEST(URLParsingTest, PathAndItsElements) {
    expectRecords({
        {"ftp://h/dir/file.tar.gz;type=i",
         {{"path", text("/dir/file.tar.gz")},
          {"parameterString", text("type=i")},
          {"lastPathComponent", text("file.tar.gz")},
          {"pathExtension", text("gz")}}},
        // Parameters belong to the last element only.
        {"http://h/a;x/b", {{"path", text("/a;x/b")}, {"parameterString", missing()}}},
        {"file:///tmp/My%20File.txt",
         {{"path", text("/tmp/My File.txt")},
          {"pathComponents", texts({"/", "tmp", "My File.txt"})},
          {"lastPathComponent", text("My File.txt")}}},
        // An escaped slash stays inside its element.
        {"http://h/a%2Fb/c",
         {{"path", text("/a/b/c")}, {"pathComponents", texts({"/", "a/b", "c"})}}},
        {"http://h/a+b", {{"path", text("/a+b")}}},
        {"http://h/%FF/x",
         {{"path", text("/%FF/x")}, {"pathComponents", texts({"/", "%FF", "x"})}}},
        {"http://h",
         {{"path", text("")},
          {"pathComponents", texts({})},
          {"lastPathComponent", text("")},
          {"pathExtension", text("")}}},
        {"http://h/",
         {{"path", text("/")}, {"pathComponents", texts({"/"})}, {"lastPathComponent", text("/")}}},
        {"http://h/a//b/",
         {{"pathComponents", texts({"/", "a", "b"})}, {"lastPathComponent", text("b")}}},
        {"http://h/.profile", {{"pathExtension", text("")}}},
        {"http://h/file.", {{"pathExtension", text("")}}},
        {"http://h/a.b/c", {{"pathExtension", text("")}}},
        {"docs/readme.md#intro",
         {{"scheme", missing()},
          {"resourceSpecifier", text("docs/readme.md#intro")},
          {"pathComponents", texts({"docs", "readme.md"})},
          {"fragment", text("intro")}}},
    });
}

TEST(URLParsingTest, QueryFragmentAndOpaqueURLs) {
    expectRecords({
        {"mailto:joe@example.com?subject=Hi%20there",
         {{"scheme", text("mailto")},
          {"host", missing()},
          {"user", missing()},
          {"path", text("joe@example.com")},
          {"resourceSpecifier", text("joe@example.com?subject=Hi%20there")},
          {"queryComponents", record({{"subject", texts({"Hi there"})}})}}},
        {"http://h/",
         {{"query", missing()}, {"queryComponents", missing()}, {"fragment", missing()}}},
        {"http://h/?", {{"query", text("")}, {"queryComponents", record({})}}},
        {"http://h/#", {{"fragment", text("")}, {"query", missing()}}},
        {"http://h/p#a?b", {{"fragment", text("a?b")}, {"query", missing()}}},
        {"urn:isbn:0451450523", {{"scheme", text("urn")}, {"path", text("isbn:0451450523")}}},
        {"1a:b", {{"scheme", missing()}, {"path", text("1a:b")}}},
    });
}

TEST(URLParsingTest, TextsThatAreNoURL) {
    for (const char* text :
         {"", "http://h/a b", "http://h/é", "http://h/%", "http://h/%4", "http://h/%zz",
          "http://h:port/", "http://h:70000/", "http://h/a#b#c", "http://h/[x]", "http://h/?[",
          "http://[::1/", "http://[::1]x/", "http://u[@h/", "http://h/<x>", "http://h/a\\b",
          "http://h/\"", "http://h/\x01", "http://h/\xff"}) {
        EXPECT_FALSE(parseURL(text)) << text;
    }
}

}  // namespace
}  // namespace quorvik::commands
