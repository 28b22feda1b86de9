// ScriptError: a failure while compiling or running a script, as the language reports it:
// an error number, a message, and where it happened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/four_char_code.h"
#include "core/base/result.h"
#include "script/runtime/value.h"

namespace quorvik::script {

// A range of the script's source text in bytes, [begin, end).
struct SourceRange {
    uint32_t begin = 0;
    uint32_t end = 0;
    bool operator==(const SourceRange&) const = default;
};

// The language's error numbers (messages are built by the functions in errors.h).
namespace error_number {
inline constexpr int32_t kUserCanceled = -128;
inline constexpr int32_t kCantMakeInto = -1700;  // a coercion failed
inline constexpr int32_t kNotHandled = -1708;    // no handler for a message
inline constexpr int32_t kInvalidIndex = -1719;
inline constexpr int32_t kWrongParameters = -1721;  // arguments that fit no parameter
inline constexpr int32_t kCantGet = -1728;          // no such element or property
inline constexpr int32_t kUnknown = -2700;          // `error "text"` without a number
inline constexpr int32_t kDivideByZero = -2701;
inline constexpr int32_t kNumericTooLarge = -2702;  // overflow, or no number (NaN)
inline constexpr int32_t kStackOverflow = -2706;
inline constexpr int32_t kSyntax = -2741;  // "Expected … but found …"
inline constexpr int32_t kUndefinedVariable = -2753;
inline constexpr int32_t kExitOutsideRepeat = -2755;
inline constexpr int32_t kNoResult = -2763;
inline constexpr int32_t kCantSet = -10006;
inline constexpr int32_t kInvalidDate = -30720;  // no such date or time
}  // namespace error_number

struct ScriptError {
    int32_t number = error_number::kUnknown;
    std::string message{};
    std::optional<SourceRange> range{};  // of the failing expression, once known
    Value offendingObject{};             // Nothing when not given
    Value partialResult{};
    std::optional<FourCharCode> expectedType{};
};

template <typename T>
using ScriptResult = Result<T, ScriptError>;

// The error placed at `range`, unless an inner expression has placed it already.
inline ScriptError withRange(ScriptError error, SourceRange range) {
    if (!error.range) error.range = range;
    return error;
}

}  // namespace quorvik::script
