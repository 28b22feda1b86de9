// The program's one status item: made on first use with the length of the record that
// asks for it, kept until the script removes it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/value/script_value.h"
#include "platform/status_bar.h"

namespace quorvik::menubar {

class StatusItemSlot {
  public:
    explicit StatusItemSlot(platform::StatusBar& bar) : bar_(bar) {}

    // getMenuBarItemLength: no value: variable; a text, lower-cased: "square", "variable",
    // else its leading integer; a number: its integer part; anything else 0.
    static double getMenuBarItemLength(const ScriptValue* value);

    // statusItemWithLength: the item, made first when there is none (with the length and,
    // when not 0, the action mask); an existing item keeps its length.
    platform::StatusItem& statusItemWithLength(const ScriptValue* length, uint64_t actionMask);

    // Removes the item from the tray, when there is one.
    void removeStatusItem() { item_.reset(); }

    platform::StatusItem* statusItem() const { return item_.get(); }

  private:
    platform::StatusBar& bar_;
    std::unique_ptr<platform::StatusItem> item_;
};

}  // namespace quorvik::menubar
