// The slots of the interpreter's frames and of the arguments being gathered for a call.
// Slots are taken and given back last in, first out, from blocks that never move, so a
// frame's slots stay where they are while deeper calls run and no call allocates.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "script/runtime/value.h"

namespace quorvik::script {

class ValueStack {
  public:
    // `count` unset values.
    std::span<Value> push(size_t count) {
        if (!blocks_.empty()) {
            Block& block = blocks_[current_];
            if (block.used + count <= block.capacity) {
                std::span<Value> values(block.values.get() + block.used, count);
                block.used += count;
                return values;
            }
        }
        return pushOnNewBlock(count);
    }
    // Gives back the span pushed last, unsetting its values.
    void pop(std::span<Value> values) {
        if (values.empty()) return;
        for (Value& value : values)
            value.clear();
        Block& block = blocks_[current_];
        block.used -= values.size();
        if (block.used == 0 && current_ > 0) --current_;
    }

  private:
    struct Block {
        std::unique_ptr<Value[]> values;
        size_t capacity = 0;
        size_t used = 0;
    };
    static constexpr size_t kBlockSize = 16384;
    std::span<Value> pushOnNewBlock(size_t count);

    std::vector<Block> blocks_;
    size_t current_ = 0;
};

// Slots of a ValueStack for one scope: given back when the scope ends.
class StackSlots {
  public:
    StackSlots(ValueStack& stack, size_t count) : stack_(stack), values_(stack.push(count)) {}
    ~StackSlots() { stack_.pop(values_); }
    StackSlots(const StackSlots&) = delete;
    StackSlots& operator=(const StackSlots&) = delete;

    std::span<Value> values() const { return values_; }

  private:
    ValueStack& stack_;
    std::span<Value> values_;
};

}  // namespace quorvik::script
