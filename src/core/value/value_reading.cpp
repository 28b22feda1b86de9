// Descriptor -> ScriptValue.
#include <algorithm>

#include "core/descriptor/descriptor_coercion.h"
#include "core/descriptor/flatten.h"
#include "core/descriptor/little_endian.h"
#include "core/descriptor/text_encoding.h"
#include "core/value/record_keys.h"
#include "core/value/value_conversion.h"

namespace quorvik {

namespace {

using namespace desc;

std::optional<ScriptValue> valueAt(const Descriptor& descriptor, size_t depth);

template <typename T>
std::optional<T> fixedWidth(const Descriptor& descriptor) {
    if (descriptor.data().size() != sizeof(T)) return std::nullopt;
    return le::decode<T>(descriptor.data());
}

std::optional<Number> numberOf(const Descriptor& descriptor) {
    const FourCharCode type = descriptor.type();
    auto make = [](auto value, auto maker) -> std::optional<Number> {
        if (!value) return std::nullopt;
        return maker(*value);
    };
    if (type == kTypeTrue) return Number::boolean(true);
    if (type == kTypeFalse) return Number::boolean(false);
    if (type == kTypeBoolean) {
        return make(fixedWidth<uint8_t>(descriptor), [](uint8_t b) { return Number::boolean(b); });
    }
    if (type == kTypeSInt16) return make(fixedWidth<int16_t>(descriptor), Number::int16);
    if (type == kTypeSInt32) return make(fixedWidth<int32_t>(descriptor), Number::integer);
    if (type == kTypeUInt32) return make(fixedWidth<uint32_t>(descriptor), Number::uint32);
    if (type == kTypeSInt64) return make(fixedWidth<int64_t>(descriptor), Number::int64);
    if (type == kTypeFloat32) return make(fixedWidth<float>(descriptor), Number::float32);
    if (type == kTypeFloat64) return make(fixedWidth<double>(descriptor), Number::real);
    return std::nullopt;
}

std::optional<ScriptList> itemsAt(const Descriptor& descriptor, size_t depth) {
    ScriptList items;
    items.reserve(descriptor.count());
    for (size_t i = 0; i < descriptor.count(); ++i) {
        auto item = valueAt(descriptor.item(i), depth + 1);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

std::optional<ScriptList> listAt(const Descriptor& descriptor, size_t depth) {
    if ((descriptor.isList() || descriptor.isRecord()) && descriptor.count() > 0) {
        return itemsAt(descriptor, depth);
    }
    return itemsAt(coerce::toList(descriptor), depth);
}

// The user fields of a record descriptor's 'usrf' list as label, value pairs (none without
// the list), or whether one of them cannot be read, which makes the record read as empty.
struct UserFields {
    std::vector<std::pair<std::string, ScriptValue>> pairs;
    bool unreadable = false;

    bool has(std::string_view label) const {
        return std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) {
            return text::equalsIgnoringAsciiCase(pair.first, label);
        });
    }
};

std::optional<UserFields> userFieldsAt(const Descriptor& descriptor, size_t depth) {
    UserFields fields;
    const Descriptor* list = descriptor.field(kKeyUserRecordFields);
    if (!list) return fields;
    auto items = listAt(*list, depth + 1);
    if (!items) {
        fields.unreadable = true;
        return fields;
    }
    if (items->size() % 2 != 0) return std::nullopt;
    for (size_t i = 0; i < items->size(); i += 2) {
        const std::string* label = (*items)[i].text();
        if (!label) return std::nullopt;
        fields.pairs.emplace_back(*label, std::move((*items)[i + 1]));
    }
    return fields;
}

// Keyword fields of the language's property terms read as user fields under the terms'
// names ({name:"x"} as {|name|:"x"}), so that the program's text keys find them. A user field
// of the same name, in any letter case, wins over such a field: its label was written out as
// the program's. Keyword fields of other codes keep their codes. Fields keep the descriptor's
// order.
std::optional<ScriptRecord> recordAt(const Descriptor& descriptor, size_t depth) {
    if (descriptor.isList()) {
        if (descriptor.count() > 0) return std::nullopt;
        return ScriptRecord();
    }
    if (!descriptor.isRecord()) return ScriptRecord();

    auto userFields = userFieldsAt(descriptor, depth);
    if (!userFields) return std::nullopt;
    if (userFields->unreadable) return ScriptRecord();

    ScriptRecord record;
    for (size_t i = 0; i < descriptor.count(); ++i) {
        const FourCharCode keyword = descriptor.keywordAt(i);
        if (keyword == kKeyUserRecordFields) {
            for (auto& [label, value] : userFields->pairs)
                record.set(RecordKey::label(label), std::move(value));
            continue;
        }
        std::optional<std::string> label = keywordFieldLabel(keyword);
        if (label && userFields->has(*label)) continue;
        auto value = valueAt(descriptor.item(i), depth + 1);
        if (!label) {
            if (!value) return std::nullopt;
            record.set(RecordKey::code(keyword), std::move(*value));
            continue;
        }
        if (!value) return ScriptRecord();  // read as a user field, it fails like one
        record.set(RecordKey::label(std::move(*label)), std::move(*value));
    }
    return record;
}

std::optional<ScriptValue> valueAt(const Descriptor& descriptor, size_t depth) {
    if (depth > kMaxNestingDepth) return std::nullopt;
    const FourCharCode type = descriptor.type();
    if (descriptor.isList()) {
        auto items = itemsAt(descriptor, depth);
        return items ? std::optional(ScriptValue::ofList(std::move(*items))) : std::nullopt;
    }
    if (descriptor.isRecord() && type == kTypeRecord) {
        auto record = recordAt(descriptor, depth);
        return record ? std::optional(ScriptValue::ofRecord(std::move(*record))) : std::nullopt;
    }
    if (descriptor.isScalar()) {
        if (coerce::isNumericType(type)) {
            const auto number = numberOf(descriptor);
            return number ? std::optional(ScriptValue::ofNumber(*number)) : std::nullopt;
        }
        if (type == kTypeType || type == kTypeEnumerated || type == kTypeKeyword ||
            type == kTypeSign) {
            const auto code = fixedWidth<uint32_t>(descriptor);
            if (!code) return std::nullopt;
            return ScriptValue::ofConstant(FourCharCode(*code));
        }
        if (type == kTypeNull) return ScriptValue::null();
    }
    // Text types, and every other type through its coercion to text.
    auto text = coerce::toText(descriptor);
    return text ? std::optional(ScriptValue::ofText(std::move(*text))) : std::nullopt;
}

}  // namespace

std::optional<ScriptValue> readAsValue(const Descriptor& descriptor) {
    return valueAt(descriptor, 0);
}

std::optional<ScriptList> readAsList(const Descriptor& descriptor) {
    return listAt(descriptor, 0);
}

std::optional<ScriptRecord> readAsRecord(const Descriptor& descriptor) {
    return recordAt(descriptor, 0);
}

const ScriptRecord* expectedRecord(const ScriptValue& value) {
    if (const ScriptRecord* record = value.record()) return record;
    static const ScriptRecord kEmpty;
    if (const ScriptList* list = value.list(); list && list->empty()) return &kEmpty;
    return nullptr;
}

std::optional<std::string> readAsText(const Descriptor& descriptor) {
    return coerce::toText(descriptor);
}

}  // namespace quorvik
