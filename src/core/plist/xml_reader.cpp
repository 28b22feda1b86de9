// The reader of the XML form: a small parser of the XML that property lists use, and the
// text forms of integers, reals and dates.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

#include "core/base/base64.h"
#include "core/base/utf8.h"
#include "core/descriptor/text_encoding.h"
#include "core/plist/plist_internal.h"

namespace quorvik::plist::detail {

namespace {

constexpr std::string_view kWhitespace = " \t\r\n";

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return text::equalsIgnoringAsciiCase(a, b);
}

std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
    if (equalsIgnoringCase(text, "nan")) return std::numeric_limits<double>::quiet_NaN();
    for (std::string_view name : {"inf", "+inf", "infinity", "+infinity"}) {
        if (equalsIgnoringCase(text, name)) return std::numeric_limits<double>::infinity();
    }
    for (std::string_view name : {"-inf", "-infinity"}) {
        if (equalsIgnoringCase(text, name)) return -std::numeric_limits<double>::infinity();
    }
    // from_chars takes a leading '-' but not '+', and would take "nan" and "inf" spelled
    // in other ways than those above.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    if (text.empty() || !(std::isdigit(uint8_t(text.back())) || text.back() == '.')) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A whole number, decimal or hexadecimal ("0x1F"), with an optional sign.
std::optional<int64_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || !std::isxdigit(uint8_t(text[0]))) return std::nullopt;
    uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr uint64_t kLargest = uint64_t(std::numeric_limits<int64_t>::max());
    if (negative) {
        if (magnitude > kLargest + 1) return std::nullopt;
        return magnitude == kLargest + 1 ? std::numeric_limits<int64_t>::min()
                                         : -int64_t(magnitude);
    }
    if (magnitude > kLargest) return std::nullopt;
    return int64_t(magnitude);
}

bool isLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t daysInMonth(int64_t year, int64_t month) {
    constexpr int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads exactly `count` digits at `at`.
std::optional<int64_t> digitsAt(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int64_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(uint8_t(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "YYYY-MM-DDTHH:MM:SS[.fraction](Z|+HH:MM|-HH:MM)" to seconds since the reference date.
std::optional<double> parseIsoDate(std::string_view text) {
    const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2),
               day = digitsAt(text, 8, 2), hour = digitsAt(text, 11, 2),
               minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    size_t at = 19;
    std::string fraction;
    if (at < text.size() && text[at] == '.') {
        const size_t end = text.find_first_not_of("0123456789", at + 1);
        fraction = std::string(text.substr(at + 1, end - at - 1));
        if (fraction.empty()) return std::nullopt;
        at = end == std::string_view::npos ? text.size() : end;
    }
    int64_t offset = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const auto offsetHours = digitsAt(text, at + 1, 2),
                   offsetMinutes = digitsAt(text, at + 4, 2);
        if (!offsetHours || !offsetMinutes || text[at + 3] != ':' || *offsetHours > 23 ||
            *offsetMinutes > 59) {
            return std::nullopt;
        }
        offset = (text[at] == '-' ? -1 : 1) * (*offsetHours * 3600 + *offsetMinutes * 60);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    const int64_t seconds = (daysFromCivil(*year, *month, *day) - kReferenceDay) * kSecondsPerDay +
                            *hour * 3600 + *minute * 60 + *second - offset;
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (fraction.empty()) return double(seconds);
    // The whole seconds and the fraction as one decimal number, so that it rounds once,
    // exactly as the writer's digits were chosen to.
    const std::string decimal = seconds >= 0 ? std::to_string(seconds) + "." + fraction
                                             : "-" + std::to_string(-seconds - 1) + "." +
                                                   decimalComplement(std::move(fraction));
    double value = 0;
    const auto [end, error] =
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    if (error != std::errc() || end != decimal.data() + decimal.size()) return std::nullopt;
    return value;
}

std::optional<double> parseDate(std::string_view text) {
    text = trimmed(text);
    if (digitsAt(text, 0, 4) && text.size() > 4 && text[4] == '-') return parseIsoDate(text);
    return parseReal(text);
}

struct Tag {
    std::string_view name;
    bool selfClosing = false;
    size_t offset = 0;  // of its '<'
};

class XmlReader {
  public:
    explicit XmlReader(std::string_view text) : text_(text) {}

    Result<Value> readDocument() {
        TRY(skipProlog());
        if (atEnd()) return failHere("the file holds no property list");
        const Tag root = TRY(readStartTag());
        if (root.name != "plist") {
            // A bare value without the <plist> element around it.
            Value value = TRY(readValue(root, 1));
            TRY(expectEnd());
            return value;
        }
        if (root.selfClosing) return failAt(root.offset, "<plist> holds no value");
        TRY(skipMisc());
        if (startsWith("</")) return failAt(root.offset, "<plist> holds no value");
        const Tag first = TRY(readElementStart("plist"));
        Value value = TRY(readValue(first, 1));
        TRY(skipMisc());
        if (atEnd()) return notClosed(root);
        if (!startsWith("</")) {
            return failHere("<plist> holds more than one value");
        }
        TRY(readEndTag(root));
        TRY(expectEnd());
        return value;
    }

  private:
    bool atEnd() const { return position_ >= text_.size(); }
    bool startsWith(std::string_view prefix) const {
        return text_.substr(position_).starts_with(prefix);
    }

    size_t lineAt(size_t offset) const {
        const std::string_view before = text_.substr(0, offset);
        return size_t(std::count(before.begin(), before.end(), '\n')) + 1;
    }
    std::string lineOf(size_t offset) const { return "line " + std::to_string(lineAt(offset)); }
    Failure<Error> failAt(size_t offset, const std::string& message) const {
        return fail(lineOf(offset) + ": " + message, offset);
    }
    Failure<Error> failHere(const std::string& message) const {
        return failAt(std::min(position_, text_.size()), message);
    }
    Failure<Error> notClosed(const Tag& tag) const {
        return failAt(tag.offset, "<" + std::string(tag.name) + "> is not closed");
    }

    // Moves past `terminator`, or fails with `unterminated` when it never comes.
    Result<void> skipPast(std::string_view terminator, const std::string& unterminated) {
        const size_t end = text_.find(terminator, position_);
        if (end == std::string_view::npos) return failHere(unterminated);
        position_ = end + terminator.size();
        return {};
    }

    void skipWhitespace() {
        while (!atEnd() && kWhitespace.find(text_[position_]) != std::string_view::npos)
            ++position_;
    }

    // Whitespace, comments and processing instructions, which may stand between elements.
    Result<void> skipMisc() {
        for (;;) {
            skipWhitespace();
            if (startsWith("<!--")) {
                TRY(skipPast("-->", "a comment is not closed"));
            } else if (startsWith("<?")) {
                TRY(skipPast("?>", "a processing instruction is not closed"));
            } else {
                return {};
            }
        }
    }

    Result<void> skipDoctype() {
        const size_t start = position_;
        char quote = 0;
        int brackets = 0;
        for (position_ += 2; !atEnd(); ++position_) {
            const char c = text_[position_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++position_;
                return {};
            }
        }
        return failAt(start, "the DOCTYPE is not closed");
    }

    Result<void> skipProlog() {
        for (;;) {
            TRY(skipMisc());
            if (!startsWith("<!DOCTYPE")) return {};
            TRY(skipDoctype());
        }
    }

    Result<void> expectEnd() {
        TRY(skipMisc());
        if (!atEnd()) {
            return failHere("unexpected \"" + excerpt(text_.substr(position_)) +
                            "\" after the property list");
        }
        return {};
    }

    // The start tag at the reading position, past its attributes.
    Result<Tag> readStartTag() {
        Tag tag;
        tag.offset = position_;
        if (atEnd() || text_[position_] != '<') {
            return failHere("unexpected text \"" + excerpt(text_.substr(position_)) + "\"");
        }
        ++position_;
        const size_t nameEnd = std::min(text_.find_first_of(" \t\r\n/>", position_), text_.size());
        tag.name = text_.substr(position_, nameEnd - position_);
        if (tag.name.empty() || tag.name.starts_with('!')) {
            return failAt(tag.offset, "unexpected \"" + excerpt(text_.substr(tag.offset)) + "\"");
        }
        position_ = nameEnd;
        for (;;) {
            skipWhitespace();
            if (atEnd()) return notClosed(tag);
            if (startsWith("/>")) {
                position_ += 2;
                tag.selfClosing = true;
                return tag;
            }
            if (text_[position_] == '>') {
                ++position_;
                return tag;
            }
            // An attribute: name = "value" or 'value'; its value does not matter.
            position_ = std::min(text_.find_first_of(" \t\r\n=/>", position_), text_.size());
            skipWhitespace();
            if (atEnd() || text_[position_] != '=') {
                return failAt(tag.offset,
                              "an attribute of <" + std::string(tag.name) + "> has no value");
            }
            ++position_;
            skipWhitespace();
            if (atEnd() || (text_[position_] != '"' && text_[position_] != '\'')) {
                return failAt(tag.offset, "an attribute of <" + std::string(tag.name) +
                                              "> has no quoted value");
            }
            const size_t close = text_.find(text_[position_], position_ + 1);
            if (close == std::string_view::npos) return notClosed(tag);
            position_ = close + 1;
        }
    }

    // The next element inside a container, which must not end before it.
    Result<Tag> readElementStart(std::string_view container) {
        TRY(skipMisc());
        if (atEnd()) return failHere("<" + std::string(container) + "> is not closed");
        return readStartTag();
    }

    Result<void> readEndTag(const Tag& tag) {
        const size_t start = position_;
        position_ += 2;  // "</"
        const size_t nameEnd = std::min(text_.find_first_of(" \t\r\n>", position_), text_.size());
        const std::string_view name = text_.substr(position_, nameEnd - position_);
        position_ = nameEnd;
        skipWhitespace();
        if (name != tag.name || atEnd() || text_[position_] != '>') {
            return failAt(start, "</" + excerpt(name) + "> where </" + std::string(tag.name) +
                                     "> of " + lineOf(tag.offset) + " belongs");
        }
        ++position_;
        return {};
    }

    // An entity or character reference, at its '&'.
    Result<void> readReference(std::string& out) {
        const size_t start = position_;
        const size_t semicolon = text_.find(';', position_);
        if (semicolon == std::string_view::npos || semicolon - position_ > 12) {
            return failHere("an '&' that starts no reference: \"" +
                            excerpt(text_.substr(position_)) + "\"");
        }
        const std::string_view name = text_.substr(position_ + 1, semicolon - position_ - 1);
        position_ = semicolon + 1;
        static constexpr std::pair<std::string_view, char> kEntities[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, character] : kEntities) {
            if (name == entity) {
                out += character;
                return {};
            }
        }
        if (name.starts_with('#')) {
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t codePoint = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                                      codePoint, hex ? 16 : 10);
            const bool scalar = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
            if (!digits.empty() && std::isxdigit(uint8_t(digits[0])) && error == std::errc() &&
                end == digits.data() + digits.size() && scalar) {
                appendUtf8(out, codePoint);
                return {};
            }
            return failAt(start, "&" + excerpt(name) + "; is not a Unicode character");
        }
        return failAt(start, "unknown entity &" + excerpt(name) + ";");
    }

    // The text inside an element that holds no other elements, up to its end tag.
    Result<std::string> readText(const Tag& tag) {
        std::string out;
        if (tag.selfClosing) return out;
        for (;;) {
            const size_t next = text_.find_first_of("<&", position_);
            if (next == std::string_view::npos) return notClosed(tag);
            out.append(text_.substr(position_, next - position_));
            position_ = next;
            if (text_[position_] == '&') {
                TRY(readReference(out));
            } else if (startsWith("</")) {
                TRY(readEndTag(tag));
                return out;
            } else if (startsWith("<![CDATA[")) {
                const size_t start = position_ + 9;
                const size_t end = text_.find("]]>", start);
                if (end == std::string_view::npos) return failHere("a CDATA section is not closed");
                out.append(text_.substr(start, end - start));
                position_ = end + 3;
            } else if (startsWith("<!--")) {
                TRY(skipPast("-->", "a comment is not closed"));
            } else if (startsWith("<?")) {
                TRY(skipPast("?>", "a processing instruction is not closed"));
            } else {
                return failHere("<" + std::string(tag.name) + "> of " + lineOf(tag.offset) +
                                " holds an element: \"" + excerpt(text_.substr(position_)) + "\"");
            }
        }
    }

    Result<Value> readArray(const Tag& tag, size_t depth) {
        Array items;
        if (tag.selfClosing) return Value::ofArray(std::move(items));
        for (;;) {
            TRY(skipMisc());
            if (atEnd()) return notClosed(tag);
            if (startsWith("</")) {
                TRY(readEndTag(tag));
                return Value::ofArray(std::move(items));
            }
            const Tag item = TRY(readStartTag());
            items.push_back(TRY(readValue(item, depth + 1)));
        }
    }

    Result<Value> readDictionary(const Tag& tag, size_t depth) {
        Dictionary entries;
        if (tag.selfClosing) return Value::ofDictionary(std::move(entries));
        for (;;) {
            TRY(skipMisc());
            if (atEnd()) return notClosed(tag);
            if (startsWith("</")) {
                TRY(readEndTag(tag));
                return Value::ofDictionary(std::move(entries));
            }
            const Tag keyTag = TRY(readStartTag());
            if (keyTag.name != "key") {
                return failAt(keyTag.offset, "<" + std::string(keyTag.name) +
                                                 "> where a <key> belongs in <dict> of " +
                                                 lineOf(tag.offset));
            }
            std::string key = TRY(readText(keyTag));
            TRY(skipMisc());
            auto noValue = [&] {
                return failAt(keyTag.offset, "key \"" + excerpt(key) + "\" has no value");
            };
            if (atEnd() || startsWith("</")) return noValue();
            const Tag valueTag = TRY(readStartTag());
            if (valueTag.name == "key") return noValue();
            entries.set(std::move(key), TRY(readValue(valueTag, depth + 1)));
        }
    }

    // Requires an element meant to be empty (<true/>) to hold nothing but whitespace.
    Result<void> readNothing(const Tag& tag) {
        const std::string content = TRY(readText(tag));
        if (!trimmed(content).empty()) {
            return failAt(tag.offset,
                          "<" + std::string(tag.name) + "> holds \"" + excerpt(content) + "\"");
        }
        return {};
    }

    Result<Value> readValue(const Tag& tag, size_t depth) {
        const std::string_view name = tag.name;
        auto badContent = [&](const std::string& content, std::string_view what) {
            return failAt(tag.offset, "<" + std::string(name) + "> holds \"" + excerpt(content) +
                                          "\", which is not " + std::string(what));
        };
        if (name == "string") return Value::ofString(TRY(readText(tag)));
        if (name == "integer") {
            const std::string content = TRY(readText(tag));
            const auto value = parseInteger(content);
            if (!value) return badContent(content, "a 64-bit integer");
            return Value::ofInteger(*value);
        }
        if (name == "real") {
            const std::string content = TRY(readText(tag));
            const auto value = parseReal(content);
            if (!value) return badContent(content, "a real number");
            return Value::ofReal(*value);
        }
        if (name == "true" || name == "false") {
            TRY(readNothing(tag));
            return Value::ofBoolean(name == "true");
        }
        if (name == "date") {
            const std::string content = TRY(readText(tag));
            const auto value = parseDate(content);
            if (!value) return badContent(content, "a date");
            return Value::ofDate(*value);
        }
        if (name == "data") {
            const std::string content = TRY(readText(tag));
            auto bytes = base64::decode(content);
            if (!bytes) return badContent(content, "base64");
            return Value::ofData(std::move(*bytes));
        }
        if (name == "array" || name == "dict") {
            if (depth > kMaxDepth) {
                return failAt(tag.offset, "arrays and dictionaries nest deeper than " +
                                              std::to_string(kMaxDepth));
            }
            return name == "array" ? readArray(tag, depth) : readDictionary(tag, depth);
        }
        if (name == "key") return failAt(tag.offset, "<key> outside a <dict>");
        return failAt(tag.offset, "unknown element <" + excerpt(name) + ">");
    }

    std::string_view text_;
    size_t position_ = 0;
};

}  // namespace

Result<Value> readXmlPropertyList(std::string_view text) {
    return XmlReader(text).readDocument();
}

}  // namespace quorvik::plist::detail
