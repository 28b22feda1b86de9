#include "script/runtime/value_class.h"

namespace quorvik::script {

bool isTextClass(FourCharCode type) {
    return type == class_code::kText || type == class_code::kString ||
           type == class_code::kUnicodeText;
}

FourCharCode classOf(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Nothing:
            return class_code::kMissingValue;
        case ValueKind::Boolean:
            return class_code::kBoolean;
        case ValueKind::Integer:
            return class_code::kInteger;
        case ValueKind::Real:
            return class_code::kReal;
        case ValueKind::Class:
            return class_code::kClass;
        case ValueKind::Constant:
            return class_code::kConstant;
        case ValueKind::Null:
            return class_code::kNull;
        case ValueKind::Date:
            return class_code::kDate;
        case ValueKind::Measure:
            return value.asMeasureUnit();
        case ValueKind::Text:
            return class_code::kText;
        case ValueKind::List:
            return class_code::kList;
        case ValueKind::Record: {
            const Value* own = value.asRecord().find(RecordKey::code(kClassProperty));
            if (own != nullptr && own->kind() == ValueKind::Class) return own->asCode();
            return class_code::kRecord;
        }
        case ValueKind::Script:
            return class_code::kScript;
        case ValueKind::Reference:
            return class_code::kReference;
        case ValueKind::Handler:
            return class_code::kHandler;
    }
    return class_code::kMissingValue;
}

bool isOfClass(const Value& value, FourCharCode type) {
    if (type == class_code::kAnything) return !value.isNothing();
    if (type == class_code::kNumber) return value.isNumber();
    const FourCharCode own = classOf(value);
    if (isTextClass(type)) return isTextClass(own);
    return own == type;
}

}  // namespace quorvik::script
