#include "menubar/html_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/ascii.h"
#include "core/base/utf8.h"

namespace quorvik::menubar {

namespace {

// ---- Characters

int hexDigitValue(char c) {
    if (isAsciiDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The white space of HTML: runs of it read as one blank.
bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isHtmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isHtmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isCharacter(uint32_t codePoint) {
    return codePoint > 0 && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// The code point whose UTF-8 form starts at text[at], and its length; a length of 0 when
// the bytes there are no well-formed UTF-8 (overlong, a surrogate, cut short...).
std::pair<uint32_t, size_t> decodeUtf8(std::string_view text, size_t at) {
    const auto lead = uint8_t(text[at]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    uint32_t codePoint = 0, smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return {0, 0};
    }
    if (at + length > text.size()) return {0, 0};
    for (size_t i = 1; i < length; ++i) {
        const auto next = uint8_t(text[at + i]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < smallest || !isCharacter(codePoint)) return {0, 0};
    return {codePoint, length};
}

// ---- Character references

// The HTML 4 entities of Latin-1, for U+00A0 to U+00FF in order.
constexpr std::array<std::string_view, 96> kLatin1Entities = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

struct NamedEntity {
    std::string_view name;
    uint32_t codePoint;
};

// The other entities of HTML 4 (markup, Greek, symbols, punctuation), and &apos;.
constexpr NamedEntity kOtherEntities[] = {
    {"quot", 34},     {"amp", 38},       {"apos", 39},      {"lt", 60},       {"gt", 62},
    {"OElig", 338},   {"oelig", 339},    {"Scaron", 352},   {"scaron", 353},  {"Yuml", 376},
    {"fnof", 402},    {"circ", 710},     {"tilde", 732},    {"Alpha", 913},   {"Beta", 914},
    {"Gamma", 915},   {"Delta", 916},    {"Epsilon", 917},  {"Zeta", 918},    {"Eta", 919},
    {"Theta", 920},   {"Iota", 921},     {"Kappa", 922},    {"Lambda", 923},  {"Mu", 924},
    {"Nu", 925},      {"Xi", 926},       {"Omicron", 927},  {"Pi", 928},      {"Rho", 929},
    {"Sigma", 931},   {"Tau", 932},      {"Upsilon", 933},  {"Phi", 934},     {"Chi", 935},
    {"Psi", 936},     {"Omega", 937},    {"alpha", 945},    {"beta", 946},    {"gamma", 947},
    {"delta", 948},   {"epsilon", 949},  {"zeta", 950},     {"eta", 951},     {"theta", 952},
    {"iota", 953},    {"kappa", 954},    {"lambda", 955},   {"mu", 956},      {"nu", 957},
    {"xi", 958},      {"omicron", 959},  {"pi", 960},       {"rho", 961},     {"sigmaf", 962},
    {"sigma", 963},   {"tau", 964},      {"upsilon", 965},  {"phi", 966},     {"chi", 967},
    {"psi", 968},     {"omega", 969},    {"thetasym", 977}, {"upsih", 978},   {"piv", 982},
    {"ensp", 8194},   {"emsp", 8195},    {"thinsp", 8201},  {"zwnj", 8204},   {"zwj", 8205},
    {"lrm", 8206},    {"rlm", 8207},     {"ndash", 8211},   {"mdash", 8212},  {"lsquo", 8216},
    {"rsquo", 8217},  {"sbquo", 8218},   {"ldquo", 8220},   {"rdquo", 8221},  {"bdquo", 8222},
    {"dagger", 8224}, {"Dagger", 8225},  {"bull", 8226},    {"hellip", 8230}, {"permil", 8240},
    {"prime", 8242},  {"Prime", 8243},   {"lsaquo", 8249},  {"rsaquo", 8250}, {"oline", 8254},
    {"frasl", 8260},  {"euro", 8364},    {"image", 8465},   {"weierp", 8472}, {"real", 8476},
    {"trade", 8482},  {"alefsym", 8501}, {"larr", 8592},    {"uarr", 8593},   {"rarr", 8594},
    {"darr", 8595},   {"harr", 8596},    {"crarr", 8629},   {"lArr", 8656},   {"uArr", 8657},
    {"rArr", 8658},   {"dArr", 8659},    {"hArr", 8660},    {"forall", 8704}, {"part", 8706},
    {"exist", 8707},  {"empty", 8709},   {"nabla", 8711},   {"isin", 8712},   {"notin", 8713},
    {"ni", 8715},     {"prod", 8719},    {"sum", 8721},     {"minus", 8722},  {"lowast", 8727},
    {"radic", 8730},  {"prop", 8733},    {"infin", 8734},   {"ang", 8736},    {"and", 8743},
    {"or", 8744},     {"cap", 8745},     {"cup", 8746},     {"int", 8747},    {"there4", 8756},
    {"sim", 8764},    {"cong", 8773},    {"asymp", 8776},   {"ne", 8800},     {"equiv", 8801},
    {"le", 8804},     {"ge", 8805},      {"sub", 8834},     {"sup", 8835},    {"nsub", 8836},
    {"sube", 8838},   {"supe", 8839},    {"oplus", 8853},   {"otimes", 8855}, {"perp", 8869},
    {"sdot", 8901},   {"lceil", 8968},   {"rceil", 8969},   {"lfloor", 8970}, {"rfloor", 8971},
    {"lang", 9001},   {"rang", 9002},    {"loz", 9674},     {"spades", 9824}, {"clubs", 9827},
    {"hearts", 9829}, {"diams", 9830},
};

std::optional<uint32_t> namedEntity(std::string_view name) {
    for (size_t i = 0; i < kLatin1Entities.size(); ++i)
        if (kLatin1Entities[i] == name) return uint32_t(0xA0 + i);
    for (const NamedEntity& entity : kOtherEntities)
        if (entity.name == name) return entity.codePoint;
    return std::nullopt;
}

// The code point of a numeric reference's digits ("233" or "xE9"), when they name one.
std::optional<uint32_t> numericReference(std::string_view digits) {
    const bool hex = !digits.empty() && (digits.front() == 'x' || digits.front() == 'X');
    if (hex) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = hex ? hexDigitValue(c) : (isAsciiDigit(c) ? c - '0' : -1);
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + uint32_t(digit);
        if (value > 0x10FFFF) return std::nullopt;  // stops before the value can overflow
    }
    if (!isCharacter(value)) return std::nullopt;
    return value;
}

// Text with its character references decoded; a reference that names nothing stays as it
// is written.
std::string decodeReferences(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t ampersand = text.find('&', at);
        out.append(text.substr(at, ampersand - at));
        if (ampersand == std::string_view::npos) break;
        at = ampersand + 1;
        // A name or number of letters and digits (and "#" before a number), then ";".
        size_t end = at;
        if (end < text.size() && text[end] == '#') ++end;
        while (end < text.size() && (isAsciiLetter(text[end]) || isAsciiDigit(text[end])))
            ++end;
        std::optional<uint32_t> codePoint;
        if (end < text.size() && text[end] == ';' && end > at) {
            const std::string_view body = text.substr(at, end - at);
            codePoint = body.front() == '#' ? numericReference(body.substr(1)) : namedEntity(body);
        }
        if (codePoint) {
            appendUtf8(out, *codePoint);
            at = end + 1;
        } else {
            out += '&';
        }
    }
    return out;
}

// ---- Tokens

struct Attribute {
    std::string name;  // lower case
    std::string value;
};

struct Token {
    enum class Kind { Text, StartTag, EndTag };
    Kind kind = Kind::Text;
    std::string_view text;  // Text: as written, references not yet decoded
    std::string name;       // tags: lower case
    std::vector<Attribute> attributes;

    // As in browsers, the first of two attributes of the same name counts.
    const std::string* attribute(std::string_view attributeName) const {
        for (const Attribute& candidate : attributes)
            if (candidate.name == attributeName) return &candidate.value;
        return nullptr;
    }
};

// Splits HTML into text and tags the way browsers do, forgivingly: a "<" that starts no
// tag is text, a tag cut off by the end of the input is dropped, comments, declarations
// and processing instructions are skipped, and so are the elements whose content is never
// shown as text (script, style, title).
class HtmlTokenizer {
  public:
    explicit HtmlTokenizer(std::string_view html) : html_(html) {}

    std::optional<Token> next() {
        while (at_ < html_.size()) {
            if (html_[at_] != '<') return text(html_.find('<', at_ + 1));
            const char after = charAt(at_ + 1);
            if (isAsciiLetter(after)) {
                if (auto tag = readTag(at_ + 1, Token::Kind::StartTag)) return tag;
                continue;
            }
            if (after == '/') {
                if (isAsciiLetter(charAt(at_ + 2))) {
                    if (auto tag = readTag(at_ + 2, Token::Kind::EndTag)) return tag;
                    continue;
                }
                if (at_ + 2 >= html_.size()) return text(html_.size());  // "</" at the end
                skipPast(">", at_ + 2);  // "</>" and "</3...>" are dropped
                continue;
            }
            if (after == '!' && html_.substr(at_ + 2, 2) == "--") {
                skipComment();
                continue;
            }
            if (after == '!' || after == '?') {
                skipPast(">", at_ + 2);
                continue;
            }
            return text(at_ + 1);  // a "<" that starts nothing
        }
        return std::nullopt;
    }

  private:
    char charAt(size_t position) const { return position < html_.size() ? html_[position] : '\0'; }

    Token text(size_t end) {
        end = std::min(end, html_.size());
        Token token;
        token.text = html_.substr(at_, end - at_);
        at_ = end;
        return token;
    }

    void skipPast(std::string_view marker, size_t from) {
        const size_t found = html_.find(marker, from);
        at_ = found == std::string_view::npos ? html_.size() : found + marker.size();
    }

    // "<!--" up to "-->"; "<!-->" and "<!--->" are empty comments.
    void skipComment() {
        const size_t body = at_ + 4;
        if (charAt(body) == '>') {
            at_ = body + 1;
        } else if (charAt(body) == '-' && charAt(body + 1) == '>') {
            at_ = body + 2;
        } else {
            skipPast("-->", body);
        }
    }

    // The tag whose name starts at nameStart; none when the input ends inside it, or when
    // it opens an element whose content is skipped.
    std::optional<Token> readTag(size_t nameStart, Token::Kind kind) {
        size_t position = nameStart;
        while (position < html_.size() && !isHtmlSpace(html_[position]) && html_[position] != '/' &&
               html_[position] != '>')
            ++position;
        Token token;
        token.kind = kind;
        token.name = asciiLowered(html_.substr(nameStart, position - nameStart));
        for (;;) {
            while (position < html_.size() &&
                   (isHtmlSpace(html_[position]) || html_[position] == '/'))
                ++position;
            if (position >= html_.size()) {
                at_ = html_.size();
                return std::nullopt;
            }
            if (html_[position] == '>') break;
            if (!readAttribute(position, token)) {
                at_ = html_.size();
                return std::nullopt;
            }
        }
        at_ = position + 1;
        if (kind == Token::Kind::StartTag && isSkippedElement(token.name)) {
            skipToEndTag(token.name);
            return std::nullopt;
        }
        return token;
    }

    // One attribute, name="value", name='value', name=value or name alone; false when the
    // input ends inside a quoted value.
    bool readAttribute(size_t& position, Token& token) {
        const size_t nameStart = position++;  // a leading "=" belongs to the name
        while (position < html_.size() && !isHtmlSpace(html_[position]) && html_[position] != '/' &&
               html_[position] != '>' && html_[position] != '=')
            ++position;
        Attribute attribute{asciiLowered(html_.substr(nameStart, position - nameStart)), ""};
        size_t afterName = position;
        while (afterName < html_.size() && isHtmlSpace(html_[afterName]))
            ++afterName;
        if (afterName < html_.size() && html_[afterName] == '=') {
            position = afterName + 1;
            while (position < html_.size() && isHtmlSpace(html_[position]))
                ++position;
            const char quote = charAt(position);
            if (quote == '"' || quote == '\'') {
                const size_t close = html_.find(quote, position + 1);
                if (close == std::string_view::npos) return false;
                attribute.value =
                    decodeReferences(html_.substr(position + 1, close - position - 1));
                position = close + 1;
            } else {
                const size_t valueStart = position;
                while (position < html_.size() && !isHtmlSpace(html_[position]) &&
                       html_[position] != '>')
                    ++position;
                attribute.value = decodeReferences(html_.substr(valueStart, position - valueStart));
            }
        }
        token.attributes.push_back(std::move(attribute));
        return true;
    }

    static bool isSkippedElement(std::string_view name) {
        return name == "script" || name == "style" || name == "title";
    }

    // Past the end tag of a skipped element, whatever its content looks like.
    void skipToEndTag(std::string_view name) {
        for (size_t from = at_;;) {
            const size_t open = html_.find("</", from);
            if (open == std::string_view::npos) {
                at_ = html_.size();
                return;
            }
            const size_t nameEnd = open + 2 + name.size();
            if (asciiLowered(html_.substr(open + 2, name.size())) == name &&
                (nameEnd >= html_.size() || isHtmlSpace(html_[nameEnd]) || html_[nameEnd] == '/' ||
                 html_[nameEnd] == '>')) {
                skipPast(">", nameEnd);
                return;
            }
            from = open + 2;
        }
    }

    std::string_view html_;
    size_t at_ = 0;
};

// ---- Styling for Pango

struct NamedColor {
    std::string_view name;
    std::string_view hex;
};

// The colors of HTML 4 and the CSS names most used with them. Pango knows the X11 names,
// some of which differ from CSS (X11 "green" is CSS "lime"), so names become numbers.
constexpr NamedColor kNamedColors[] = {
    {"black", "#000000"},     {"silver", "#c0c0c0"},    {"gray", "#808080"},
    {"grey", "#808080"},      {"white", "#ffffff"},     {"maroon", "#800000"},
    {"red", "#ff0000"},       {"purple", "#800080"},    {"fuchsia", "#ff00ff"},
    {"magenta", "#ff00ff"},   {"green", "#008000"},     {"lime", "#00ff00"},
    {"olive", "#808000"},     {"yellow", "#ffff00"},    {"navy", "#000080"},
    {"blue", "#0000ff"},      {"teal", "#008080"},      {"aqua", "#00ffff"},
    {"cyan", "#00ffff"},      {"orange", "#ffa500"},    {"pink", "#ffc0cb"},
    {"brown", "#a52a2a"},     {"gold", "#ffd700"},      {"indigo", "#4b0082"},
    {"violet", "#ee82ee"},    {"darkgray", "#a9a9a9"},  {"darkgrey", "#a9a9a9"},
    {"lightgray", "#d3d3d3"}, {"lightgrey", "#d3d3d3"}, {"darkred", "#8b0000"},
    {"darkgreen", "#006400"}, {"darkblue", "#00008b"},  {"orangered", "#ff4500"},
};

std::string hexColor(int red, int green, int blue) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", red, green, blue);
    return buffer;
}

// "rgb(255, 0, 0)" or "rgba(255, 0, 0, 0.5)" (the alpha is dropped); components are
// integers, clamped to 0-255.
std::optional<std::string> rgbFunctionColor(std::string_view value) {
    const size_t open = value.find('(');
    if (open == std::string_view::npos || value.back() != ')') return std::nullopt;
    const std::string_view function = trimmed(value.substr(0, open));
    if (function != "rgb" && function != "rgba") return std::nullopt;
    std::string_view arguments = value.substr(open + 1, value.size() - open - 2);
    int components[3];
    for (int& component : components) {
        const size_t comma = arguments.find(',');
        const std::string_view argument = trimmed(arguments.substr(0, comma));
        long number = 0;
        const auto [end, error] =
            std::from_chars(argument.data(), argument.data() + argument.size(), number);
        if (error != std::errc() || end != argument.data() + argument.size()) return std::nullopt;
        component = int(std::clamp(number, 0L, 255L));
        arguments =
            comma == std::string_view::npos ? std::string_view() : arguments.substr(comma + 1);
    }
    return hexColor(components[0], components[1], components[2]);
}

// A CSS color as "#rrggbb"; none for a form not understood.
std::optional<std::string> cssColor(std::string_view written) {
    const std::string value = asciiLowered(trimmed(written));
    if (value.empty()) return std::nullopt;
    std::string_view digits = value;
    if (digits.front() == '#') digits.remove_prefix(1);
    const bool allHex =
        std::all_of(digits.begin(), digits.end(), [](char c) { return hexDigitValue(c) >= 0; });
    // Six hex digits without "#" are an old HTML form still read by browsers.
    if (allHex && (digits.size() == 6 || (digits.size() == 3 && value.front() == '#'))) {
        if (digits.size() == 6) return "#" + std::string(digits);
        return std::string{'#', digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    }
    if (value.find('(') != std::string::npos) return rgbFunctionColor(value);
    for (const NamedColor& color : kNamedColors)
        if (color.name == value) return std::string(color.hex);
    return std::nullopt;
}

// A CSS font size in px or pt, as Pango's size in 1024ths of a point (a CSS pixel is
// read as a point, as menus are drawn at 72 pixels to the inch).
std::optional<long> pangoFontSize(std::string_view written) {
    const std::string value = asciiLowered(trimmed(written));
    if (!value.ends_with("px") && !value.ends_with("pt")) return std::nullopt;
    const std::string_view number = trimmed(std::string_view(value).substr(0, value.size() - 2));
    double points = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), points);
    if (error != std::errc() || end != number.data() + number.size() || !(points > 0))
        return std::nullopt;
    return std::lround(std::min(points, 1000.0) * 1024);
}

// The Pango attributes of a span or font: from color= and from the style's declarations,
// the later of the same attribute counting.
std::string spanAttributes(const Token& tag) {
    std::optional<std::string> foreground, weight, style;
    std::optional<long> size;
    if (const std::string* color = tag.attribute("color")) foreground = cssColor(*color);
    if (const std::string* declarations = tag.attribute("style")) {
        std::string_view rest = *declarations;
        while (!rest.empty()) {
            const size_t semicolon = rest.find(';');
            const std::string_view declaration = rest.substr(0, semicolon);
            rest = semicolon == std::string_view::npos ? std::string_view()
                                                       : rest.substr(semicolon + 1);
            const size_t colon = declaration.find(':');
            if (colon == std::string_view::npos) continue;
            const std::string property = asciiLowered(trimmed(declaration.substr(0, colon)));
            const std::string_view written = trimmed(declaration.substr(colon + 1));
            const std::string value = asciiLowered(written);
            if (property == "color") {
                if (auto color = cssColor(written)) foreground = std::move(color);
            } else if (property == "font-weight") {
                int numeric = 0;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), numeric);
                const bool isNumber = error == std::errc() && end == value.data() + value.size();
                if (value == "bold" || value == "bolder" || (isNumber && numeric >= 600))
                    weight = "bold";
                else if (value == "normal" || value == "lighter" || isNumber)
                    weight = "normal";
            } else if (property == "font-style") {
                if (value == "italic" || value == "oblique" || value == "normal") style = value;
            } else if (property == "font-size") {
                if (auto points = pangoFontSize(written)) size = points;
            }
        }
    }
    std::string attributes;
    if (foreground) attributes += " foreground=\"" + *foreground + "\"";
    if (weight) attributes += " weight=\"" + *weight + "\"";
    if (style) attributes += " style=\"" + *style + "\"";
    if (size) attributes += " size=\"" + std::to_string(*size) + "\"";
    return attributes;
}

// The Pango tag that shows an HTML element's styling, "span" for span and font, none for
// elements without styling of their own.
std::optional<std::string_view> pangoTagFor(std::string_view element) {
    static constexpr std::pair<std::string_view, std::string_view> kTags[] = {
        {"b", "b"},     {"strong", "b"}, {"i", "i"},       {"em", "i"},
        {"u", "u"},     {"s", "s"},      {"strike", "s"},  {"del", "s"},
        {"tt", "tt"},   {"code", "tt"},  {"big", "big"},   {"small", "small"},
        {"sub", "sub"}, {"sup", "sup"},  {"span", "span"}, {"font", "span"},
    };
    for (const auto& [html, pango] : kTags)
        if (html == element) return pango;
    return std::nullopt;
}

// Text for Pango markup: the five markup characters escaped, and what GMarkup refuses
// (bytes that are no UTF-8, control characters, non-characters) as U+FFFD.
void appendMarkupText(std::string& out, std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const auto [codePoint, length] = decodeUtf8(text, at);
        const bool control =
            codePoint < 0x20 && codePoint != '\t' && codePoint != '\n' && codePoint != '\r';
        const bool nonCharacter =
            (codePoint >= 0xFDD0 && codePoint <= 0xFDEF) || (codePoint & 0xFFFE) == 0xFFFE;
        if (length == 0 || control || nonCharacter) {
            out += "\xEF\xBF\xBD";
            at += std::max<size_t>(length, 1);
            continue;
        }
        switch (codePoint) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.append(text.substr(at, length));
        }
        at += length;
    }
}

// ---- Reading HTML as text

bool isBlockElement(std::string_view name) {
    static constexpr std::string_view kBlocks[] = {
        "address", "article", "aside", "blockquote", "center",   "dd",         "details", "dialog",
        "dir",     "div",     "dl",    "dt",         "fieldset", "figcaption", "figure",  "footer",
        "form",    "h1",      "h2",    "h3",         "h4",       "h5",         "h6",      "header",
        "hr",      "li",      "main",  "menu",       "nav",      "ol",         "p",       "pre",
        "section", "summary", "table", "tr",         "ul",       "caption",    "body",    "html",
    };
    return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
}

// Writes what HTML reads as, as plain text or as Pango markup. White space is held back
// until the next visible text decides what it becomes (nothing at the start or end, one
// blank, or one line break), and in markup the opening tags are held back the same way,
// so that empty elements leave nothing and blanks stay outside the tags.
class HtmlTextWriter {
  public:
    explicit HtmlTextWriter(bool markup) : markup_(markup) {}

    std::string write(std::string_view html) {
        HtmlTokenizer tokenizer(html);
        while (std::optional<Token> token = tokenizer.next()) {
            const bool rightAfterPre = std::exchange(rightAfterPre_, false);
            switch (token->kind) {
                case Token::Kind::Text:
                    text(decodeReferences(token->text), rightAfterPre);
                    break;
                case Token::Kind::StartTag:
                    startTag(*token);
                    break;
                case Token::Kind::EndTag:
                    endTag(token->name);
                    break;
            }
        }
        for (auto element = open_.rbegin(); element != open_.rend(); ++element)
            if (element->written) out_ += element->closing;
        return std::move(out_);
    }

  private:
    enum class Pending { Nothing, Blank, LineBreak };

    // An element with styling; its opening tag is written with the first text inside it.
    struct OpenElement {
        std::string name;
        std::string opening, closing;  // empty for a span without usable styling
        bool written = false;
    };

    // Styling elements nested deeper than this read as text only, which keeps closing
    // and reopening misnested tags cheap.
    static constexpr size_t kMaxOpenElements = 64;

    void startTag(const Token& tag) {
        const std::string& name = tag.name;
        if (name == "head") inHead_ = true;
        if (name == "body") inHead_ = false;
        if (name == "br") lineBreak();
        if (isBlockElement(name)) lineBreak();
        if (name == "td" || name == "th") blank();
        if (name == "pre") {
            ++preDepth_;
            rightAfterPre_ = true;
        }
        if (markup_ && open_.size() < kMaxOpenElements) {
            if (auto pangoTag = pangoTagFor(name)) {
                OpenElement element{name, "", "", false};
                const std::string attributes = *pangoTag == "span" ? spanAttributes(tag) : "";
                if (*pangoTag != "span" || !attributes.empty()) {
                    element.opening = "<" + std::string(*pangoTag) + attributes + ">";
                    element.closing = "</" + std::string(*pangoTag) + ">";
                }
                open_.push_back(std::move(element));
            }
        }
    }

    void endTag(const std::string& name) {
        if (name == "head") inHead_ = false;
        if (name == "br") lineBreak();  // browsers read </br> as <br>
        if (isBlockElement(name)) lineBreak();
        if (name == "pre" && preDepth_ > 0) --preDepth_;
        if (markup_) close(name);
    }

    // Closes the innermost open element of that name; elements opened inside it and not
    // yet closed are closed with it and reopened after it, as browsers do.
    void close(const std::string& name) {
        const auto found =
            std::find_if(open_.rbegin(), open_.rend(),
                         [&](const OpenElement& element) { return element.name == name; });
        if (found == open_.rend()) return;
        const auto position = std::prev(found.base());
        for (auto element = open_.rbegin(); element != found + 1; ++element)
            if (element->written) out_ += element->closing;
        for (auto element = std::next(position); element != open_.end(); ++element)
            element->written = false;
        open_.erase(position);
    }

    void lineBreak() { pending_ = Pending::LineBreak; }

    void blank() {
        if (pending_ == Pending::Nothing) pending_ = Pending::Blank;
    }

    void text(const std::string& decoded, bool rightAfterPre) {
        if (inHead_) return;
        if (preDepth_ > 0) {
            preformattedText(decoded, rightAfterPre);
            return;
        }
        size_t at = 0;
        while (at < decoded.size()) {
            if (isHtmlSpace(decoded[at])) {
                blank();
                ++at;
                continue;
            }
            size_t end = at;
            while (end < decoded.size() && !isHtmlSpace(decoded[end]))
                ++end;
            visible(std::string_view(decoded).substr(at, end - at));
            at = end;
        }
    }

    // Inside <pre> white space stays, with line ends made "\n" and, as in browsers, a
    // line end right after <pre> dropped.
    void preformattedText(const std::string& decoded, bool rightAfterPre) {
        std::string normalized;
        normalized.reserve(decoded.size());
        for (size_t at = 0; at < decoded.size(); ++at) {
            if (decoded[at] == '\r') {
                normalized += '\n';
                if (at + 1 < decoded.size() && decoded[at + 1] == '\n') ++at;
            } else {
                normalized += decoded[at];
            }
        }
        std::string_view content = normalized;
        if (rightAfterPre && content.starts_with('\n')) content.remove_prefix(1);
        if (!content.empty()) visible(content);
    }

    void visible(std::string_view text) {
        if (hasText_ && pending_ == Pending::Blank) writeText(" ");
        if (hasText_ && pending_ == Pending::LineBreak && !endsWithLineBreak_) writeText("\n");
        pending_ = Pending::Nothing;
        for (OpenElement& element : open_) {
            if (!element.written) out_ += element.opening;
            element.written = true;
        }
        writeText(text);
        hasText_ = true;
    }

    void writeText(std::string_view text) {
        if (markup_)
            appendMarkupText(out_, text);
        else
            out_.append(text);
        endsWithLineBreak_ = text.back() == '\n';
    }

    const bool markup_;
    std::string out_;
    std::vector<OpenElement> open_;
    Pending pending_ = Pending::Nothing;
    bool hasText_ = false;
    bool endsWithLineBreak_ = false;
    bool inHead_ = false;
    int preDepth_ = 0;
    bool rightAfterPre_ = false;
};

}  // namespace

std::string plainTextFromHtml(std::string_view html) {
    return HtmlTextWriter(false).write(html);
}

std::string pangoMarkupFromHtml(std::string_view html) {
    return HtmlTextWriter(true).write(html);
}

platform::StyledText styledTextFromHtml(std::string_view html, std::optional<std::string> baseURL) {
    return platform::StyledText{std::string(html), std::move(baseURL), plainTextFromHtml(html)};
}

}  // namespace quorvik::menubar
