#include "menubar/menu_text_format.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include "core/value/number_reading.h"
#include "core/value/value_description.h"
#include "menubar/html_text.h"
#include "menubar/image_sizing.h"

namespace quorvik::menubar {

namespace {

using platform::Menu;
using platform::MenuItem;
using platform::MenuPointer;

enum class LineKind {
    ContextMenuX,
    ContextMenuY,
    ImageMaxWidth,
    ImageMaxHeight,
    FontSize,
    BaseURL,
    Submenu,
    EndSubmenu,
    Disable,
    State,
    Image,
    Tag,
    SeparatorItem,
    Html,
    Title,  // "---title text": an item titled by the rest
};

struct LinePattern {
    LineKind kind;
    const char* pattern;
};

// Tried in this order; the first that matches decides. Without flags, "^" anchors at the
// start of the element only and "." stops at a line terminator, so a "(.+)" capture ends
// at the first line break. The captures that may span lines are the characters of
// "(?:.|\n|\r)+" (all but the other line terminators) written as one set, which ICU runs
// as a loop instead of keeping a backtracking frame per character: the alternation runs
// out of ICU's stack on long texts.
constexpr LinePattern kLinePatterns[] = {
    {LineKind::ContextMenuX, "^---contextMenuPositionX (.+)"},
    {LineKind::ContextMenuY, "^---contextMenuPositionY (.+)"},
    {LineKind::ImageMaxWidth, "^---imageMaxWidth (.+)"},
    {LineKind::ImageMaxHeight, "^---imageMaxHeight (.+)"},
    {LineKind::FontSize, "^---fontSize (.+)"},
    {LineKind::BaseURL, "^---baseURL (.+)"},
    {LineKind::Submenu, "^---submenu"},
    {LineKind::EndSubmenu, "^---end submenu"},
    {LineKind::Disable, "^---disable"},
    {LineKind::State, "^---state (.+)"},
    {LineKind::Image, "^---(image|icon) (.+)"},
    {LineKind::Tag, "^---tag (.+)"},
    {LineKind::SeparatorItem, "^---separatorItem"},
    {LineKind::Html, "^---html ([^\\u000b\\u000c\\u0085\\u2028\\u2029]+)"},
    {LineKind::Title, "^---title ([^\\u000b\\u000c\\u0085\\u2028\\u2029]+)"},
};

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};
using UTextPointer = std::unique_ptr<UText, UTextCloser>;

// What one element of a description says: its kind and its captures, or a title line.
struct Line {
    LineKind kind = LineKind::Title;
    std::vector<std::string> captures;  // group 1, 2...; for a title line the title
};

struct CompiledPattern {
    LineKind kind;
    std::unique_ptr<icu::RegexPattern> pattern;
};

// The patterns, compiled once: a compiled pattern never changes and may be shared between
// threads, and each reader makes its own matchers from it.
const std::vector<CompiledPattern>& compiledPatterns() {
    static const std::vector<CompiledPattern> compiled = [] {
        std::vector<CompiledPattern> patterns;
        for (const LinePattern& line : kLinePatterns) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError where;
            std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(
                icu::UnicodeString::fromUTF8(line.pattern), 0, where, status));
            // The patterns are constants; one that fails to compile would match nothing,
            // which the tests of every directive catch.
            if (U_SUCCESS(status) && pattern) patterns.push_back({line.kind, std::move(pattern)});
        }
        return patterns;
    }();
    return compiled;
}

class LineReader {
  public:
    LineReader() {
        for (const CompiledPattern& compiled : compiledPatterns()) {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::RegexMatcher> matcher(compiled.pattern->matcher(status));
            if (U_SUCCESS(status) && matcher)
                matchers_.push_back({compiled.kind, std::move(matcher)});
        }
    }

    Line read(const std::string& element) {
        // Every pattern starts with "---": anything else is a title as it stands.
        if (!element.starts_with("---")) return {LineKind::Title, {element}};
        UErrorCode status = U_ZERO_ERROR;
        // Matched on the UTF-8 bytes themselves, so that capture positions are byte
        // offsets and captures keep the bytes as given, valid UTF-8 or not.
        UTextPointer text(
            utext_openUTF8(nullptr, element.data(), int64_t(element.size()), &status));
        if (U_FAILURE(status)) return {LineKind::Title, {element}};
        for (const KindMatcher& matcher : matchers_) {
            if (auto captures = match(*matcher.matcher, text.get(), element))
                return {matcher.kind, std::move(*captures)};
        }
        return {LineKind::Title, {element}};
    }

  private:
    struct KindMatcher {
        LineKind kind;
        std::unique_ptr<icu::RegexMatcher> matcher;
    };

    static std::optional<std::vector<std::string>> match(icu::RegexMatcher& matcher, UText* text,
                                                         const std::string& element) {
        UErrorCode status = U_ZERO_ERROR;
        matcher.reset(text);
        if (!matcher.find(0, status) || U_FAILURE(status)) return std::nullopt;
        std::vector<std::string> captures;
        for (int32_t group = 1; group <= matcher.groupCount(); ++group) {
            const int64_t start = matcher.start64(group, status);
            const int64_t end = matcher.end64(group, status);
            if (U_FAILURE(status) || start < 0 || end < start) return std::nullopt;
            captures.push_back(element.substr(size_t(start), size_t(end - start)));
        }
        return captures;
    }

    std::vector<KindMatcher> matchers_;
};

// A menu being built, with its depth below the root (0 for the root).
struct OpenMenu {
    MenuPointer menu;
    size_t depth = 0;
};

// Where the last item is: its menu and index (entries move as menus grow).
struct ItemPosition {
    OpenMenu menu;
    size_t index = 0;
};

// Submenus hang at most this deep below the root. Nobody can use a deeper menu, and a much
// deeper tree (some ten thousand levels) would exhaust the stack of the code that walks or
// frees it.
constexpr size_t kMaxSubmenuDepth = 100;

class MenuBuilder {
  public:
    explicit MenuBuilder(MenuBuildContext& context)
        : context_(context), root_(std::make_shared<Menu>()) {
        openMenus_.push_back({root_, 0});
        context_.contextMenuX.clear();
        context_.contextMenuY.clear();
    }

    void read(const std::string& element) {
        Line line = lines_.read(element);
        std::vector<std::string>& captures = line.captures;
        switch (line.kind) {
            case LineKind::ContextMenuX:
                context_.contextMenuX = std::move(captures[0]);
                break;
            case LineKind::ContextMenuY:
                context_.contextMenuY = std::move(captures[0]);
                break;
            case LineKind::ImageMaxWidth:
                imageMaxWidth_ = leadingInteger(captures[0]);
                break;
            case LineKind::ImageMaxHeight:
                imageMaxHeight_ = leadingInteger(captures[0]);
                break;
            case LineKind::FontSize:
                break;  // accepted for older scripts; menus use the system's font size
            case LineKind::BaseURL:
                baseURL_ = std::move(captures[0]);
                break;
            case LineKind::Submenu:
                openSubmenu();
                break;
            case LineKind::EndSubmenu:
                if (openMenus_.size() > 1) openMenus_.pop_back();
                break;
            case LineKind::Disable:
                if (MenuItem* item = lastItem()) item->enabled = false;
                break;
            case LineKind::State:
                if (MenuItem* item = lastItem()) setState(*item, captures[0]);
                break;
            case LineKind::Image:
                if (MenuItem* item = lastItem()) setImage(*item, captures[0], captures[1]);
                break;
            case LineKind::Tag:
                if (MenuItem* item = lastItem()) item->tag = leadingInteger(captures[0]);
                break;
            case LineKind::SeparatorItem:
                openMenus_.back().menu->entries.emplace_back(platform::MenuSeparator{});
                break;
            case LineKind::Html:
                if (MenuItem* item = lastItem())
                    item->styledTitle = styledTextFromHtml(captures[0], baseURL_);
                break;
            case LineKind::Title:
                addItem(std::move(captures[0]));
                break;
        }
    }

    MenuPointer menu() const { return root_; }

  private:
    MenuItem* lastItem() {
        if (!lastItem_) return nullptr;
        return std::get_if<MenuItem>(&lastItem_->menu.menu->entries[lastItem_->index]);
    }

    void addItem(std::string title) {
        MenuItem item;
        item.title = std::move(title);
        item.action = platform::MenuAction::SelectMenu;
        const OpenMenu& open = openMenus_.back();
        open.menu->entries.emplace_back(std::move(item));
        lastItem_ = ItemPosition{open, open.menu->entries.size() - 1};
    }

    // The new menu hangs under the last item; with no last item, or below the deepest
    // level, it hangs nowhere, and what is built into it is shown nowhere.
    void openSubmenu() {
        OpenMenu submenu{std::make_shared<Menu>(), lastItem_ ? lastItem_->menu.depth + 1 : 1};
        MenuItem* item = lastItem();
        if (item && submenu.depth <= kMaxSubmenuDepth) item->submenu = submenu.menu;
        openMenus_.push_back(std::move(submenu));
    }

    static void setState(MenuItem& item, const std::string& state) {
        if (state == "on" || state == "1" || state == "true")
            item.state = platform::MenuItemState::On;
        else if (state == "mixed" || state == "-1")
            item.state = platform::MenuItemState::Mixed;
        // Anything else, "off" included, leaves the state as it is.
    }

    void setImage(MenuItem& item, const std::string& kind, std::string reference) {
        if (reference.starts_with("~/"))
            reference = context_.homeDirectory + "/" + reference.substr(2);
        const platform::ImagePointer image = loadImage(kind, reference);
        if (!image) return;
        // The loader and the named pictures may share this picture with other menus, so
        // the size is set on a copy.
        auto sized = std::make_shared<platform::Image>(*image);
        setSizeWithMaxWidth(*sized, limit(imageMaxWidth_), limit(imageMaxHeight_));
        item.image = std::move(sized);
    }

    platform::ImagePointer loadImage(const std::string& kind, const std::string& reference) {
        if (kind == "icon") {
            const std::optional<std::string> path = context_.images.applicationPath(reference);
            return path ? context_.images.iconForFile(*path) : nullptr;
        }
        if (reference.starts_with("http:") || reference.starts_with("https:") ||
            reference.starts_with("file:"))
            return context_.images.loadURL(reference);
        if (reference.starts_with("qvik:")) {
            const auto named = context_.nameToImageDic.find(reference);
            return named == context_.nameToImageDic.end() ? nullptr : named->second;
        }
        return context_.images.loadFile(reference);
    }

    // A maximum of 0 or less sets no limit.
    static float limit(int64_t maximum) { return maximum > 0 ? float(maximum) : 0.0f; }

    MenuBuildContext& context_;
    LineReader lines_;
    MenuPointer root_;
    std::vector<OpenMenu> openMenus_;  // the root first, the innermost open menu last
    std::optional<ItemPosition> lastItem_;
    int64_t imageMaxWidth_ = 0;
    int64_t imageMaxHeight_ = 0;
    std::optional<std::string> baseURL_;
};

}  // namespace

MenuPointer menuWithArray(const ScriptList& description, MenuBuildContext& context) {
    MenuBuilder builder(context);
    for (const ScriptValue& element : description) {
        if (const std::string* text = element.text())
            builder.read(*text);
        else
            builder.read(quorvik::description(element));
    }
    return builder.menu();
}

}  // namespace quorvik::menubar
