#include "core/value/script_value.h"

#include <cmath>
#include <limits>

#include "core/descriptor/descriptor_types.h"

namespace quorvik {

int64_t Number::asInt64() const {
    if (!isReal()) return integer_;
    if (std::isnan(real_)) return 0;
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (real_ >= kTwoTo63) return std::numeric_limits<int64_t>::max();
    if (real_ < -kTwoTo63) return std::numeric_limits<int64_t>::min();
    return int64_t(real_);
}

bool Number::operator==(const Number& other) const {
    if (decimal_ && other.decimal_) return *decimal_ == *other.decimal_;
    if (!isReal() && !other.isReal()) return integer_ == other.integer_;
    return asDouble() == other.asDouble();
}

size_t RecordKey::hash() const {
    if (const auto* text = labelText()) return std::hash<std::string>{}(*text);
    return std::hash<FourCharCode>{}(*codeValue()) * 31 + 7;
}

ScriptValue ScriptValue::missingValue() {
    return ofConstant(desc::kMissingValue);
}

bool ScriptValue::isMissingValue() const {
    const FourCharCode* code = constant();
    return code && *code == desc::kMissingValue;
}

const FourCharCode* ScriptValue::constant() const {
    const auto* value = std::get_if<Constant>(&value_);
    return value ? &value->code : nullptr;
}

}  // namespace quorvik
