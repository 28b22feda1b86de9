#include "menubar/html_text.h"

#include <memory>
#include <set>
#include <string>

#include <glib.h>
#include <gtest/gtest.h>

namespace quorvik::menubar {
namespace {

struct HtmlRow {
    const char* html;
    const char* expected;
};

TEST(PlainTextFromHtml, TagsWhiteSpaceAndLineBreaks) {
    const HtmlRow rows[] = {
        {"", ""},
        {"plain", "plain"},
        {"<b>Hi</b> &amp; you", "Hi & you"},
        {"  a \n\t b  ", "a b"},
        {"a<b>b</b>c", "abc"},
        {"a <b> b </b> c", "a b c"},
        {"a<br>b", "a\nb"},
        {"a<BR/>b<br />c</br>d", "a\nb\nc\nd"},
        {"a<br><br>\n<br>b", "a\nb"},
        {"<br>a<br>", "a"},
        {"a <br> b", "a\nb"},
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"x<div>y</div>z", "x\ny\nz"},
        {"<ul>\n  <li>a</li>\n  <li>b</li>\n</ul>", "a\nb"},
        {"<h1>Title</h1>body<h6>end</h6>", "Title\nbody\nend"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc"},
        {"<P>upper</P><DIV>case</DIV>", "upper\ncase"},
        {"<a href=\"x\" title='a>b'>link</a>", "link"},
        {"<span title=a>b>t</span>", "b>t"},
        {"<img src=x.png alt=\"picture\">", ""},
    };
    for (const HtmlRow& row : rows)
        EXPECT_EQ(plainTextFromHtml(row.html), row.expected) << row.html;
}

TEST(PlainTextFromHtml, DroppedContentCommentsAndDeclarations) {
    const HtmlRow rows[] = {
        {"<script>var x = '<b>' + \"</p>\";</script>ok", "ok"},
        {"<style>b { color: red }</style>ok", "ok"},
        {"<SCRIPT type=x>a</script >b</SCRIPT>c", "bc"},
        {"<script>a</scripts>b</script>c", "c"},
        {"a<script>never closed", "a"},
        {"<head><title>T</title><meta charset=utf-8>text in head</head><body>ok</body>", "ok"},
        {"<html><head><title>T</title></head><body><p>ok</p></body></html>", "ok"},
        {"<title>T</title>ok", "ok"},
        {"<!-- a <b>comment</b> -->a<!DOCTYPE html>b<?xml version=\"1.0\"?>c", "abc"},
        {"a<!-->b<!--->c", "abc"},
        {"a<!-- never closed", "a"},
        {"a<![CDATA[x]]>b", "ab"},
    };
    for (const HtmlRow& row : rows)
        EXPECT_EQ(plainTextFromHtml(row.html), row.expected) << row.html;
}

TEST(PlainTextFromHtml, LessThanSignsThatStartNoTagAreText) {
    const HtmlRow rows[] = {
        {"a < b", "a < b"},
        {"a<3", "a<3"},
        {"1 <= 2", "1 <= 2"},
        {"x</>y", "xy"},
        {"x</3 y>z", "xz"},
        {"ends with <", "ends with <"},
        {"ends with </", "ends with </"},
        {"a<b", "a"},
        {"a<b c='unclosed", "a"},
    };
    for (const HtmlRow& row : rows)
        EXPECT_EQ(plainTextFromHtml(row.html), row.expected) << row.html;
}

TEST(PlainTextFromHtml, Preformatted) {
    const HtmlRow rows[] = {
        {"<pre>  a\n   b</pre>", "  a\n   b"},
        {"<pre>\nfirst line end dropped</pre>", "first line end dropped"},
        {"<pre>\n\nonly one dropped</pre>", "\nonly one dropped"},
        {"<pre><b>\n</b>x</pre>", "\nx"},
        {"<pre>a\r\nb\rc</pre>", "a\nb\nc"},
        {"x <pre> y </pre> z", "x\n y \nz"},
        {"<pre>a\n</pre>b", "a\nb"},
        {"<pre>a<pre>b</pre>  c  </pre>d   e", "a\nb\n  c  \nd e"},
    };
    for (const HtmlRow& row : rows)
        EXPECT_EQ(plainTextFromHtml(row.html), row.expected) << row.html;
}

TEST(PlainTextFromHtml, CharacterReferences) {
    const HtmlRow rows[] = {
        {"&lt;&gt;&quot;&apos;&amp;", "<>\"'&"},
        {"a&nbsp;&nbsp;b", "a\u00a0\u00a0b"},
        {"&copy;&reg;&mdash;&ndash;&hellip;&euro;&trade;", "©®—–…€™"},
        {"&iexcl;&eacute;&yuml;&Omega;&hearts;&diams;&sigmaf;", "¡éÿΩ♥♦ς"},
        {"&#65;&#x42;&#X43;&#233;&#0233;", "ABCéé"},
        {"&#x1F600; &#128512;", "\U0001F600 \U0001F600"},
        {"&#32;a&#10;&#9;b", "a b"},
        {"&#0;&#xD800;&#x110000;&#99999999999;", "&#0;&#xD800;&#x110000;&#99999999999;"},
        {"&#;&#x;&#12a;&#65", "&#;&#x;&#12a;&#65"},
        {"&bogus; & &amp &AMP; &Eacute;", "&bogus; & &amp &AMP; É"},
        {"&amp;lt;", "&lt;"},
        {"&&amp;;", "&&;"},
        {"<p title='&amp;'>&lt;b&gt;not bold&lt;/b&gt;</p>", "<b>not bold</b>"},
    };
    for (const HtmlRow& row : rows)
        EXPECT_EQ(plainTextFromHtml(row.html), row.expected) << row.html;
}

TEST(PlainTextFromHtml, BytesThatAreNotUtf8StayAsTheyAre) {
    EXPECT_EQ(plainTextFromHtml("a\xff<b>\xc3</b>"), "a\xff\xc3");
}

TEST(StyledTextFromHtml, KeepsTheHtmlAndTheBaseUrl) {
    const platform::StyledText styled =
        styledTextFromHtml("<b>Hi</b> &amp; you", std::string("http://example.org/"));
    EXPECT_EQ(styled.html, "<b>Hi</b> &amp; you");
    ASSERT_TRUE(styled.baseURL.has_value());
    EXPECT_EQ(*styled.baseURL, "http://example.org/");
    EXPECT_EQ(styled.plainText, "Hi & you");
    EXPECT_FALSE(styledTextFromHtml("x", std::nullopt).baseURL.has_value());
}

// ---- Pango markup

struct ParseContextFree {
    void operator()(GMarkupParseContext* context) const { g_markup_parse_context_free(context); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// Markup read the way Pango reads it (wrapped in <markup>): the text it shows, or why it
// would be refused, counting tags and attributes Pango does not know as refusals.
struct MarkupReading {
    std::string text;
    std::string error;
};

MarkupReading readPangoMarkup(const std::string& markup) {
    static const std::set<std::string> kTags = {"markup", "b",     "i",   "u",   "s",   "tt",
                                                "big",    "small", "sub", "sup", "span"};
    static const std::set<std::string> kSpanAttributes = {"foreground", "weight", "style", "size"};
    GMarkupParser parser{};
    parser.start_element = [](GMarkupParseContext*, const gchar* name, const gchar** attributes,
                              const gchar**, gpointer, GError** error) {
        const bool knownTag = kTags.count(name) > 0;
        bool knownAttributes = true;
        for (const gchar** attribute = attributes; *attribute; ++attribute)
            knownAttributes = knownAttributes && std::string(name) == "span" &&
                              kSpanAttributes.count(*attribute) > 0;
        if (!knownTag || !knownAttributes)
            g_set_error(error, G_MARKUP_ERROR, G_MARKUP_ERROR_UNKNOWN_ELEMENT, "unknown <%s>",
                        name);
    };
    parser.text = [](GMarkupParseContext*, const gchar* text, gsize length, gpointer data,
                     GError**) { static_cast<std::string*>(data)->append(text, length); };
    MarkupReading reading;
    std::unique_ptr<GMarkupParseContext, ParseContextFree> context(
        g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &reading.text, nullptr));
    const std::string document = "<markup>" + markup + "</markup>";
    GError* rawError = nullptr;
    if (g_markup_parse_context_parse(context.get(), document.data(), gssize(document.size()),
                                     &rawError))
        g_markup_parse_context_end_parse(context.get(), &rawError);
    std::unique_ptr<GError, ErrorFree> error(rawError);
    if (error) reading.error = error->message;
    return reading;
}

// Every markup made must parse, and show the text the HTML reads as.
void expectMarkup(const char* html, const char* expected) {
    const std::string markup = pangoMarkupFromHtml(html);
    EXPECT_EQ(markup, expected) << html;
    const MarkupReading reading = readPangoMarkup(markup);
    EXPECT_EQ(reading.error, "") << html;
    EXPECT_EQ(reading.text, plainTextFromHtml(html)) << html;
}

TEST(PangoMarkupFromHtml, StylingTagsBecomePangoTags) {
    const HtmlRow rows[] = {
        {"<b>bold</b> and <i>it</i>", "<b>bold</b> and <i>it</i>"},
        {"<strong>a</strong><em>b</em><u>c</u><s>d</s><strike>e</strike><del>f</del>",
         "<b>a</b><i>b</i><u>c</u><s>d</s><s>e</s><s>f</s>"},
        {"<tt>g</tt><code>h</code><big>i</big><small>j</small><sub>k</sub><sup>l</sup>",
         "<tt>g</tt><tt>h</tt><big>i</big><small>j</small><sub>k</sub><sup>l</sup>"},
        {"<B>upper</B>", "<b>upper</b>"},
        {"<a href='x'>link</a> <p>para</p>", "link\npara"},
        {"<b>a<br>b</b>", "<b>a\nb</b>"},
        {"a <b> b </b> c", "a <b>b</b> c"},
        {"<b></b>x<i> </i>", "x"},
        {"<b>a<i>b</b>c</i>", "<b>a<i>b</i></b><i>c</i>"},
        {"<b>a<i>b<u>c</b>d</u>e</i>", "<b>a<i>b<u>c</u></i></b><i><u>d</u>e</i>"},
        {"<b>never closed", "<b>never closed</b>"},
        {"</b>x</i>", "x"},
        {"<b>a<b>b</b>c</b>", "<b>a<b>b</b>c</b>"},
        {"<head><b>hidden</b></head><b>shown</b>", "<b>shown</b>"},
    };
    for (const HtmlRow& row : rows)
        expectMarkup(row.html, row.expected);
}

TEST(PangoMarkupFromHtml, SpansAndFontsKeepColorWeightStyleAndSize) {
    const HtmlRow rows[] = {
        {"<font color=red>r</font>", "<span foreground=\"#ff0000\">r</span>"},
        {"<font color=\"#0F0\">g</font>", "<span foreground=\"#00ff00\">g</span>"},
        {"<font color=\"00ff80\">g</font>", "<span foreground=\"#00ff80\">g</span>"},
        {"<span style=\"color: #0000FF; font-weight: bold; font-style: italic; "
         "font-size: 12px\">x</span>",
         "<span foreground=\"#0000ff\" weight=\"bold\" style=\"italic\" size=\"12288\">x</span>"},
        {"<span style='COLOR:rgb(300, 0, 128);font-size:1.5pt'>x</span>",
         "<span foreground=\"#ff0080\" size=\"1536\">x</span>"},
        {"<span style='font-weight:700'>b</span><span style='font-weight:400'>n</span>",
         "<span weight=\"bold\">b</span><span weight=\"normal\">n</span>"},
        {"<span style='font-style: oblique'>o</span>", "<span style=\"oblique\">o</span>"},
        {"<font color=green style='color: blue'>later wins</font>",
         "<span foreground=\"#0000ff\">later wins</span>"},
        {"<span style='color: url(x); font-size: 12em; font-weight: heavy'>x</span>", "x"},
        {"<span style='color: \"><b>'>x</span>", "x"},
        {"<font color=#12>x</font><font color=\"rgb(1,2)\">y</font>", "xy"},
        {"<span>plain</span>", "plain"},
        {"<span style=';;:;color'>plain</span>", "plain"},
    };
    for (const HtmlRow& row : rows)
        expectMarkup(row.html, row.expected);
}

TEST(PangoMarkupFromHtml, TextIsEscaped) {
    const HtmlRow rows[] = {
        {"a &amp; b &lt;c&gt; \"q\" 'x'", "a &amp; b &lt;c&gt; &quot;q&quot; &apos;x&apos;"},
        {"1 < 2 > 0 & so", "1 &lt; 2 &gt; 0 &amp; so"},
        {"&#60;b&#62;", "&lt;b&gt;"},
        {"caf&eacute; \U0001F600", "café \U0001F600"},
    };
    for (const HtmlRow& row : rows)
        expectMarkup(row.html, row.expected);
}

// GMarkup refuses bytes that are no UTF-8 and most control characters.
TEST(PangoMarkupFromHtml, WhatMarkupCannotHoldBecomesAReplacementCharacter) {
    const HtmlRow rows[] = {
        {"a\x01"
         "b",
         "a\uFFFDb"},
        {"a&#1;b", "a\uFFFDb"},
        {"\xff<b>\xc3</b>", "\uFFFD<b>\uFFFD</b>"},
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"&#xFFFE;", "\uFFFD"},
    };
    for (const HtmlRow& row : rows) {
        const std::string markup = pangoMarkupFromHtml(row.html);
        EXPECT_EQ(markup, row.expected) << row.html;
        EXPECT_EQ(readPangoMarkup(markup).error, "") << row.html;
    }
}

}  // namespace
}  // namespace quorvik::menubar
