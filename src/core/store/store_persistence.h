// Saving the named value store across restarts: the store goes into the program's user
// defaults (a property list file per bundle identifier) under the key "Dict", as a
// dictionary from table name to a dictionary from key to value.
//
// Values become property list values as follows, and read back into equal values:
//   Text                        String
//   Number Boolean              Boolean
//   Number of an integer kind   Integer (read back as a 32-bit integer when it fits, else
//                               as a 64-bit one)
//   Number Float32, Float64     Real
//   List                        Array
//   Record of text labels       Dictionary
// Any other value (a Constant such as missing value, Null, a record keyed by
// four-character codes) is kept whole in its flat descriptor form: a Dictionary with the
// single key "quorvik-descriptor" holding Data. Values inside lists and records are
// converted one by one, so only such a value itself is wrapped.
//
// Property list values that no script value matches read as Text: a Date as its ISO 8601
// text, Data as its base64 text. A value that cannot be converted (a record mixing labels
// and codes, a wrapper whose bytes do not read) is left out of its table.
#pragma once

#include <string>
#include <string_view>

#include "core/base/result.h"
#include "core/plist/property_list.h"
#include "core/store/named_value_store.h"

namespace quorvik::core {

// The key of the dictionary that holds a value in its flat descriptor form.
inline constexpr std::string_view kDescriptorWrapperKey = "quorvik-descriptor";

// The store as a dictionary of tables, the tables sorted by name.
plist::Value storeToPropertyList(const NamedValueStore& store);

// Adds the tables of `dict` to the store, each replacing the table of its name. Nothing is
// loaded when `dict` is not a dictionary, and a table that is not a dictionary is skipped.
void loadStore(NamedValueStore& store, const plist::Value& dict);

// The user defaults of one program: a dictionary kept in a property list file.
class UserDefaults {
  public:
    explicit UserDefaults(std::string path) : path_(std::move(path)) {}

    // $XDG_CONFIG_HOME/quorvik/<id>.plist, or $HOME/.config/quorvik/<id>.plist when
    // XDG_CONFIG_HOME is unset, empty or not an absolute path. The identifier becomes a
    // file name that stays inside that folder: "/" becomes "_", and an empty identifier,
    // "." or ".." becomes "_".
    static std::string pathFor(std::string_view bundleIdentifier);

    const std::string& path() const { return path_; }

    // Reads the file. A missing file gives empty defaults. A file that cannot be read, or
    // that holds no dictionary, gives an error and empty defaults; the file is renamed to
    // "<path>.unreadable" (replacing an older one) so that the next synchronize keeps what
    // it held. When even that rename fails, synchronize refuses to replace the file.
    Result<void> load();

    const plist::Value* value(std::string_view key) const { return values_.find(key); }
    void setValue(std::string key, plist::Value value);

    // Writes every key (those read by load and those set since) to the file, replacing it
    // atomically; creates its folder (mode 0700) when missing.
    Result<void> synchronize();

  private:
    Result<void> setAsideUnreadableFile(const std::string& why);

    std::string path_;
    plist::Dictionary values_;
    bool keepUnreadableFile_ = false;
};

// Loads the defaults and the store from their key "Dict".
Result<void> loadStoreFromDefaults(NamedValueStore& store, UserDefaults& defaults);

// Drops the temporary tables, puts the store under "Dict" and writes the defaults.
Result<void> saveStoreToDefaults(NamedValueStore& store, UserDefaults& defaults);

}  // namespace quorvik::core
