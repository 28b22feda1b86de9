#include "menubar/image_references.h"

#include <memory>
#include <optional>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "core/base/ascii.h"

namespace quorvik::menubar {

namespace {

std::string expandHome(std::string_view text, std::string_view home) {
    if (home.empty() || !text.starts_with("~/")) return std::string(text);
    std::string expanded(home);
    if (!expanded.ends_with('/')) expanded += '/';
    expanded += text.substr(2);
    return expanded;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (asciiLower(text[i]) != prefix[i]) return false;
    }
    return true;
}

// The application name of an "icon NAME" reference anywhere in the text; "." stops at a
// line end, so the name runs to the end of its line.
std::optional<std::string> iconReferenceName(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    icu::RegexMatcher matcher(icu::UnicodeString(u"icon (.+)"), input, 0, status);
    if (U_FAILURE(status) || !matcher.find(status) || U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString captured = matcher.group(1, status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string name;
    captured.toUTF8String(name);
    return name;
}

}  // namespace

platform::ImagePointer imageWithPathOrURL(std::string_view text, platform::ImageLoader& loader,
                                          std::string_view home) {
    const std::string expanded = expandHome(text, home);
    if (startsWithIgnoringCase(expanded, "http:") || startsWithIgnoringCase(expanded, "https:") ||
        startsWithIgnoringCase(expanded, "file:")) {
        return loader.loadURL(expanded);
    }
    return loader.loadFile(expanded);
}

platform::ImagePointer iconImageWithPath(std::string_view name, platform::ImageLoader& loader,
                                         std::string_view home) {
    const std::optional<std::string> application = loader.applicationPath(expandHome(name, home));
    if (!application) return nullptr;
    const platform::ImagePointer icon = loader.iconForFile(*application);
    if (!icon) return nullptr;
    // The same pixels under the name the script used, which is what a reader wants to see.
    auto named = std::make_shared<platform::Image>(icon->pixelWidth(), icon->pixelHeight(),
                                                   icon->rgba(), "icon " + std::string(name));
    named->setSize(icon->width(), icon->height());
    return named;
}

platform::ImagePointer resolveImageReference(
    std::string_view text, const std::map<std::string, platform::ImagePointer>& nameToImageDic,
    platform::ImageLoader& loader, std::string_view home) {
    if (const auto entry = nameToImageDic.find(std::string(text));
        entry != nameToImageDic.end() && entry->second) {
        return entry->second;
    }
    if (const std::optional<std::string> name = iconReferenceName(text)) {
        return iconImageWithPath(*name, loader, home);
    }
    return imageWithPathOrURL(text, loader, home);
}

}  // namespace quorvik::menubar
