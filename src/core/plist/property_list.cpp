#include "core/plist/property_list.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "core/base/base64.h"
#include "core/descriptor/text_encoding.h"

namespace quorvik::plist {

// ---- Dictionary and Value ---------------------------------------------------------------

Dictionary::Dictionary() = default;
Dictionary::Dictionary(const Dictionary& other) : entries_(other.entries_) {
    rebuildIndex();
}
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(const Dictionary& other) {
    if (this != &other) {
        entries_ = other.entries_;
        rebuildIndex();
    }
    return *this;
}
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

size_t Dictionary::size() const {
    return entries_.size();
}
bool Dictionary::empty() const {
    return entries_.empty();
}

std::ptrdiff_t Dictionary::position(std::string_view key) const {
    if (index_) {
        const auto found = index_->find(key);
        return found == index_->end() ? -1 : std::ptrdiff_t(found->second);
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key == key) return std::ptrdiff_t(i);
    }
    return -1;
}

void Dictionary::rebuildIndex() {
    index_.reset();
    if (entries_.size() < kIndexThreshold) return;
    index_ = std::make_unique<std::map<std::string, size_t, std::less<>>>();
    for (size_t i = 0; i < entries_.size(); ++i)
        index_->emplace(entries_[i].key, i);
}

const Value* Dictionary::find(std::string_view key) const {
    const std::ptrdiff_t at = position(key);
    return at < 0 ? nullptr : &entries_[size_t(at)].value;
}

Value* Dictionary::find(std::string_view key) {
    const std::ptrdiff_t at = position(key);
    return at < 0 ? nullptr : &entries_[size_t(at)].value;
}

void Dictionary::set(std::string key, Value value) {
    if (const std::ptrdiff_t at = position(key); at >= 0) {
        entries_[size_t(at)].value = std::move(value);
        return;
    }
    entries_.push_back(Entry{std::move(key), std::move(value)});
    if (index_) {
        index_->emplace(entries_.back().key, entries_.size() - 1);
    } else if (entries_.size() >= kIndexThreshold) {
        rebuildIndex();
    }
}

bool Dictionary::erase(std::string_view key) {
    const std::ptrdiff_t at = position(key);
    if (at < 0) return false;
    entries_.erase(entries_.begin() + at);
    rebuildIndex();
    return true;
}

std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const {
    return entries_.begin();
}
std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const {
    return entries_.end();
}

bool Dictionary::operator==(const Dictionary& other) const {
    if (size() != other.size()) return false;
    return std::all_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        const Value* match = other.find(entry.key);
        return match && *match == entry.value;
    });
}

namespace {

bool sameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

bool Value::operator==(const Value& other) const {
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::String:
            return *asString() == *other.asString();
        case Type::Integer:
            return *asInteger() == *other.asInteger();
        case Type::Real:
            return sameNumber(*asReal(), *other.asReal());
        case Type::Boolean:
            return *asBoolean() == *other.asBoolean();
        case Type::Date:
            return sameNumber(*asDate(), *other.asDate());
        case Type::Data:
            return *asData() == *other.asData();
        case Type::Array:
            return *asArray() == *other.asArray();
        case Type::Dictionary:
            return *asDictionary() == *other.asDictionary();
    }
    return false;
}

// ---- Numbers and dates as text ----------------------------------------------------------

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

std::string realText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc() ? end : buffer);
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

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
constexpr int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    int64_t year, month, day;
};

constexpr CivilDate civilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kReferenceDay = daysFromCivil(2001, 1, 1);
// Dates from the start of year 1 to the end of year 9999 are written in ISO 8601.
constexpr double kFirstCalendarSecond = double((daysFromCivil(1, 1, 1) - kReferenceDay) * 86400);
constexpr double kEndCalendarSecond = double((daysFromCivil(10000, 1, 1) - kReferenceDay) * 86400);

bool isLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t daysInMonth(int64_t year, int64_t month) {
    constexpr int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// 10^n - digits, as n digits: the fraction that adds up to one second with `digits`.
// `digits` is not all zeros.
std::string decimalComplement(std::string digits) {
    size_t last = digits.find_last_not_of('0');
    for (size_t i = 0; i < last; ++i)
        digits[i] = char('9' - (digits[i] - '0'));
    digits[last] = char('0' + (10 - (digits[last] - '0')));
    return digits;
}

std::string twoDigits(int64_t value) {
    return {char('0' + value / 10), char('0' + value % 10)};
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

}  // namespace

std::string dateText(double seconds) {
    if (!(seconds >= kFirstCalendarSecond && seconds < kEndCalendarSecond)) {
        return realText(seconds);
    }
    // The shortest decimal that reads back as `seconds`, split into whole seconds and the
    // digits of the fraction; a negative time with a fraction counts down from the second
    // before it.
    char buffer[1200];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    if (error != std::errc()) return realText(seconds);
    std::string_view decimal(buffer, size_t(end - buffer));
    const bool negative = decimal.starts_with('-');
    if (negative) decimal.remove_prefix(1);
    const size_t point = decimal.find('.');
    int64_t whole = 0;
    std::from_chars(decimal.data(), decimal.data() + std::min(point, decimal.size()), whole);
    std::string fraction(point == std::string_view::npos ? "" : decimal.substr(point + 1));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (negative) {
        whole = -whole;
        if (!fraction.empty()) {
            whole -= 1;
            fraction = decimalComplement(std::move(fraction));
        }
    }

    const int64_t dayCount =
        whole >= 0 ? whole / kSecondsPerDay : -((-whole + kSecondsPerDay - 1) / kSecondsPerDay);
    const int64_t secondOfDay = whole - dayCount * kSecondsPerDay;
    const CivilDate date = civilFromDays(kReferenceDay + dayCount);
    std::string text = std::to_string(date.year);
    text.insert(0, 4 - text.size(), '0');
    text += "-" + twoDigits(date.month) + "-" + twoDigits(date.day) + "T" +
            twoDigits(secondOfDay / 3600) + ":" + twoDigits(secondOfDay / 60 % 60) + ":" +
            twoDigits(secondOfDay % 60);
    if (!fraction.empty()) text += "." + fraction;
    return text + "Z";
}

// ---- XML reading ------------------------------------------------------------------------

namespace {

void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | codePoint >> 6);
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | codePoint >> 12);
        out += char(0x80 | (codePoint >> 6 & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | codePoint >> 18);
        out += char(0x80 | (codePoint >> 12 & 0x3F));
        out += char(0x80 | (codePoint >> 6 & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

// A piece of the input for an error message: at most 40 bytes, on one line, with control
// characters shown as \xNN.
std::string excerpt(std::string_view text) {
    constexpr size_t kLongest = 40;
    std::string shown;
    for (const char c : text::sanitizeUtf8(text.substr(0, kLongest))) {
        if (c == '\n' || c == '\t') {
            shown += ' ';
        } else if (uint8_t(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(uint8_t(c)));
            shown += escape;
        } else {
            shown += c;
        }
    }
    if (text.size() > kLongest) shown += "...";
    return shown;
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

// ---- Binary reading ---------------------------------------------------------------------

class BinaryReader {
  public:
    explicit BinaryReader(std::string_view bytes)
        : bytes_(bytes), budget_(kBudgetBase + kBudgetPerByte * bytes.size()) {}

    Result<Value> readDocument() {
        constexpr size_t kHeaderSize = 8, kTrailerSize = 32;
        if (bytes_.size() < kHeaderSize + kTrailerSize + 2) {
            return fail("binary property list: too short to hold a trailer");
        }
        const size_t trailer = bytes_.size() - kTrailerSize;
        offsetSize_ = uint8_t(bytes_[trailer + 6]);
        referenceSize_ = uint8_t(bytes_[trailer + 7]);
        const uint64_t objectCount = bigEndian(trailer + 8, 8);
        const uint64_t topObject = bigEndian(trailer + 16, 8);
        const uint64_t tableOffset = bigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8) {
            return fail("binary property list: offsets of " + std::to_string(offsetSize_) +
                            " and references of " + std::to_string(referenceSize_) +
                            " bytes are not possible",
                        trailer);
        }
        if (tableOffset <= kHeaderSize || tableOffset > trailer || objectCount == 0 ||
            objectCount > (trailer - tableOffset) / offsetSize_) {
            return fail("binary property list: the offset table (" + std::to_string(objectCount) +
                            " objects at offset " + std::to_string(tableOffset) +
                            ") lies outside the file",
                        trailer);
        }
        if (topObject >= objectCount) {
            return fail("binary property list: the top object " + std::to_string(topObject) +
                            " is not one of the " + std::to_string(objectCount) + " objects",
                        trailer);
        }
        objectCount_ = objectCount;
        tableOffset_ = size_t(tableOffset);
        onPath_.assign(size_t(objectCount), false);
        return readObject(topObject, 1);
    }

  private:
    // What the values read may cost, in bytes: a sharing of objects that would blow a small
    // file up into a huge value is refused instead.
    static constexpr size_t kBudgetBase = size_t(1) << 20;
    static constexpr size_t kBudgetPerByte = 64;

    // `width` bytes at `at` as a big-endian number; the caller has checked the bounds.
    uint64_t bigEndian(size_t at, size_t width) const {
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value = value << 8 | uint8_t(bytes_[at + i]);
        return value;
    }

    Failure<Error> failObject(uint64_t object, size_t offset, const std::string& message) const {
        return fail("binary property list: object " + std::to_string(object) + " at offset " +
                        std::to_string(offset) + ": " + message,
                    offset);
    }

    // Whether `length` bytes from `at` lie inside the object area.
    bool fits(size_t at, uint64_t length) const {
        return at <= tableOffset_ && length <= tableOffset_ - at;
    }

    Result<void> spend(uint64_t object, size_t offset, uint64_t cost) {
        if (cost > budget_) {
            return failObject(object, offset,
                              "the objects it refers to would make a value far larger than the "
                              "file");
        }
        budget_ -= size_t(cost);
        return {};
    }

    // The count of a data, string, array or dictionary object, and where its content starts.
    Result<std::pair<uint64_t, size_t>> countAndStart(uint64_t object, size_t offset,
                                                      uint8_t marker) {
        const uint8_t info = marker & 0x0F;
        if (info != 0x0F) return std::pair<uint64_t, size_t>{info, offset + 1};
        // A larger count follows as an integer object.
        if (!fits(offset + 1, 1)) return failObject(object, offset, "its count is cut off");
        const uint8_t countMarker = uint8_t(bytes_[offset + 1]);
        const size_t width = size_t(1) << (countMarker & 0x0F);
        if ((countMarker & 0xF0) != 0x10 || width > 8 || !fits(offset + 2, width)) {
            return failObject(object, offset, "its count is not a readable integer");
        }
        return std::pair<uint64_t, size_t>{bigEndian(offset + 2, width), offset + 2 + width};
    }

    Result<Value> readInteger(uint64_t object, size_t offset, uint8_t info) {
        if (info > 4) return failObject(object, offset, "an integer wider than 16 bytes");
        const size_t width = size_t(1) << info;
        if (!fits(offset + 1, width)) return failObject(object, offset, "the integer is cut off");
        if (width < 8) return Value::ofInteger(int64_t(bigEndian(offset + 1, width)));
        if (width == 8) return Value::ofInteger(int64_t(bigEndian(offset + 1, 8)));
        // 16 bytes: a 128-bit two's complement number, which must fit 64 bits.
        const uint64_t high = bigEndian(offset + 1, 8), low = bigEndian(offset + 9, 8);
        const bool fitsSigned = (high == 0 && low >> 63 == 0) || (~high == 0 && low >> 63 == 1);
        if (!fitsSigned) return failObject(object, offset, "the integer does not fit 64 bits");
        return Value::ofInteger(int64_t(low));
    }

    Result<Value> readReal(uint64_t object, size_t offset, uint8_t info) {
        if (info == 2 && fits(offset + 1, 4)) {
            return Value::ofReal(std::bit_cast<float>(uint32_t(bigEndian(offset + 1, 4))));
        }
        if (info == 3 && fits(offset + 1, 8)) {
            return Value::ofReal(std::bit_cast<double>(bigEndian(offset + 1, 8)));
        }
        return failObject(object, offset, "not a 4- or 8-byte real");
    }

    // The `count` references from `at`, checked to lie inside the object area.
    Result<std::vector<uint64_t>> references(uint64_t object, size_t offset, size_t at,
                                             uint64_t count) {
        if (count > (tableOffset_ - std::min(at, tableOffset_)) / referenceSize_ ||
            !fits(at, count * referenceSize_)) {
            return failObject(object, offset, "its references are cut off");
        }
        std::vector<uint64_t> found(static_cast<size_t>(count));
        for (size_t i = 0; i < found.size(); ++i)
            found[i] = bigEndian(at + i * referenceSize_, referenceSize_);
        return found;
    }

    Result<Value> readContainer(uint64_t object, size_t offset, uint8_t marker, size_t depth) {
        if (depth > kMaxDepth) {
            return failObject(
                object, offset,
                "arrays and dictionaries nest deeper than " + std::to_string(kMaxDepth));
        }
        const auto [count, start] = TRY(countAndStart(object, offset, marker));
        const bool isArray = (marker & 0xF0) == 0xA0;
        if (count > tableOffset_) return failObject(object, offset, "its references are cut off");
        // A dictionary holds its keys' references, then its values'.
        const uint64_t referenceCount = isArray ? count : count * 2;
        const std::vector<uint64_t> children =
            TRY(references(object, offset, start, referenceCount));
        onPath_[size_t(object)] = true;
        Value result;
        if (isArray) {
            Array items;
            items.reserve(children.size());
            for (const uint64_t child : children)
                items.push_back(TRY(readObject(child, depth + 1)));
            result = Value::ofArray(std::move(items));
        } else {
            Dictionary entries;
            for (size_t i = 0; i < count; ++i) {
                Value key = TRY(readObject(children[i], depth + 1));
                if (!key.asString()) return failObject(object, offset, "a key is not a string");
                entries.set(*key.asString(), TRY(readObject(children[count + i], depth + 1)));
            }
            result = Value::ofDictionary(std::move(entries));
        }
        onPath_[size_t(object)] = false;
        return result;
    }

    Result<Value> readObject(uint64_t object, size_t depth) {
        if (object >= objectCount_) {
            return fail("binary property list: a reference to object " + std::to_string(object) +
                        " of " + std::to_string(objectCount_));
        }
        const size_t offset =
            size_t(bigEndian(tableOffset_ + size_t(object) * offsetSize_, offsetSize_));
        if (offset < 8 || offset >= tableOffset_) {
            return fail("binary property list: object " + std::to_string(object) +
                            " has the offset " + std::to_string(offset) +
                            ", outside the object area",
                        tableOffset_ + size_t(object) * offsetSize_);
        }
        if (onPath_[size_t(object)]) {
            return failObject(object, offset, "it contains itself");
        }
        TRY(spend(object, offset, sizeof(Value)));
        const uint8_t marker = uint8_t(bytes_[offset]);
        const uint8_t info = marker & 0x0F;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09) return Value::ofBoolean(marker == 0x09);
                break;
            case 0x1:
                return readInteger(object, offset, info);
            case 0x2:
                return readReal(object, offset, info);
            case 0x3:
                if (info != 3 || !fits(offset + 1, 8)) break;
                return Value::ofDate(std::bit_cast<double>(bigEndian(offset + 1, 8)));
            case 0x4:
            case 0x5:
            case 0x6: {
                const auto [count, start] = TRY(countAndStart(object, offset, marker));
                const uint64_t unitSize = (marker >> 4) == 0x6 ? 2 : 1;
                if (count > tableOffset_ || !fits(start, count * unitSize)) {
                    return failObject(object, offset, "its content is cut off");
                }
                TRY(spend(object, offset, count * unitSize));
                const std::string_view content = bytes_.substr(start, size_t(count * unitSize));
                if ((marker >> 4) == 0x4) return Value::ofData(std::string(content));
                if ((marker >> 4) == 0x5) return Value::ofString(text::sanitizeUtf8(content));
                return Value::ofString(text::utf16ToUtf8(content, text::ByteOrder::Big));
            }
            case 0x8: {
                // A UID, as the archives of objects hold: written as XML the same way.
                const size_t width = size_t(info) + 1;
                if (width > 8 || !fits(offset + 1, width)) break;
                Dictionary uid;
                uid.set("CF$UID", Value::ofInteger(int64_t(bigEndian(offset + 1, width))));
                return Value::ofDictionary(std::move(uid));
            }
            case 0xA:
            case 0xD:
                return readContainer(object, offset, marker, depth);
            default:
                break;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", marker);
        return failObject(object, offset, std::string("unknown or unsupported marker ") + hex);
    }

    std::string_view bytes_;
    size_t offsetSize_ = 0, referenceSize_ = 0;
    uint64_t objectCount_ = 0;
    size_t tableOffset_ = 0;
    std::vector<bool> onPath_;  // the containers being read, which no child may refer to
    size_t budget_;
};

}  // namespace

Result<Value> readPropertyList(std::string_view bytes) {
    if (bytes.starts_with("bplist")) {
        if (!bytes.starts_with("bplist00")) {
            return fail("binary property list: version \"" + excerpt(bytes.substr(6, 2)) +
                        "\" is not supported");
        }
        return BinaryReader(bytes).readDocument();
    }
    // The XML form: UTF-16 with a byte order mark, else UTF-8, whose bad sequences become
    // U+FFFD so that every string read is valid UTF-8.
    std::string text;
    if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE")) {
        text = text::utf16ToUtf8(
            bytes.substr(2), bytes[0] == '\xFE' ? text::ByteOrder::Big : text::ByteOrder::Little);
    } else {
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        text = text::sanitizeUtf8(bytes);
    }
    return XmlReader(text).readDocument();
}

// ---- XML writing ------------------------------------------------------------------------

namespace {

class XmlWriter {
  public:
    std::string write(const Value& value) {
        out_ =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n";
        writeValue(value, 0);
        out_ += "</plist>\n";
        return std::move(out_);
    }

  private:
    // Base64 lines of data hold this many characters.
    static constexpr size_t kDataLineLength = 68;

    void indent(size_t depth) { out_.append(depth, '\t'); }

    void element(std::string_view name, std::string_view content) {
        out_ += '<';
        out_ += name;
        out_ += '>';
        out_ += content;
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    void textElement(std::string_view name, std::string_view text) {
        out_ += '<';
        out_ += name;
        out_ += '>';
        appendEscaped(text::sanitizeUtf8(text));
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    void appendReference(uint32_t codePoint) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, codePoint).ptr;
        out_ += "&#";
        out_.append(digits, end);
        out_ += ';';
    }

    void appendEscaped(std::string_view utf8) {
        for (size_t i = 0; i < utf8.size(); ++i) {
            const char c = utf8[i];
            if (c == '&') {
                out_ += "&amp;";
            } else if (c == '<') {
                out_ += "&lt;";
            } else if (c == '>') {
                out_ += "&gt;";
            } else if (uint8_t(c) < 0x20 && c != '\t' && c != '\n') {
                appendReference(uint8_t(c));
            } else if (utf8.substr(i).starts_with("\xEF\xBF\xBE") ||
                       utf8.substr(i).starts_with("\xEF\xBF\xBF")) {
                appendReference(utf8[i + 2] == '\xBE' ? 0xFFFE : 0xFFFF);
                i += 2;
            } else {
                out_ += c;
            }
        }
    }

    void writeData(const std::string& bytes, size_t depth) {
        out_ += "<data>\n";
        const std::string encoded = base64::encode(bytes);
        for (size_t at = 0; at < encoded.size(); at += kDataLineLength) {
            indent(depth);
            out_.append(encoded, at, kDataLineLength);
            out_ += '\n';
        }
        indent(depth);
        out_ += "</data>\n";
    }

    void writeValue(const Value& value, size_t depth) {
        indent(depth);
        switch (value.type()) {
            case Value::Type::String:
                return textElement("string", *value.asString());
            case Value::Type::Integer:
                return element("integer", std::to_string(*value.asInteger()));
            case Value::Type::Real:
                return element("real", realText(*value.asReal()));
            case Value::Type::Boolean:
                out_ += *value.asBoolean() ? "<true/>\n" : "<false/>\n";
                return;
            case Value::Type::Date:
                return element("date", dateText(*value.asDate()));
            case Value::Type::Data:
                return writeData(*value.asData(), depth);
            case Value::Type::Array: {
                const Array& items = *value.asArray();
                if (items.empty()) {
                    out_ += "<array/>\n";
                    return;
                }
                out_ += "<array>\n";
                for (const Value& item : items)
                    writeValue(item, depth + 1);
                indent(depth);
                out_ += "</array>\n";
                return;
            }
            case Value::Type::Dictionary: {
                const Dictionary& entries = *value.asDictionary();
                if (entries.empty()) {
                    out_ += "<dict/>\n";
                    return;
                }
                out_ += "<dict>\n";
                for (const auto& [key, item] : entries) {
                    indent(depth + 1);
                    textElement("key", key);
                    writeValue(item, depth + 1);
                }
                indent(depth);
                out_ += "</dict>\n";
                return;
            }
        }
    }

    std::string out_;
};

}  // namespace

std::string writeXmlPropertyList(const Value& value) {
    return XmlWriter().write(value);
}

}  // namespace quorvik::plist
