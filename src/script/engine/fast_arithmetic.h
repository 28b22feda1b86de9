// Arithmetic and comparisons of numbers without the general operations: the common case
// in loops and counters. Each answers false when the general operation must decide.
#pragma once

#include <cmath>
#include <cstdint>

#include "script/runtime/value.h"
#include "script/syntax/ast.h"

namespace quorvik::script {

// The four orderings of two numbers of one type; false for any other operator.
template <typename T>
[[gnu::always_inline]] inline bool comparison(ast::BinaryOp op, T a, T b, Value& result) {
    switch (op) {
        case ast::BinaryOp::Less:
            result = Value::boolean(a < b);
            return true;
        case ast::BinaryOp::LessEqual:
            result = Value::boolean(a <= b);
            return true;
        case ast::BinaryOp::Greater:
            result = Value::boolean(a > b);
            return true;
        case ast::BinaryOp::GreaterEqual:
            result = Value::boolean(a >= b);
            return true;
        default:
            return false;
    }
}

// Integer operands take no detour through the general operations; results beyond the
// integer range become reals, as Value::integer does. False when the operator is another.
[[gnu::always_inline]] inline bool integerOperation(ast::BinaryOp op, int64_t a, int64_t b,
                                                    Value& result) {
    switch (op) {
        case ast::BinaryOp::Add:
            result = Value::integer(a + b);
            return true;
        case ast::BinaryOp::Subtract:
            result = Value::integer(a - b);
            return true;
        case ast::BinaryOp::Multiply:
            result = Value::integer(a * b);
            return true;
        default:
            return comparison(op, a, b, result);
    }
}

// The same for numbers of which one at least is a real; false also when the result
// overflows, which the general operation reports.
[[gnu::always_inline]] inline bool numberOperation(ast::BinaryOp op, double a, double b,
                                                   Value& result) {
    double number;
    switch (op) {
        case ast::BinaryOp::Add:
            number = a + b;
            break;
        case ast::BinaryOp::Subtract:
            number = a - b;
            break;
        case ast::BinaryOp::Multiply:
            number = a * b;
            break;
        default:
            return comparison(op, a, b, result);
    }
    if (!std::isfinite(number)) return false;
    result = Value::real(number);
    return true;
}

}  // namespace quorvik::script
