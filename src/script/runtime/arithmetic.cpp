#include "script/runtime/arithmetic.h"

#include <cmath>

#include "core/dates/script_date.h"
#include "script/runtime/coercion.h"
#include "script/runtime/errors.h"
#include "script/runtime/numeric.h"
#include "script/runtime/value_class.h"

namespace quorvik::script {

namespace {

ScriptResult<Value> shiftedDate(const Value& date, int64_t seconds) {
    Result<core::dates::ScriptDate> shifted =
        core::dates::addSeconds(core::dates::ScriptDate{date.asDateSeconds()}, seconds);
    if (!shifted) return numericResultTooLarge();
    return Value::date(shifted->secondsSince1904);
}

// date + integer, date - integer, date - date; other operators take no dates.
ScriptResult<Value> dateArithmetic(ArithmeticOperator op, const Value& date, const Value& right,
                                   const OperationContext& context) {
    if (op == ArithmeticOperator::Subtract && right.kind() == ValueKind::Date) {
        return Value::integer(
            core::dates::secondsBetween(core::dates::ScriptDate{date.asDateSeconds()},
                                        core::dates::ScriptDate{right.asDateSeconds()}));
    }
    if (op == ArithmeticOperator::Add || op == ArithmeticOperator::Subtract) {
        const int64_t seconds = TRY(integerOf(right, context));
        return shiftedDate(date, op == ArithmeticOperator::Add ? seconds : -seconds);
    }
    return cantMakeInto(date, class_code::kNumber, context.display);
}

ScriptResult<Value> integerArithmetic(ArithmeticOperator op, int64_t left, int64_t right,
                                      const OperationContext& context) {
    switch (op) {
        case ArithmeticOperator::Add:
            return Value::integer(left + right);
        case ArithmeticOperator::Subtract:
            return Value::integer(left - right);
        case ArithmeticOperator::Multiply:
            return Value::integer(left * right);
        case ArithmeticOperator::Divide:
            if (right == 0) return divideByZero(Value::real(double(left)), context.display);
            return finiteReal(double(left) / double(right));
        case ArithmeticOperator::IntegerDivide:
            if (right == 0) return divideByZero(Value::integer(left), context.display);
            return Value::integer(left / right);
        case ArithmeticOperator::Modulo:
            if (right == 0) return divideByZero(Value::integer(left), context.display);
            return Value::integer(left % right);
        case ArithmeticOperator::Power:
            return finiteReal(power(double(left), double(right)));
    }
    return numericResultTooLarge();
}

ScriptResult<Value> realArithmetic(ArithmeticOperator op, const Value& leftNumber, double left,
                                   double right, const OperationContext& context) {
    switch (op) {
        case ArithmeticOperator::Add:
            return finiteReal(left + right);
        case ArithmeticOperator::Subtract:
            return finiteReal(left - right);
        case ArithmeticOperator::Multiply:
            return finiteReal(left * right);
        case ArithmeticOperator::Divide:
            if (right == 0) return divideByZero(Value::real(left), context.display);
            return finiteReal(left / right);
        case ArithmeticOperator::IntegerDivide: {
            if (right == 0) return divideByZero(leftNumber, context.display);
            const double quotient = std::trunc(left / right);
            if (!std::isfinite(quotient)) return numericResultTooLarge();
            return wholeNumber(quotient);
        }
        case ArithmeticOperator::Modulo:
            if (right == 0) return divideByZero(leftNumber, context.display);
            return finiteReal(std::fmod(left, right));
        case ArithmeticOperator::Power:
            return finiteReal(power(left, right));
    }
    return numericResultTooLarge();
}

}  // namespace

ScriptResult<Value> arithmetic(ArithmeticOperator op, const Value& left, const Value& right,
                               const OperationContext& context) {
    if (left.isNothing() || right.isNothing()) return noResult();
    if (left.kind() == ValueKind::Date) return dateArithmetic(op, left, right, context);
    const Value leftNumber = TRY(numberOf(left, context));
    const Value rightNumber = TRY(numberOf(right, context));
    if (leftNumber.kind() == ValueKind::Integer && rightNumber.kind() == ValueKind::Integer) {
        return integerArithmetic(op, leftNumber.asInteger(), rightNumber.asInteger(), context);
    }
    return realArithmetic(op, leftNumber, leftNumber.asNumber(), rightNumber.asNumber(), context);
}

ScriptResult<Value> negate(const Value& operand, const OperationContext& context) {
    if (operand.isNothing()) return noResult();
    const Value number = TRY(numberOf(operand, context));
    if (number.kind() == ValueKind::Integer) return Value::integer(-number.asInteger());
    return Value::real(-number.asReal());
}

}  // namespace quorvik::script
