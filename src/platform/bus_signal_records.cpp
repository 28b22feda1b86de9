#include "platform/bus_signal_records.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <gio/gio.h>

#include "platform/glib_handles.h"

namespace quorvik::platform {

namespace {

using namespace bus_signal_limits;

// An integer as small as the script can take it: within 32 bits a plain integer, beyond
// that a 64-bit one, which keeps every bit.
ScriptValue integerValue(int64_t value) {
    if (value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())
        return ScriptValue::ofInteger(int32_t(value));
    return ScriptValue::ofInt64(value);
}

// An unsigned 64-bit value beyond the signed range has no integer kind: it is kept as an
// exact decimal (a real to the script), so that the program can still read its every digit.
ScriptValue unsignedValue(uint64_t value) {
    if (value <= uint64_t(std::numeric_limits<int64_t>::max())) return integerValue(int64_t(value));
    if (const std::optional<DecimalNumber> exact = DecimalNumber::parse(std::to_string(value)))
        return ScriptValue::ofNumber(Number::decimal(*exact));
    return ScriptValue::ofReal(double(value));
}

// The value inside any variants around it; none when they are nested deeper than the limit.
VariantRef unwrapped(VariantRef value) {
    for (int wrappings = 0; g_variant_is_of_type(value.get(), G_VARIANT_TYPE_VARIANT);
         ++wrappings) {
        if (wrappings == kMostVariantWrappings) return {};
        value = VariantRef::take(g_variant_get_variant(value.get()));
    }
    return value;
}

VariantRef childOf(GVariant* container, gsize index) {
    return VariantRef::take(g_variant_get_child_value(container, index));
}

bool isTextKeyedDictionary(GVariant* value) {
    const GVariantType* type = g_variant_get_type(value);
    if (!g_variant_type_is_array(type)) return false;
    const GVariantType* element = g_variant_type_element(type);
    return g_variant_type_is_dict_entry(element) &&
           g_variant_type_equal(g_variant_type_key(element), G_VARIANT_TYPE_STRING);
}

// Reads the entries of one record within its budget of values and text bytes.
class RecordReader {
  public:
    // Whether one more value may be looked at, counting it.
    bool mayRead() {
        if (valuesLeft_ == 0) return false;
        --valuesLeft_;
        return true;
    }

    // Sets the key to the value when it is a text or a number and fits the budget.
    void add(ScriptRecord& record, std::string_view key, GVariant* value) {
        if (key.size() > kMostTextBytes) return;
        std::optional<ScriptValue> kept = scalar(value);
        if (!kept) return;
        const size_t bytes = key.size() + (kept->text() ? kept->text()->size() : 0);
        if (bytes > textBytesLeft_) return;
        textBytesLeft_ -= bytes;
        record.set(key, std::move(*kept));
    }

    // Sets each entry of a dictionary with text keys; a value that is itself such a
    // dictionary is spread too while `nestedLevels` allows, and dropped after.
    void spread(ScriptRecord& record, GVariant* dictionary, int nestedLevels) {
        const gsize count = g_variant_n_children(dictionary);
        for (gsize i = 0; i < count && mayRead(); ++i) {
            const VariantRef entry = childOf(dictionary, i);
            const VariantRef key = childOf(entry.get(), 0);
            const VariantRef value = unwrapped(childOf(entry.get(), 1));
            if (!value) continue;
            if (isTextKeyedDictionary(value.get())) {
                if (nestedLevels > 0) spread(record, value.get(), nestedLevels - 1);
                continue;
            }
            gsize keyLength = 0;
            const gchar* keyText = g_variant_get_string(key.get(), &keyLength);
            add(record, std::string_view(keyText, keyLength), value.get());
        }
    }

  private:
    // A text or a number; none for any other kind, and for a text over the limits (checked
    // before it is copied).
    std::optional<ScriptValue> scalar(GVariant* value) const {
        switch (g_variant_classify(value)) {
            case G_VARIANT_CLASS_BOOLEAN:
                return ScriptValue::ofBoolean(g_variant_get_boolean(value));
            case G_VARIANT_CLASS_BYTE:
                return integerValue(g_variant_get_byte(value));
            case G_VARIANT_CLASS_INT16:
                return integerValue(g_variant_get_int16(value));
            case G_VARIANT_CLASS_UINT16:
                return integerValue(g_variant_get_uint16(value));
            case G_VARIANT_CLASS_INT32:
                return integerValue(g_variant_get_int32(value));
            case G_VARIANT_CLASS_UINT32:
                return integerValue(g_variant_get_uint32(value));
            case G_VARIANT_CLASS_INT64:
                return integerValue(g_variant_get_int64(value));
            case G_VARIANT_CLASS_UINT64:
                return unsignedValue(g_variant_get_uint64(value));
            case G_VARIANT_CLASS_DOUBLE:
                return ScriptValue::ofReal(g_variant_get_double(value));
            case G_VARIANT_CLASS_STRING:
            case G_VARIANT_CLASS_OBJECT_PATH:
            case G_VARIANT_CLASS_SIGNATURE: {
                gsize length = 0;
                const gchar* text = g_variant_get_string(value, &length);
                if (length > kMostTextBytes || length > textBytesLeft_) return std::nullopt;
                return ScriptValue::ofText(std::string(text, length));
            }
            // A file descriptor's index means nothing without the descriptor; the others
            // are containers the record does not hold.
            case G_VARIANT_CLASS_HANDLE:
            case G_VARIANT_CLASS_VARIANT:
            case G_VARIANT_CLASS_MAYBE:
            case G_VARIANT_CLASS_ARRAY:
            case G_VARIANT_CLASS_TUPLE:
            case G_VARIANT_CLASS_DICT_ENTRY:
                return std::nullopt;
        }
        return std::nullopt;
    }

    size_t valuesLeft_ = kMostValuesRead;
    size_t textBytesLeft_ = kMostRecordTextBytes;
};

}  // namespace

ScriptRecord recordOfSignalArguments(GVariant* arguments) {
    ScriptRecord record;
    if (!arguments || !g_variant_is_of_type(arguments, G_VARIANT_TYPE_TUPLE)) return record;
    RecordReader reader;
    const gsize count = g_variant_n_children(arguments);
    for (gsize i = 0; i < count && reader.mayRead(); ++i) {
        const VariantRef argument = unwrapped(childOf(arguments, i));
        if (!argument) continue;
        if (isTextKeyedDictionary(argument.get())) {
            reader.spread(record, argument.get(), 0);
        } else {
            reader.add(record, "arg" + std::to_string(i), argument.get());
        }
    }
    return record;
}

std::optional<ScriptRecord> recordOfChangedProperties(GVariant* arguments) {
    if (!arguments || !g_variant_is_of_type(arguments, G_VARIANT_TYPE("(sa{sv}as)")))
        return std::nullopt;
    ScriptRecord record;
    RecordReader reader;
    const VariantRef changed = childOf(arguments, 1);
    reader.spread(record, changed.get(), 1);
    return record;
}

}  // namespace quorvik::platform
