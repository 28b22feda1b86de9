#include "commands/html_escaping.h"

#include <array>
#include <utility>

namespace quorvik::commands {

namespace {

using Replacement = std::pair<std::string_view, std::string_view>;

// Every occurrence of the first text replaced by the second, scanning left to right.
std::string replacedAll(std::string_view text, const Replacement& replacement) {
    const auto& [from, to] = replacement;
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t found; (found = text.find(from, at)) != std::string_view::npos;
         at = found + from.size()) {
        out.append(text, at, found - at);
        out.append(to);
    }
    out.append(text, at);
    return out;
}

// The replacements run one after the other, each over the result of the one before: the
// order is what makes escaping and unescaping each one level deep.
template <size_t N>
std::string replacedInTurn(std::string_view text, const std::array<Replacement, N>& steps) {
    std::string out(text);
    for (const Replacement& step : steps)
        out = replacedAll(out, step);
    return out;
}

constexpr std::array<Replacement, 5> kEscapes{{
    {"&", "&amp;"},
    {"\"", "&quot;"},
    {"'", "&#039;"},
    {"<", "&lt;"},
    {">", "&gt;"},
}};

constexpr std::array<Replacement, 5> kUnescapes{{
    {"&quot;", "\""},
    {"&#039;", "'"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&amp;", "&"},
}};

}  // namespace

std::string htmlSpecialchars(std::string_view text) {
    return replacedInTurn(text, kEscapes);
}

std::string decodeHtmlSpecialchars(std::string_view text) {
    return replacedInTurn(text, kUnescapes);
}

}  // namespace quorvik::commands
