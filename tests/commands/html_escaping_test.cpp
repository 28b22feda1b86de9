#include "commands/html_escaping.h"

#include <gtest/gtest.h>

namespace quorvik::commands {
namespace {

struct Row {
    const char* input;
    const char* expected;
};

TEST(HtmlEscapingTest, EscapesTheFiveCharactersOneLevelDeep) {
    const Row rows[] = {
        {"a<b & 'c'", "a&lt;b &amp; &#039;c&#039;"},
        {"\"q\" <i>", "&quot;q&quot; &lt;i&gt;"},
        // An entity in the text is escaped again, not kept.
        {"&lt;", "&amp;lt;"},
        {"&&", "&amp;&amp;"},
        {"é and 日本", "é and 日本"},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(htmlSpecialchars(row.input), row.expected) << row.input;
}

TEST(HtmlEscapingTest, UnescapesOneLevelAndLeavesOtherEntities) {
    const Row rows[] = {
        {"&amp;lt;", "&lt;"},
        {"&amp;amp;", "&amp;"},
        {"&lt;b&gt; &quot;q&quot; &#039;s&#039;", "<b> \"q\" 's'"},
        {"&&lt;", "&<"},
        // Only the five entities: named and decimal others stay, as do unterminated ones.
        {"&nbsp;&#39;&#60;", "&nbsp;&#39;&#60;"},
        {"&amp &lt", "&amp &lt"},
        {"&LT;", "&LT;"},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(decodeHtmlSpecialchars(row.input), row.expected) << row.input;
}

TEST(HtmlEscapingTest, UnescapingUndoesEscaping) {
    for (const char* text : {"&amp;lt;&quot;", "<<>>''\"\"&&", "a&#039;b", "plain"})
        EXPECT_EQ(decodeHtmlSpecialchars(htmlSpecialchars(text)), text) << text;
}

}  // namespace
}  // namespace quorvik::commands
