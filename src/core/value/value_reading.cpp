// Descriptor -> ScriptValue.
#include "core/descriptor/descriptor_coercion.h"
#include "core/descriptor/flatten.h"
#include "core/descriptor/little_endian.h"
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

std::optional<ScriptRecord> recordAt(const Descriptor& descriptor, size_t depth) {
    if (descriptor.isList()) {
        if (descriptor.count() > 0) return std::nullopt;
        return ScriptRecord();
    }
    if (!descriptor.isRecord()) return ScriptRecord();

    ScriptRecord record;
    if (const Descriptor* userFields = descriptor.field(kKeyUserRecordFields)) {
        const auto pairs = listAt(*userFields, depth + 1);
        if (!pairs) return ScriptRecord();  // a user field failed: the record reads as empty
        if (pairs->size() % 2 != 0) return std::nullopt;
        for (size_t i = 0; i < pairs->size(); i += 2) {
            const std::string* label = (*pairs)[i].text();
            if (!label) return std::nullopt;
            record.set(RecordKey::label(*label), (*pairs)[i + 1]);
        }
        return record;
    }
    for (size_t i = 0; i < descriptor.count(); ++i) {
        auto value = valueAt(descriptor.item(i), depth + 1);
        if (!value) return std::nullopt;
        record.set(RecordKey::code(descriptor.keywordAt(i)), std::move(*value));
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
