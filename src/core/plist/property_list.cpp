// The entry point of reading: tells the binary form from the XML form and decodes the
// text of the latter.
#include "core/plist/property_list.h"

#include <cstdio>

#include "core/descriptor/text_encoding.h"
#include "core/plist/plist_internal.h"

namespace quorvik::plist {

// A piece of the input for an error message: at most 40 bytes, on one line, with control
// characters shown as \xNN.
std::string detail::excerpt(std::string_view text) {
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

Result<Value> readPropertyList(std::string_view bytes) {
    if (bytes.starts_with("bplist")) {
        if (!bytes.starts_with("bplist00")) {
            return fail("binary property list: version \"" + detail::excerpt(bytes.substr(6, 2)) +
                        "\" is not supported");
        }
        return detail::readBinaryPropertyList(bytes);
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
    return detail::readXmlPropertyList(text);
}

}  // namespace quorvik::plist
