// Value: a value of the script language as the interpreter holds it.
//
// A Value is 16 bytes: a kind and a payload. Scalars (booleans, integers, reals, class and
// constant codes) live in the payload; texts, lists, records, dates, script objects and
// references live in reference-counted heap objects that the payload points to.
//
// Sharing follows the language: `set x to L` makes x share the list L (a change through one
// name shows through the other); `copy L to x` makes a deep copy. Texts are immutable, so
// sharing them is never visible. Reference counts are not atomic: a script and its values
// stay on the thread that made them. Lists and records (and the engine's script objects,
// references and handler values) hold values and so can form cycles: they are tracked
// objects (tracked_object.h), which the cycle collector frees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/four_char_code.h"
#include "script/runtime/heap_object.h"
#include "script/runtime/tracked_object.h"

namespace quorvik::script {

// The integer range of the language; results outside it become reals.
inline constexpr int64_t kLargestInteger = 536870911;
inline constexpr int64_t kSmallestInteger = -536870912;

class TextObject;
class ListObject;
class RecordObject;

class Value {
  public:
    Value() = default;  // Nothing
    Value(const Value& other) : kind_(other.kind_), payload_(other.payload_) { retainObject(); }
    Value(Value&& other) noexcept : kind_(other.kind_), payload_(other.payload_) {
        other.kind_ = ValueKind::Nothing;
    }
    Value& operator=(const Value& other) {
        Value copy(other);
        swap(copy);
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (&other == this) return *this;
        // The old object is let go of last: freeing it may free where `other` lives.
        HeapObject* old = heapObject();
        kind_ = other.kind_;
        payload_ = other.payload_;
        other.kind_ = ValueKind::Nothing;
        if (old) old->release();
        return *this;
    }
    ~Value() { releaseObject(); }
    // Makes this Nothing, letting go of its object.
    void clear() {
        HeapObject* object = heapObject();
        kind_ = ValueKind::Nothing;
        if (object) object->release();
    }
    void swap(Value& other) noexcept {
        std::swap(kind_, other.kind_);
        std::swap(payload_, other.payload_);
    }

    static Value nothing() { return {}; }
    static Value boolean(bool value) {
        return scalar(ValueKind::Boolean, Payload{.boolean = value});
    }
    // An integer when within the language's range, a real otherwise.
    static Value integer(int64_t value) {
        if (value < kSmallestInteger || value > kLargestInteger) return real(double(value));
        return scalar(ValueKind::Integer, Payload{.integer = value});
    }
    static Value real(double value) { return scalar(ValueKind::Real, Payload{.real = value}); }
    static Value classCode(FourCharCode code) {
        return scalar(ValueKind::Class, Payload{.code = code.value()});
    }
    static Value constant(FourCharCode code) {
        return scalar(ValueKind::Constant, Payload{.code = code.value()});
    }
    static Value missingValue() { return classCode("msng"_4cc); }
    static Value null();
    static Value date(int64_t secondsSince1904);
    // `number` is an integer or a real; `unit` the code of a unit type class ('feet').
    static Value measure(FourCharCode unit, const Value& number);
    static Value text(std::string utf8);
    static Value list(std::vector<Value> items = {});
    static Value emptyRecord();
    // Takes ownership of a new heap object (reference count 0), or shares one already held.
    static Value object(HeapObject* object);

    ValueKind kind() const { return kind_; }
    bool isNothing() const { return kind_ == ValueKind::Nothing; }
    bool isMissingValue() const;
    bool isNumber() const { return kind_ == ValueKind::Integer || kind_ == ValueKind::Real; }

    // Payload readers; each requires the matching kind.
    bool asBoolean() const { return payload_.boolean; }
    int64_t asInteger() const { return payload_.integer; }
    double asReal() const { return payload_.real; }
    // An integer or real as a double.
    double asNumber() const {
        return kind_ == ValueKind::Integer ? double(payload_.integer) : payload_.real;
    }
    FourCharCode asCode() const { return FourCharCode(payload_.code); }
    int64_t asDateSeconds() const;
    FourCharCode asMeasureUnit() const;
    // The number of a measure: an integer or a real.
    const Value& asMeasureNumber() const;
    // Changes the date in place: every name sharing it sees the change.
    void setDateSeconds(int64_t secondsSince1904) const;
    const std::string& asText() const;
    TextObject& textObject() const;
    ListObject& asList() const;
    RecordObject& asRecord() const;
    HeapObject* heapObject() const { return isHeap() ? payload_.object : nullptr; }

  private:
    union Payload {
        bool boolean;
        int64_t integer;
        double real;
        uint32_t code;
        HeapObject* object;
    };

    static Value scalar(ValueKind kind, Payload payload) {
        Value value;
        value.kind_ = kind;
        value.payload_ = payload;
        return value;
    }
    bool isHeap() const { return kind_ >= ValueKind::Text; }
    void retainObject() {
        if (isHeap()) payload_.object->retain();
    }
    void releaseObject() {
        if (isHeap()) payload_.object->release();
    }

    ValueKind kind_ = ValueKind::Nothing;
    Payload payload_{.integer = 0};
};

class TextObject final : public HeapObject {
  public:
    explicit TextObject(std::string&& utf8) : HeapObject(ValueKind::Text), utf8_(std::move(utf8)) {}
    explicit TextObject(std::string_view utf8) : HeapObject(ValueKind::Text), utf8_(utf8) {}
    const std::string& utf8() const { return utf8_; }
    // Appending is allowed only while the object is not shared (reference count 1): texts
    // are immutable to scripts, and `set s to s & x` reuses the unshared buffer.
    std::string& mutableUtf8() { return utf8_; }

  private:
    std::string utf8_;
};

class ListObject final : public TrackedObject {
  public:
    explicit ListObject(std::vector<Value> initialItems = {})
        : TrackedObject(ValueKind::List), items(std::move(initialItems)) {}
    ~ListObject() override;
    void forEachValue(ValueVisitor& visitor) override;
    std::vector<Value> items;
};

class DateObject final : public HeapObject {
  public:
    explicit DateObject(int64_t secondsSince1904)
        : HeapObject(ValueKind::Date), seconds(secondsSince1904) {}
    int64_t seconds;
};

class MeasureObject final : public HeapObject {
  public:
    MeasureObject(FourCharCode unitCode, const Value& amount)
        : HeapObject(ValueKind::Measure), unit(unitCode), number(amount) {}
    const FourCharCode unit;
    const Value number;
};

// A record label: user labels compare without regard to case, as identifiers do, and keep
// the spelling first written; property terms are keyword fields keyed by their code.
class RecordKey {
  public:
    static RecordKey label(std::string spelling);
    static RecordKey code(FourCharCode code);

    bool isCode() const { return isCode_; }
    FourCharCode codeValue() const { return code_; }
    // The label as written; empty for a code key.
    const std::string& spelling() const { return spelling_; }
    // The label folded for comparison.
    const std::string& folded() const { return folded_; }

    bool operator==(const RecordKey& other) const {
        // The hash of the folded label settles most mismatches without comparing text.
        return isCode_ == other.isCode_ && code_ == other.code_ && hash_ == other.hash_ &&
               folded_ == other.folded_;
    }

  private:
    bool isCode_ = false;
    FourCharCode code_;
    std::string spelling_;
    std::string folded_;
    size_t hash_ = 0;  // of folded_
};

struct RecordField {
    RecordKey key;
    Value value;
};

class RecordObject final : public TrackedObject {
  public:
    RecordObject() : TrackedObject(ValueKind::Record) {}
    ~RecordObject() override;
    void forEachValue(ValueVisitor& visitor) override;
    // Fields in the order they were written; keys are unique.
    std::vector<RecordField> fields;

    Value* find(const RecordKey& key);
    const Value* find(const RecordKey& key) const;
    // Replaces the value under the key, or adds the field at the end.
    void set(const RecordKey& key, Value value);
};

// Folds an identifier or label for comparison: identifiers are case-insensitive.
std::string foldIdentifier(std::string_view spelling);

}  // namespace quorvik::script
