// What a window record asks its web view to load: a URL, or HTML text with an optional
// base URL. The "url" key is read as a file path or a URL; the loading itself is the
// windowing code's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorvik::webview {

struct LoadUrl {
    std::string url;
    bool operator==(const LoadUrl&) const = default;
};

struct LoadHtml {
    std::string html;
    std::optional<std::string> baseUrl;
    bool operator==(const LoadHtml&) const = default;
};

using ContentLoad = std::variant<LoadUrl, LoadHtml>;

// The file URL of an absolute path: "file://" and the path with every byte other than the
// unreserved characters (letters, digits, "-", ".", "_", "~") and "/" written as %XX.
std::string fileUrlOfPath(std::string_view absolutePath);

// The URL a script's text names: "~/" at the start stands for the home folder; a text that
// then starts with "/" is a file path and becomes its file URL; any other text is taken as
// written when it starts with a scheme and a colon ("https:", "about:"). None otherwise.
std::optional<std::string> urlOfText(std::string_view text, std::string_view homeFolder);

}  // namespace quorvik::webview
