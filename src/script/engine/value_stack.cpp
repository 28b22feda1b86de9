#include "script/engine/value_stack.h"

#include <algorithm>

namespace quorvik::script {

std::span<Value> ValueStack::push(size_t count) {
    if (count == 0) return {};
    if (blocks_.empty() || blocks_[current_].used + count > blocks_[current_].capacity) {
        // The next block, if it is free and large enough; otherwise a new one after the
        // current, so that the blocks below keep their slots.
        if (!blocks_.empty()) ++current_;
        if (current_ == blocks_.size() || blocks_[current_].capacity < count) {
            const size_t capacity = std::max(kBlockSize, count);
            blocks_.insert(blocks_.begin() + ptrdiff_t(current_),
                           Block{std::make_unique<Value[]>(capacity), capacity, 0});
        }
    }
    Block& block = blocks_[current_];
    std::span<Value> values(block.values.get() + block.used, count);
    block.used += count;
    return values;
}

void ValueStack::pop(std::span<Value> values) {
    if (values.empty()) return;
    for (Value& value : values)
        value.clear();
    Block& block = blocks_[current_];
    block.used -= values.size();
    if (block.used == 0 && current_ > 0) --current_;
}

}  // namespace quorvik::script
