// The cycle collector: frees the tracked objects (tracked_object.h) that only reference
// cycles keep alive, such as a list that contains itself, or two script objects whose
// properties point at each other, once nothing else holds them.
//
// A collection looks at the calling thread's tracked objects alone. It counts, for each,
// the references that come from other tracked objects; an object with more references than
// that is held from outside them (a variable on the stack, a script's globals, the
// program), and so is everything it leads to. The rest can only be reached from one
// another: the collector empties them, which breaks their cycles, and they go.
//
// Script code holds plain pointers to the script objects it runs in, so collections happen
// only between runs: a ScriptRunScope marks a run, and the end of the outermost one
// collects when one is due.
#pragma once

#include <cstddef>
#include <optional>

namespace quorvik::script {

struct CollectionStats {
    size_t examined = 0;  // tracked objects looked at
    size_t freed = 0;     // of them, the ones that only cycles held
};

// Collects now; nothing (std::nullopt) while script code runs on this thread.
std::optional<CollectionStats> collectCycles();

// Marks script code running on this thread while it lives. Scopes nest; when the outermost
// ends, it collects if enough tracked objects have come since the last collection (see the
// policy in cycle_collector.cpp).
class ScriptRunScope {
  public:
    ScriptRunScope();
    ~ScriptRunScope();
    ScriptRunScope(const ScriptRunScope&) = delete;
    ScriptRunScope& operator=(const ScriptRunScope&) = delete;
};

}  // namespace quorvik::script
