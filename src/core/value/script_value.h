// ScriptValue: a value exchanged with a script, as the program holds it.
//
// Every value that crosses between the program and a script travels as a Descriptor; on
// the program's side it is a ScriptValue of one of six kinds:
//   Text      UTF-8 text
//   Number    a number with its storage kind, which decides how it is sent back (a Boolean
//             goes back as the 16-bit integer 1 or 0, an Int32 as 'long', ...)
//   List      ScriptValues in order
//   Record    a ScriptRecord, keyed by text labels or four-character codes
//   Constant  a four-character code: a class, enumerator, keyword or sign; missing value
//             is the Constant 'msng'
//   Null      nothing
// ScriptValues are plain values: copying one copies its lists and records.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/base/four_char_code.h"
#include "core/value/decimal_number.h"

namespace quorvik {

// Decimal: a number the program computed in decimal (DecimalNumber); it goes to scripts and
// files as a real, and stays exact while the program keeps it.
enum class NumberKind { Boolean, Int16, Int32, UInt32, Int64, Float32, Float64, Decimal };

class Number {
  public:
    // What the program makes: booleans, integers, 64-bit integers and reals.
    static Number boolean(bool value) { return {NumberKind::Boolean, value ? 1 : 0, 0}; }
    static Number integer(int32_t value) { return {NumberKind::Int32, value, 0}; }
    static Number int64(int64_t value) { return {NumberKind::Int64, value, 0}; }
    static Number real(double value) { return {NumberKind::Float64, 0, value}; }
    static Number decimal(const DecimalNumber& value) {
        return {NumberKind::Decimal, 0, value.toDouble(),
                std::make_shared<const DecimalNumber>(value)};
    }
    // The other kinds, as received from descriptors.
    static Number int16(int16_t value) { return {NumberKind::Int16, value, 0}; }
    static Number uint32(uint32_t value) { return {NumberKind::UInt32, value, 0}; }
    static Number float32(float value) { return {NumberKind::Float32, 0, value}; }

    NumberKind kind() const { return kind_; }
    bool isReal() const {
        return kind_ == NumberKind::Float32 || kind_ == NumberKind::Float64 ||
               kind_ == NumberKind::Decimal;
    }
    // The exact value of a Decimal; none for the other kinds.
    const DecimalNumber* decimalValue() const { return decimal_.get(); }

    double asDouble() const { return isReal() ? real_ : double(integer_); }
    // The integer value; a real is truncated toward zero and clamped to the 64-bit range,
    // and NaN gives 0.
    int64_t asInt64() const;

    // Numbers are equal when their values are, whatever their kinds (1 equals 1.0).
    bool operator==(const Number& other) const;

  private:
    Number(NumberKind kind, int64_t integer, double real,
           std::shared_ptr<const DecimalNumber> decimal = nullptr)
        : kind_(kind), integer_(integer), real_(real), decimal_(std::move(decimal)) {}

    NumberKind kind_;
    int64_t integer_;  // Boolean and integer kinds
    double real_;      // Float32, Float64, and the nearest double of a Decimal
    std::shared_ptr<const DecimalNumber> decimal_;  // Decimal
};

// A record key: a text label (a user field) or a four-character code (a keyword field).
class RecordKey {
  public:
    static RecordKey label(std::string text) { return RecordKey(std::move(text)); }
    static RecordKey code(FourCharCode code) { return RecordKey(code); }

    bool isLabel() const { return key_.index() == 0; }
    // The label, or nullptr for a code key.
    const std::string* labelText() const { return std::get_if<std::string>(&key_); }
    // The code, or nullptr for a label key.
    const FourCharCode* codeValue() const { return std::get_if<FourCharCode>(&key_); }

    bool operator==(const RecordKey&) const = default;
    size_t hash() const;

  private:
    explicit RecordKey(std::string label) : key_(std::move(label)) {}
    explicit RecordKey(FourCharCode code) : key_(code) {}

    std::variant<std::string, FourCharCode> key_;
};

struct RecordKeyHash {
    size_t operator()(const RecordKey& key) const { return key.hash(); }
};

class ScriptValue;
using ScriptList = std::vector<ScriptValue>;

// ScriptRecord: a map from RecordKey to ScriptValue with unique keys. It iterates in the
// order the keys were first set, which is the order in which user fields are sent.
class ScriptRecord {
  public:
    struct Entry;

    ScriptRecord() = default;
    ScriptRecord(const ScriptRecord&);
    ScriptRecord(ScriptRecord&&) noexcept;
    ScriptRecord& operator=(const ScriptRecord&);
    ScriptRecord& operator=(ScriptRecord&&) noexcept;
    ~ScriptRecord();

    size_t size() const;
    bool empty() const;

    const ScriptValue* find(const RecordKey& key) const;
    ScriptValue* find(const RecordKey& key);
    // The value under a text label, or nullptr.
    const ScriptValue* find(std::string_view label) const;

    // Replaces the value under the key, or adds the key at the end.
    void set(RecordKey key, ScriptValue value);
    void set(std::string_view label, ScriptValue value);
    bool erase(const RecordKey& key);

    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    // Records are equal when they hold the same keys with equal values, in any order.
    bool operator==(const ScriptRecord& other) const;

  private:
    // Lookups scan the entries while a record is small; from this size on a hash index
    // keeps them constant-time, so large records from outside cost linear time to read.
    static constexpr size_t kIndexThreshold = 16;

    std::optional<size_t> position(const RecordKey& key) const;
    void rebuildIndex();

    std::vector<Entry> entries_;
    std::unordered_map<RecordKey, size_t, RecordKeyHash> index_;
};

class ScriptValue {
  public:
    enum class Kind { Text, Number, List, Record, Constant, Null };

    struct Constant {
        FourCharCode code;
        bool operator==(const Constant&) const = default;
    };
    struct Null {
        bool operator==(const Null&) const = default;
    };

    // Null.
    ScriptValue() = default;

    static ScriptValue ofText(std::string utf8) {
        return ScriptValue(std::in_place, std::move(utf8));
    }
    static ScriptValue ofNumber(Number number) { return ScriptValue(std::in_place, number); }
    static ScriptValue ofBoolean(bool value) { return ofNumber(Number::boolean(value)); }
    static ScriptValue ofInteger(int32_t value) { return ofNumber(Number::integer(value)); }
    static ScriptValue ofInt64(int64_t value) { return ofNumber(Number::int64(value)); }
    static ScriptValue ofReal(double value) { return ofNumber(Number::real(value)); }
    static ScriptValue ofList(ScriptList items) {
        return ScriptValue(std::in_place, std::move(items));
    }
    static ScriptValue ofRecord(ScriptRecord record) {
        return ScriptValue(std::in_place, std::move(record));
    }
    static ScriptValue ofConstant(FourCharCode code) {
        return ScriptValue(std::in_place, Constant{code});
    }
    static ScriptValue null() { return {}; }
    static ScriptValue missingValue();

    Kind kind() const { return Kind(value_.index()); }
    bool isMissingValue() const;

    // The value of the kind, or nullptr when the value is of another kind.
    const std::string* text() const { return std::get_if<std::string>(&value_); }
    const Number* number() const { return std::get_if<Number>(&value_); }
    const ScriptList* list() const { return std::get_if<ScriptList>(&value_); }
    ScriptList* list() { return std::get_if<ScriptList>(&value_); }
    const ScriptRecord* record() const { return std::get_if<ScriptRecord>(&value_); }
    ScriptRecord* record() { return std::get_if<ScriptRecord>(&value_); }
    const FourCharCode* constant() const;

    bool operator==(const ScriptValue& other) const = default;

  private:
    template <typename T>
    ScriptValue(std::in_place_t, T&& value) : value_(std::forward<T>(value)) {}

    // The order of the alternatives follows Kind.
    std::variant<std::string, Number, ScriptList, ScriptRecord, Constant, Null> value_{Null{}};
};

struct ScriptRecord::Entry {
    RecordKey key;
    ScriptValue value;
    bool operator==(const Entry&) const = default;
};

inline size_t ScriptRecord::size() const {
    return entries_.size();
}
inline bool ScriptRecord::empty() const {
    return entries_.empty();
}

// Lets GoogleTest print values in failure messages, in source form.
void PrintTo(const ScriptValue& value, std::ostream* out);
void PrintTo(const ScriptRecord& record, std::ostream* out);

}  // namespace quorvik
