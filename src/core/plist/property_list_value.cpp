// The value model: dictionaries that keep their keys in order, and the equality of values.
#include <algorithm>
#include <cmath>

#include "core/plist/property_list.h"

namespace quorvik::plist {

Dictionary::Dictionary() = default;
Dictionary::Dictionary(const Dictionary& other) : entries_(other.entries_) {
    rebuildIndex();
}
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(const Dictionary& other) {
    if (this != &other) {
        entries_ = other.entries_;
        rebuildIndex();
    }
    return *this;
}
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

size_t Dictionary::size() const {
    return entries_.size();
}
bool Dictionary::empty() const {
    return entries_.empty();
}

std::ptrdiff_t Dictionary::position(std::string_view key) const {
    if (index_) {
        const auto found = index_->find(key);
        return found == index_->end() ? -1 : std::ptrdiff_t(found->second);
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key == key) return std::ptrdiff_t(i);
    }
    return -1;
}

void Dictionary::rebuildIndex() {
    index_.reset();
    if (entries_.size() < kIndexThreshold) return;
    index_ = std::make_unique<std::map<std::string, size_t, std::less<>>>();
    for (size_t i = 0; i < entries_.size(); ++i)
        index_->emplace(entries_[i].key, i);
}

const Value* Dictionary::find(std::string_view key) const {
    const std::ptrdiff_t at = position(key);
    return at < 0 ? nullptr : &entries_[size_t(at)].value;
}

Value* Dictionary::find(std::string_view key) {
    const std::ptrdiff_t at = position(key);
    return at < 0 ? nullptr : &entries_[size_t(at)].value;
}

void Dictionary::set(std::string key, Value value) {
    if (const std::ptrdiff_t at = position(key); at >= 0) {
        entries_[size_t(at)].value = std::move(value);
        return;
    }
    entries_.push_back(Entry{std::move(key), std::move(value)});
    if (index_) {
        index_->emplace(entries_.back().key, entries_.size() - 1);
    } else if (entries_.size() >= kIndexThreshold) {
        rebuildIndex();
    }
}

bool Dictionary::erase(std::string_view key) {
    const std::ptrdiff_t at = position(key);
    if (at < 0) return false;
    entries_.erase(entries_.begin() + at);
    rebuildIndex();
    return true;
}

std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const {
    return entries_.begin();
}
std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const {
    return entries_.end();
}

bool Dictionary::operator==(const Dictionary& other) const {
    if (size() != other.size()) return false;
    return std::all_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        const Value* match = other.find(entry.key);
        return match && *match == entry.value;
    });
}

namespace {

bool sameNumber(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

bool Value::operator==(const Value& other) const {
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::String:
            return *asString() == *other.asString();
        case Type::Integer:
            return *asInteger() == *other.asInteger();
        case Type::Real:
            return sameNumber(*asReal(), *other.asReal());
        case Type::Boolean:
            return *asBoolean() == *other.asBoolean();
        case Type::Date:
            return sameNumber(*asDate(), *other.asDate());
        case Type::Data:
            return *asData() == *other.asData();
        case Type::Array:
            return *asArray() == *other.asArray();
        case Type::Dictionary:
            return *asDictionary() == *other.asDictionary();
    }
    return false;
}

}  // namespace quorvik::plist
