#include "script/engine/descriptor_bridge.h"

#include "core/descriptor/descriptor_coercion.h"
#include "core/descriptor/flatten.h"
#include "core/descriptor/little_endian.h"
#include "core/descriptor/unit_types.h"
#include "script/engine/references.h"
#include "script/engine/script_object.h"
#include "script/runtime/elements.h"
#include "script/runtime/errors.h"

namespace quorvik::script {

namespace {

using namespace desc;

constexpr FourCharCode kTypeDate = "ldt "_4cc;

ScriptResult<Descriptor> send(const Value& value, const OperationContext& context, size_t depth) {
    if (depth > kMaxNestingDepth) return cantMakeInto(value, "****"_4cc, context.display);
    switch (value.kind()) {
        case ValueKind::Boolean:
            return Descriptor::ofBoolean(value.asBoolean());
        case ValueKind::Integer:
            return Descriptor::ofInt32(int32_t(value.asInteger()));
        case ValueKind::Real:
            return Descriptor::ofFloat64(value.asReal());
        case ValueKind::Text:
            return Descriptor::ofText(value.asText());
        case ValueKind::Class:
            return Descriptor::ofTypeCode(value.asCode());
        case ValueKind::Constant:
            return Descriptor::ofEnumerated(value.asCode());
        case ValueKind::Null:
            return Descriptor::null();
        case ValueKind::Date:
            return Descriptor::ofData(kTypeDate, le::encode(value.asDateSeconds()));
        case ValueKind::Measure:
            // A unit type's descriptor holds its number as a 64-bit real.
            return Descriptor::ofData(value.asMeasureUnit(),
                                      le::encode(value.asMeasureNumber().asNumber()));
        case ValueKind::List: {
            Descriptor list = Descriptor::emptyList();
            for (const Value& item : value.asList().items) {
                auto sent = TRY(send(item, context, depth + 1));
                list.appendItem(std::move(sent));
            }
            return list;
        }
        case ValueKind::Record: {
            Descriptor record = Descriptor::emptyRecord();
            Descriptor userFields = Descriptor::emptyList();
            for (const RecordField& field : value.asRecord().fields) {
                auto sent = TRY(send(field.value, context, depth + 2));
                if (field.key.isCode()) {
                    record.setField(field.key.codeValue(), std::move(sent));
                } else {
                    userFields.appendItem(Descriptor::ofText(field.key.spelling()));
                    userFields.appendItem(std::move(sent));
                }
            }
            if (userFields.count() > 0)
                record.setField(kKeyUserRecordFields, std::move(userFields));
            return record;
        }
        case ValueKind::Reference: {
            const ReferenceObject& reference = asReferenceObject(value);
            auto referenced = TRY(referencedValue(reference, reference.container, context));
            return send(referenced, context, depth + 1);
        }
        case ValueKind::Nothing:
        case ValueKind::Script:
        case ValueKind::Handler:
            break;
    }
    return cantMakeInto(value, "****"_4cc, context.display);
}

ScriptResult<Value> receive(const Descriptor& descriptor, size_t depth) {
    auto cannot = [&]() -> ScriptError {
        return ScriptError{.number = error_number::kCantMakeInto,
                           .message = "Can’t make some data into the expected type."};
    };
    if (depth > kMaxNestingDepth) return cannot();
    const FourCharCode type = descriptor.type();
    if (descriptor.isList()) {
        std::vector<Value> items;
        items.reserve(descriptor.count());
        for (size_t i = 0; i < descriptor.count(); ++i) {
            auto item = TRY(receive(descriptor.item(i), depth + 1));
            items.push_back(std::move(item));
        }
        return Value::list(std::move(items));
    }
    if (descriptor.isRecord()) {
        Value record = Value::emptyRecord();
        RecordObject& fields = record.asRecord();
        for (size_t i = 0; i < descriptor.count(); ++i) {
            const FourCharCode keyword = descriptor.keywordAt(i);
            if (keyword == kKeyUserRecordFields) {
                const Descriptor& pairs = descriptor.item(i);
                if (!pairs.isList() || pairs.count() % 2 != 0) return cannot();
                for (size_t j = 0; j + 1 < pairs.count(); j += 2) {
                    const auto label = coerce::toText(pairs.item(j));
                    if (!label) return cannot();
                    auto value = TRY(receive(pairs.item(j + 1), depth + 2));
                    fields.set(RecordKey::label(*label), std::move(value));
                }
                continue;
            }
            auto value = TRY(receive(descriptor.item(i), depth + 1));
            fields.set(RecordKey::code(keyword), std::move(value));
        }
        return record;
    }
    auto code = [&]() -> std::optional<FourCharCode> {
        if (descriptor.data().size() != 4) return std::nullopt;
        return FourCharCode(le::decode<uint32_t>(descriptor.data()));
    };
    if (type == kTypeBoolean || type == kTypeTrue || type == kTypeFalse) {
        const auto boolean = coerce::toType(descriptor, kTypeBoolean);
        if (!boolean) return cannot();
        return Value::boolean(boolean->data()[0] != 0);
    }
    if (type == kTypeFloat32 || type == kTypeFloat64) {
        const auto real = coerce::toType(descriptor, kTypeFloat64);
        if (!real) return cannot();
        return Value::real(le::decode<double>(real->data()));
    }
    if (coerce::isNumericType(type)) {
        const auto integer = coerce::toType(descriptor, kTypeSInt64);
        if (!integer) return cannot();
        return Value::integer(le::decode<int64_t>(integer->data()));
    }
    if (type == kTypeType || type == kTypeKeyword) {
        if (const auto value = code()) return Value::classCode(*value);
        return cannot();
    }
    if (type == kTypeEnumerated || type == kTypeSign) {
        if (const auto value = code()) return Value::constant(*value);
        return cannot();
    }
    if (type == kTypeNull) return Value::null();
    if (type == kTypeDate && descriptor.data().size() == 8) {
        return Value::date(le::decode<int64_t>(descriptor.data()));
    }
    if (units::findUnitType(type) && descriptor.data().size() == 8) {
        return Value::measure(type, Value::real(le::decode<double>(descriptor.data())));
    }
    if (auto text = coerce::toText(descriptor)) return Value::text(std::move(*text));
    return cannot();
}

}  // namespace

ScriptResult<Descriptor> toDescriptor(const Value& value, const OperationContext& context) {
    return send(value, context, 0);
}

ScriptResult<Value> fromDescriptor(const Descriptor& descriptor) {
    return receive(descriptor, 0);
}

}  // namespace quorvik::script
