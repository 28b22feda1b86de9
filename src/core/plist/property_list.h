// Property lists: the value model of bundle Info.plist files and of the program's user
// defaults, with a reader of the XML and binary ("bplist00") forms and a writer of the XML
// form.
//
// The XML writer makes files that read back into an equal value, whatever the value holds:
//   - reals are written in the shortest form that reads back exactly, NaN and the
//     infinities as "nan", "+infinity" and "-infinity";
//   - dates between the years 1 and 9999 are written in ISO 8601 UTC, with as many digits
//     of a fraction of a second as it takes to read back exactly; dates outside those years
//     (and NaN or infinite ones) are written as their number of seconds since the reference
//     date, which the reader takes as well;
//   - characters XML 1.0 cannot carry in text (controls other than tab and newline, and
//     U+FFFE, U+FFFF) and carriage returns (which XML readers turn into newlines) are
//     written as numeric character references such as &#1; or &#13;. Strict XML parsers
//     refuse &#1;; this reader accepts every reference to a Unicode scalar value;
//   - bytes of a string that are not UTF-8 become U+FFFD when written, so every file
//     written is well-formed UTF-8. The reader only ever makes UTF-8 strings.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/base/result.h"

namespace quorvik::plist {

// Arrays and dictionaries nest at most this deep in what the reader accepts, so no input
// can exhaust the stack of the reader, the writer or the conversions after them.
inline constexpr size_t kMaxDepth = 256;

class Value;

// A point in time: seconds since 2001-01-01T00:00:00Z.
struct Date {
    double secondsSinceReference = 0;
};

// Bytes, as opposed to text.
struct Data {
    std::string bytes;
};

// Keys (unique strings) to values, in the order in which the keys were first set.
class Dictionary {
  public:
    struct Entry;

    Dictionary();
    Dictionary(const Dictionary&);
    Dictionary(Dictionary&&) noexcept;
    Dictionary& operator=(const Dictionary&);
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    size_t size() const;
    bool empty() const;

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Replaces the value under the key, or adds the key at the end.
    void set(std::string key, Value value);
    bool erase(std::string_view key);

    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    // Dictionaries are equal when they hold the same keys with equal values, in any order.
    bool operator==(const Dictionary& other) const;

  private:
    // Lookups scan the entries while a dictionary is small; from this size on an index
    // keeps reading a large dictionary from a file from taking quadratic time.
    static constexpr size_t kIndexThreshold = 16;

    std::ptrdiff_t position(std::string_view key) const;
    void rebuildIndex();

    std::vector<Entry> entries_;
    // Key to position, only while the dictionary holds kIndexThreshold entries or more.
    std::unique_ptr<std::map<std::string, size_t, std::less<>>> index_;
};

class Value {
  public:
    enum class Type { String, Integer, Real, Boolean, Date, Data, Array, Dictionary };

    // An empty string.
    Value() = default;

    static Value ofString(std::string utf8) { return make<Type::String>(std::move(utf8)); }
    static Value ofInteger(int64_t value) { return make<Type::Integer>(value); }
    static Value ofReal(double value) { return make<Type::Real>(value); }
    static Value ofBoolean(bool value) { return make<Type::Boolean>(value); }
    static Value ofDate(double secondsSinceReference) {
        return make<Type::Date>(Date{secondsSinceReference});
    }
    static Value ofData(std::string bytes) { return make<Type::Data>(Data{std::move(bytes)}); }
    static Value ofArray(std::vector<Value> items) { return make<Type::Array>(std::move(items)); }
    static Value ofDictionary(Dictionary entries) {
        return make<Type::Dictionary>(std::move(entries));
    }

    Type type() const { return Type(value_.index()); }

    // The content of the type, or nullptr when the value is of another type.
    const std::string* asString() const { return std::get_if<std::string>(&value_); }
    const int64_t* asInteger() const { return std::get_if<int64_t>(&value_); }
    const double* asReal() const { return std::get_if<double>(&value_); }
    const bool* asBoolean() const { return std::get_if<bool>(&value_); }
    const double* asDate() const {
        const Date* date = std::get_if<Date>(&value_);
        return date ? &date->secondsSinceReference : nullptr;
    }
    const std::string* asData() const {
        const Data* data = std::get_if<Data>(&value_);
        return data ? &data->bytes : nullptr;
    }
    const std::vector<Value>* asArray() const { return std::get_if<std::vector<Value>>(&value_); }
    std::vector<Value>* asArray() { return std::get_if<std::vector<Value>>(&value_); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&value_); }
    Dictionary* asDictionary() { return std::get_if<Dictionary>(&value_); }

    // Values are equal when they have the same type and equal contents. Reals and dates
    // compare as numbers, except that NaN equals NaN, so that every value equals itself
    // read back from the file it was written to.
    bool operator==(const Value& other) const;

  private:
    template <Type type, typename T>
    static Value make(T&& content) {
        Value value;
        value.value_.template emplace<size_t(type)>(std::forward<T>(content));
        return value;
    }

    // The order of the alternatives follows Type.
    std::variant<std::string, int64_t, double, bool, Date, Data, std::vector<Value>, Dictionary>
        value_;
};

using Array = std::vector<Value>;

struct Dictionary::Entry {
    std::string key;
    Value value;
    bool operator==(const Entry&) const = default;
};

// Reads a property list in the XML form (UTF-8, or UTF-16 with a byte order mark) or the
// binary form. The error says what is wrong and where: the line in an XML file, the object
// or offset in a binary one; its offset is the byte offset where that is known.
Result<Value> readPropertyList(std::string_view bytes);

// The XML form, with the standard DOCTYPE and tab indentation.
std::string writeXmlPropertyList(const Value& value);

// The text by which a date is written: ISO 8601 UTC ("2012-12-24T18:00:00Z", with a
// fraction of a second only when there is one) for the years 1 to 9999, else the number
// of seconds since the reference date.
std::string dateText(double secondsSinceReference);

}  // namespace quorvik::plist
