// Fuzz target: menu descriptions and HTML titles from scripts. The input is split at NUL
// bytes and at "\x1e" into the texts of a description, which is built into a menu with a
// loader that finds no pictures; the whole input is also read as HTML. Nothing may crash,
// the menu tree must be sound, and the Pango markup made from the HTML must parse as Pango
// reads it and show the text the HTML reads as.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glib.h>

#include "menubar/html_text.h"
#include "menubar/menu_text_format.h"

namespace {

using namespace quorvik;

void check(bool condition) {
    if (!condition) std::abort();
}

class NoImages : public platform::ImageLoader {
  public:
    platform::ImagePointer loadFile(const std::string&) override { return nullptr; }
    platform::ImagePointer loadURL(const std::string&) override { return nullptr; }
    std::optional<std::string> applicationPath(const std::string&) override { return std::nullopt; }
    platform::ImagePointer iconForFile(const std::string&) override { return nullptr; }
};

ScriptList descriptionOf(std::string_view bytes) {
    ScriptList description;
    size_t start = 0;
    for (size_t at = 0; at <= bytes.size(); ++at) {
        if (at == bytes.size() || bytes[at] == '\0' || bytes[at] == '\x1e') {
            description.push_back(
                ScriptValue::ofText(std::string(bytes.substr(start, at - start))));
            start = at + 1;
        }
    }
    return description;
}

// Items made from title lines all select; nothing below the root repeats a menu.
size_t checkMenu(const platform::Menu& menu, size_t depth) {
    check(depth <= 100);  // submenus hang at most 100 levels deep
    size_t items = 0;
    for (const platform::MenuEntry& entry : menu.entries) {
        const auto* item = std::get_if<platform::MenuItem>(&entry);
        if (!item) continue;
        ++items;
        check(item->action == platform::MenuAction::SelectMenu);
        // Reading HTML as text never makes it longer.
        if (item->styledTitle)
            check(item->styledTitle->plainText.size() <= item->styledTitle->html.size());
        if (item->submenu) items += checkMenu(*item->submenu, depth + 1);
    }
    return items;
}

struct ParseContextFree {
    void operator()(GMarkupParseContext* context) const { g_markup_parse_context_free(context); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// The text Pango markup shows, or none when GMarkup refuses it or it holds a tag or an
// attribute Pango does not know.
std::optional<std::string> markupText(const std::string& markup) {
    GMarkupParser parser{};
    parser.start_element = [](GMarkupParseContext*, const gchar* name, const gchar** attributes,
                              const gchar**, gpointer, GError** error) {
        const std::string_view tag = name;
        bool known = tag == "markup" || tag == "b" || tag == "i" || tag == "u" || tag == "s" ||
                     tag == "tt" || tag == "big" || tag == "small" || tag == "sub" ||
                     tag == "sup" || tag == "span";
        for (const gchar** attribute = attributes; *attribute; ++attribute) {
            const std::string_view key = *attribute;
            known = known && tag == "span" &&
                    (key == "foreground" || key == "weight" || key == "style" || key == "size");
        }
        if (!known) g_set_error(error, G_MARKUP_ERROR, G_MARKUP_ERROR_UNKNOWN_ELEMENT, "%s", name);
    };
    parser.text = [](GMarkupParseContext*, const gchar* text, gsize length, gpointer data,
                     GError**) { static_cast<std::string*>(data)->append(text, length); };
    std::string text;
    std::unique_ptr<GMarkupParseContext, ParseContextFree> context(
        g_markup_parse_context_new(&parser, GMarkupParseFlags(0), &text, nullptr));
    const std::string document = "<markup>" + markup + "</markup>";
    GError* rawError = nullptr;
    if (g_markup_parse_context_parse(context.get(), document.data(), gssize(document.size()),
                                     &rawError))
        g_markup_parse_context_end_parse(context.get(), &rawError);
    std::unique_ptr<GError, ErrorFree> error(rawError);
    if (error) return std::nullopt;
    return text;
}

// Text that markup holds unchanged: UTF-8 without control characters other than tab,
// line feed and return, and without non-characters.
bool markupHoldsAsIs(const std::string& text) {
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return false;
    for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at)) {
        const gunichar c = g_utf8_get_char(at);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
        if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::string contextMenuX = "x", contextMenuY = "y";
    const std::map<std::string, platform::ImagePointer> named;
    NoImages images;
    menubar::MenuBuildContext context{contextMenuX, contextMenuY, named, images, "/home/fuzz"};
    const ScriptList description = descriptionOf(bytes);
    const platform::MenuPointer menu = menubar::menuWithArray(description, context);
    check(menu != nullptr);
    // Every title line makes at most one item.
    check(checkMenu(*menu, 0) <= description.size());

    const std::string plain = menubar::plainTextFromHtml(bytes);
    check(plain.size() <= bytes.size());
    const std::string markup = menubar::pangoMarkupFromHtml(bytes);
    const std::optional<std::string> shown = markupText(markup);
    check(shown.has_value());
    // Text split by tags is escaped piece by piece, so bytes that are no UTF-8 on their own
    // may make UTF-8 once the tags between them are gone: compare only UTF-8 input.
    if (g_utf8_validate(bytes.data(), gssize(bytes.size()), nullptr) && markupHoldsAsIs(plain))
        check(*shown == plain);
    return 0;
}
