#include "core/store/store_persistence.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/base64.h"
#include "core/base/file_descriptor.h"
#include "core/descriptor/flatten.h"
#include "core/file/atomic_write.h"
#include "core/file/user_folders.h"
#include "core/value/value_conversion.h"

namespace quorvik::core {

namespace {

constexpr std::string_view kStoreKey = "Dict";

// ---- ScriptValue -> property list -------------------------------------------------------

std::optional<plist::Value> wrapped(const ScriptValue& value) {
    const std::optional<Descriptor> sent = sendValue(value);
    if (!sent) return std::nullopt;
    Result<std::string> flat = flatten(*sent);
    if (!flat) return std::nullopt;
    plist::Dictionary wrapper;
    wrapper.set(std::string(kDescriptorWrapperKey), plist::Value::ofData(std::move(*flat)));
    return plist::Value::ofDictionary(std::move(wrapper));
}

plist::Value numberToPropertyList(const Number& number) {
    switch (number.kind()) {
        case NumberKind::Boolean:
            return plist::Value::ofBoolean(number.asInt64() != 0);
        case NumberKind::Float32:
        case NumberKind::Float64:
        case NumberKind::Decimal:  // as a real, as it goes to scripts
            return plist::Value::ofReal(number.asDouble());
        default:
            return plist::Value::ofInteger(number.asInt64());
    }
}

std::optional<plist::Value> toPropertyList(const ScriptValue& value, size_t depth) {
    if (depth > kMaxNestingDepth) return std::nullopt;
    if (const std::string* text = value.text()) return plist::Value::ofString(*text);
    if (const Number* number = value.number()) return numberToPropertyList(*number);
    if (const ScriptList* items = value.list()) {
        plist::Array converted;
        converted.reserve(items->size());
        for (const ScriptValue& item : *items) {
            auto one = toPropertyList(item, depth + 1);
            if (!one) return std::nullopt;
            converted.push_back(std::move(*one));
        }
        return plist::Value::ofArray(std::move(converted));
    }
    if (const ScriptRecord* record = value.record()) {
        const bool labelled = std::all_of(record->begin(), record->end(),
                                          [](const auto& entry) { return entry.key.isLabel(); });
        if (!labelled) return wrapped(value);
        plist::Dictionary converted;
        for (const auto& entry : *record) {
            auto one = toPropertyList(entry.value, depth + 1);
            if (!one) return std::nullopt;
            converted.set(*entry.key.labelText(), std::move(*one));
        }
        return plist::Value::ofDictionary(std::move(converted));
    }
    return wrapped(value);
}

// ---- property list -> ScriptValue -------------------------------------------------------

// The flat descriptor bytes of a wrapper dictionary, or nullptr when `dict` is no wrapper.
const std::string* wrappedBytes(const plist::Dictionary& dict) {
    if (dict.size() != 1) return nullptr;
    const plist::Value* content = dict.find(kDescriptorWrapperKey);
    return content ? content->asData() : nullptr;
}

std::optional<ScriptValue> unwrapped(std::string_view flat) {
    const Result<Descriptor> descriptor = unflatten(flat);
    if (!descriptor) return std::nullopt;
    return readAsValue(*descriptor);
}

std::optional<ScriptValue> fromPropertyList(const plist::Value& value, size_t depth) {
    if (depth > kMaxNestingDepth) return std::nullopt;
    using Type = plist::Value::Type;
    switch (value.type()) {
        case Type::String:
            return ScriptValue::ofText(*value.asString());
        case Type::Integer: {
            const int64_t integer = *value.asInteger();
            const bool fits32 = integer >= std::numeric_limits<int32_t>::min() &&
                                integer <= std::numeric_limits<int32_t>::max();
            return fits32 ? ScriptValue::ofInteger(int32_t(integer))
                          : ScriptValue::ofInt64(integer);
        }
        case Type::Real:
            return ScriptValue::ofReal(*value.asReal());
        case Type::Boolean:
            return ScriptValue::ofBoolean(*value.asBoolean());
        case Type::Date:
            return ScriptValue::ofText(plist::dateText(*value.asDate()));
        case Type::Data:
            return ScriptValue::ofText(base64::encode(*value.asData()));
        case Type::Array: {
            ScriptList items;
            items.reserve(value.asArray()->size());
            for (const plist::Value& item : *value.asArray()) {
                auto one = fromPropertyList(item, depth + 1);
                if (!one) return std::nullopt;
                items.push_back(std::move(*one));
            }
            return ScriptValue::ofList(std::move(items));
        }
        case Type::Dictionary: {
            const plist::Dictionary& dict = *value.asDictionary();
            if (const std::string* flat = wrappedBytes(dict)) return unwrapped(*flat);
            ScriptRecord record;
            for (const auto& [key, item] : dict) {
                auto one = fromPropertyList(item, depth + 1);
                if (!one) return std::nullopt;
                record.set(key, std::move(*one));
            }
            return ScriptValue::ofRecord(std::move(record));
        }
    }
    return std::nullopt;
}

}  // namespace

plist::Value storeToPropertyList(const NamedValueStore& store) {
    std::vector<const std::pair<const std::string, ValueTable>*> tables;
    for (const auto& table : store.tables())
        tables.push_back(&table);
    std::sort(tables.begin(), tables.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });

    plist::Dictionary saved;
    for (const auto* table : tables) {
        plist::Dictionary entries;
        for (const auto& [key, value] : table->second.entries()) {
            if (auto converted = toPropertyList(value, 1)) entries.set(key, std::move(*converted));
        }
        saved.set(table->first, plist::Value::ofDictionary(std::move(entries)));
    }
    return plist::Value::ofDictionary(std::move(saved));
}

void loadStore(NamedValueStore& store, const plist::Value& dict) {
    const plist::Dictionary* tables = dict.asDictionary();
    if (!tables) return;
    for (const auto& [name, content] : *tables) {
        const plist::Dictionary* entries = content.asDictionary();
        if (!entries) continue;
        ValueTable& table = store.table(name);
        table.clear();
        for (const auto& [key, value] : *entries) {
            if (auto converted = fromPropertyList(value, 1)) table.set(key, std::move(*converted));
        }
    }
}

// ---- UserDefaults -----------------------------------------------------------------------

namespace {

// The whole file, or the reason it cannot be read; nothing when there is no file.
Result<std::optional<std::string>> readWholeFile(const std::string& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT) return std::optional<std::string>();
        return fail(std::strerror(errno));
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        contents.append(buffer, size_t(count));
    }
    return std::optional<std::string>(std::move(contents));
}

}  // namespace

std::string UserDefaults::pathFor(std::string_view bundleIdentifier) {
    const std::string base = file::configHome();
    return (base.empty() ? std::string(".") : base) + "/quorvik/" +
           file::safeFileName(bundleIdentifier) + ".plist";
}

void UserDefaults::setValue(std::string key, plist::Value value) {
    values_.set(std::move(key), std::move(value));
}

Result<void> UserDefaults::setAsideUnreadableFile(const std::string& why) {
    const std::string aside = path_ + ".unreadable";
    const std::string problem = "the user defaults " + path_ + " cannot be read (" + why + ")";
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        keepUnreadableFile_ = true;
        return fail(problem + " and cannot be renamed to " + aside + " (" + std::strerror(errno) +
                    "); they will not be saved over");
    }
    return fail(problem + "; the file was kept as " + aside + " and the defaults start empty");
}

Result<void> UserDefaults::load() {
    values_ = {};
    keepUnreadableFile_ = false;
    Result<std::optional<std::string>> contents = readWholeFile(path_);
    if (!contents) return setAsideUnreadableFile(contents.error().message);
    if (!*contents) return {};
    Result<plist::Value> read = plist::readPropertyList(**contents);
    if (!read) return setAsideUnreadableFile(read.error().message);
    plist::Dictionary* dict = read->asDictionary();
    if (!dict) return setAsideUnreadableFile("it holds no dictionary");
    values_ = std::move(*dict);
    return {};
}

Result<void> UserDefaults::synchronize() {
    if (keepUnreadableFile_) {
        return fail("the user defaults are not saved: " + path_ +
                    " could not be read and is kept as it is");
    }
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) TRY(file::createPrivateFolders(folder));
    return file::writeAtomically(path_,
                                 plist::writeXmlPropertyList(plist::Value::ofDictionary(values_)));
}

Result<void> loadStoreFromDefaults(NamedValueStore& store, UserDefaults& defaults) {
    TRY(defaults.load());
    if (const plist::Value* dict = defaults.value(kStoreKey)) loadStore(store, *dict);
    return {};
}

Result<void> saveStoreToDefaults(NamedValueStore& store, UserDefaults& defaults) {
    store.removeTemporaryTables();
    defaults.setValue(std::string(kStoreKey), storeToPropertyList(store));
    return defaults.synchronize();
}

}  // namespace quorvik::core
