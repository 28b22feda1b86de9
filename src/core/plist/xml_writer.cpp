// The writer of the XML form, and the text by which it writes reals and dates.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/base/base64.h"
#include "core/descriptor/text_encoding.h"
#include "core/plist/plist_internal.h"
#include "core/plist/property_list.h"

namespace quorvik::plist {

namespace {

using detail::CivilDate;
using detail::civilFromDays;
using detail::daysFromCivil;
using detail::decimalComplement;
using detail::kReferenceDay;
using detail::kSecondsPerDay;

std::string realText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc() ? end : buffer);
}

// Dates from the start of year 1 to the end of year 9999 are written in ISO 8601.
constexpr double kFirstCalendarSecond = double((daysFromCivil(1, 1, 1) - kReferenceDay) * 86400);
constexpr double kEndCalendarSecond = double((daysFromCivil(10000, 1, 1) - kReferenceDay) * 86400);

std::string twoDigits(int64_t value) {
    return {char('0' + value / 10), char('0' + value % 10)};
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
