// Key names: the texts by which scripts name a key ("return", "f5", "a"), turned into the
// virtual key codes of hot keys and synthetic key presses, and back.
//
// Two tables, both built on first use and kept for the run: a fixed table of named keys
// (looked up lower-cased), and the layout table of what each key types with no modifier
// under the layout active then (looked up as written, so "a" is found and "A" is not). A
// later change of layout does not change them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard_layout.h"

namespace quorvik::triggers {

// The code of a name no table knows.
inline constexpr uint16_t kNoKeyCode = 0xFFFF;

class KeyNames {
  public:
    explicit KeyNames(const platform::KeyboardLayout& layout) : layout_(layout) {}

    // The named-key table first, then the layout table; kNoKeyCode when neither has it.
    uint16_t codeOf(std::string_view name);
    // The character (UTF-8) the key types under the layout with no modifier, if any.
    std::optional<std::string> characterOf(int64_t code);

  private:
    void buildLayoutTables();

    const platform::KeyboardLayout& layout_;
    bool built_ = false;
    std::map<std::string, uint16_t, std::less<>> codeByCharacter_;
    std::map<uint16_t, std::string> characterByCode_;
};

}  // namespace quorvik::triggers
