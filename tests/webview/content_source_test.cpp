#include "webview/content_source.h"

#include <gtest/gtest.h>

namespace quorvik::webview {
namespace {

TEST(ContentSource, TextsBecomeFileUrlsOrUrlsWithASchemeOrNothing) {
    struct Row {
        const char* text;
        std::optional<std::string> url;
    };
    const Row rows[] = {
        {"~/page.html", "file:///home/ann/page.html"},
        {"/tmp/a b/ü?#%.html", "file:///tmp/a%20b/%C3%BC%3F%23%25.html"},
        {"/", "file:///"},
        {"https://example.com/a?b=1", "https://example.com/a?b=1"},
        {"about:blank", "about:blank"},
        {"x-my.app+1:thing", "x-my.app+1:thing"},
        // Only "~/" stands for the home folder.
        {"~ann/page.html", std::nullopt},
        {"page.html", std::nullopt},
        {"1http://x", std::nullopt},
        {":nothing", std::nullopt},
        {"we b:x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(urlOfText(row.text, "/home/ann"), row.url) << row.text;
}

TEST(ContentSource, AHomeFolderWithATrailingSlashGivesNoDoubledSlash) {
    EXPECT_EQ(urlOfText("~/a", "/home/ann/"), "file:///home/ann/a");
}

}  // namespace
}  // namespace quorvik::webview
