#include "monitor/log/value_text.h"

#include <charconv>
#include <cstdio>

#include <glib.h>

#include "core/base/ascii.h"
#include "platform/glib_handles.h"

namespace quorvik::vorlane {

namespace {

using platform::VariantRef;

bool standsBare(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        const bool plain = isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '.' ||
                           c == '-' || c == '/' || c == ':';
        if (!plain) return false;
    }
    return true;
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                // Other control characters would break the line or hide: as \u escapes.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void appendDouble(std::string& out, double value) {
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    if (error == std::errc()) out.append(digits, end);
}

void appendBytes(std::string& out, GVariant* array) {
    gsize count = 0;
    const auto* bytes =
        static_cast<const guint8*>(g_variant_get_fixed_array(array, &count, sizeof(guint8)));
    static constexpr char kHex[] = "0123456789abcdef";
    out += '<';
    for (gsize i = 0; i < count; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0xf];
    }
    out += '>';
}

void append(std::string& out, GVariant* value);

// The children of a container between `open` and `close`: "( a, b )" for a list or a tuple,
// "{ k = v; }" for a dictionary.
void appendChildren(std::string& out, GVariant* container, const char* open, const char* close,
                    bool dictionary) {
    const gsize count = g_variant_n_children(container);
    out += open;
    for (gsize i = 0; i < count; ++i) {
        const VariantRef child = VariantRef::take(g_variant_get_child_value(container, i));
        out += (i > 0 && !dictionary) ? ", " : " ";
        if (dictionary) {
            const VariantRef key = VariantRef::take(g_variant_get_child_value(child.get(), 0));
            const VariantRef item = VariantRef::take(g_variant_get_child_value(child.get(), 1));
            append(out, key.get());
            out += " = ";
            append(out, item.get());
            out += ';';
        } else {
            append(out, child.get());
        }
    }
    out += ' ';
    out += close;
}

void append(std::string& out, GVariant* value) {
    switch (g_variant_classify(value)) {
        case G_VARIANT_CLASS_BOOLEAN:
            out += g_variant_get_boolean(value) ? "true" : "false";
            return;
        case G_VARIANT_CLASS_BYTE:
            out += std::to_string(g_variant_get_byte(value));
            return;
        case G_VARIANT_CLASS_INT16:
            out += std::to_string(g_variant_get_int16(value));
            return;
        case G_VARIANT_CLASS_UINT16:
            out += std::to_string(g_variant_get_uint16(value));
            return;
        case G_VARIANT_CLASS_INT32:
            out += std::to_string(g_variant_get_int32(value));
            return;
        case G_VARIANT_CLASS_UINT32:
            out += std::to_string(g_variant_get_uint32(value));
            return;
        case G_VARIANT_CLASS_INT64:
            out += std::to_string(g_variant_get_int64(value));
            return;
        case G_VARIANT_CLASS_UINT64:
            out += std::to_string(g_variant_get_uint64(value));
            return;
        case G_VARIANT_CLASS_HANDLE:
            out += std::to_string(g_variant_get_handle(value));
            return;
        case G_VARIANT_CLASS_DOUBLE:
            appendDouble(out, g_variant_get_double(value));
            return;
        case G_VARIANT_CLASS_STRING:
        case G_VARIANT_CLASS_OBJECT_PATH:
        case G_VARIANT_CLASS_SIGNATURE:
            out += textAsWritten(g_variant_get_string(value, nullptr));
            return;
        case G_VARIANT_CLASS_VARIANT: {
            const VariantRef inner = VariantRef::take(g_variant_get_variant(value));
            append(out, inner.get());
            return;
        }
        case G_VARIANT_CLASS_MAYBE: {
            const VariantRef inner = VariantRef::take(g_variant_get_maybe(value));
            if (inner) {
                append(out, inner.get());
            } else {
                out += "(null)";
            }
            return;
        }
        case G_VARIANT_CLASS_ARRAY:
            if (g_variant_is_of_type(value, G_VARIANT_TYPE_BYTESTRING)) {
                appendBytes(out, value);
            } else if (g_variant_type_is_dict_entry(
                           g_variant_type_element(g_variant_get_type(value)))) {
                appendChildren(out, value, "{", "}", true);
            } else {
                appendChildren(out, value, "(", ")", false);
            }
            return;
        case G_VARIANT_CLASS_TUPLE:
        case G_VARIANT_CLASS_DICT_ENTRY:
            appendChildren(out, value, "(", ")", false);
            return;
    }
}

}  // namespace

std::string textAsWritten(std::string_view text) {
    if (standsBare(text)) return std::string(text);
    std::string out;
    appendQuoted(out, text);
    return out;
}

std::string valueText(GVariant* value) {
    std::string out;
    append(out, value);
    return out;
}

}  // namespace quorvik::vorlane
