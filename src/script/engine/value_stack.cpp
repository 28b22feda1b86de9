#include "script/engine/value_stack.h"

#include <algorithm>

namespace quorvik::script {

// The current block is full: the next one, if it is free and large enough; otherwise a new
// one after the current, so that the blocks below keep their slots.
std::span<Value> ValueStack::pushOnNewBlock(size_t count) {
    if (count == 0) return {};
    if (!blocks_.empty()) ++current_;
    if (current_ == blocks_.size() || blocks_[current_].capacity < count) {
        const size_t capacity = std::max(kBlockSize, count);
        blocks_.insert(blocks_.begin() + ptrdiff_t(current_),
                       Block{std::make_unique<Value[]>(capacity), capacity, 0});
    }
    Block& block = blocks_[current_];
    std::span<Value> values(block.values.get(), count);
    block.used = count;
    return values;
}

}  // namespace quorvik::script
