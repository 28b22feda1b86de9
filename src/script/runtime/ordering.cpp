#include "core/dates/script_date.h"
#include "script/runtime/coercion.h"
#include "script/runtime/comparison.h"
#include "script/runtime/errors.h"
#include "script/runtime/value_class.h"
#include "script/text/text_compare.h"

namespace quorvik::script {

namespace {

// One-item lists nested deeper than this (or containing themselves) are not unwrapped
// further, so the comparison fails instead of running forever.
constexpr int kMaxListUnwrapping = 1000;

template <typename T>
int threeWay(T left, T right) {
    return left < right ? -1 : (right < left ? 1 : 0);
}

}  // namespace

ScriptResult<int> compare(const Value& left, const Value& right, const OperationContext& context) {
    if (left.isNothing() || right.isNothing()) return noResult();
    // The left operand decides the class: a one-item list stands for its item.
    const Value* reduced = &left;
    for (int depth = 0; reduced->kind() == ValueKind::List && reduced->asList().items.size() == 1 &&
                        depth < kMaxListUnwrapping;
         ++depth) {
        reduced = &reduced->asList().items[0];
    }
    switch (reduced->kind()) {
        case ValueKind::Integer:
        case ValueKind::Real: {
            const Value number = TRY(numberOf(right, context));
            if (reduced->kind() == ValueKind::Integer && number.kind() == ValueKind::Integer) {
                return threeWay(reduced->asInteger(), number.asInteger());
            }
            return threeWay(reduced->asNumber(), number.asNumber());
        }
        case ValueKind::Text: {
            const std::string other = TRY(textOf(right, context));
            return text::textCompare(reduced->asText(), other, context.considerations);
        }
        case ValueKind::Date: {
            const Value date = TRY(coerce(right, class_code::kDate, context));
            return threeWay(reduced->asDateSeconds(), date.asDateSeconds());
        }
        case ValueKind::Measure: {
            // The right operand in the left's unit: a number is taken as such a measure,
            // a measure of another category cannot be compared.
            const Value other = TRY(coerce(right, reduced->asMeasureUnit(), context));
            return compare(reduced->asMeasureNumber(), other.asMeasureNumber(), context);
        }
        default:
            return cantMakeComparable(left, context.display);
    }
}

}  // namespace quorvik::script
