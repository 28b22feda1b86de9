#include "script/runtime/cycle_collector.h"

#include <algorithm>
#include <vector>

#include "script/runtime/tracked_object.h"
#include "script/runtime/value.h"

namespace quorvik::script {

namespace {

// When a collection is due: a collection walks every tracked object, so it waits until
// their number is past twice what the last one left (so that most of what it walks came
// since then, and its work per object made stays constant however much a script keeps),
// and past a floor that keeps small scripts from collecting at all. A handler that leaves
// a cycle behind on every run thus holds on to at most about kCollectionFloor objects: low
// enough that a timer handler's memory stays flat, while a collection of that many objects
// takes some tens of microseconds.
constexpr size_t kCollectionFloor = 1'000;
constexpr size_t kSurvivorGrowthFactor = 2;

struct CollectorState {
    unsigned runDepth = 0;  // ScriptRunScopes open on this thread
    size_t survivors = 0;   // tracked objects left after the last collection
};

constinit thread_local CollectorState state;

bool isCollectionDue() {
    return TrackedObjects::count() >
           std::max(kCollectionFloor, kSurvivorGrowthFactor * state.survivors);
}

}  // namespace

// One collection over the calling thread's tracked objects. It uses the collector's fields
// of HeapObject, and leaves them cleared.
class CycleCollection {
  public:
    CollectionStats run() {
        countOutsideReferences();
        markReachable();
        std::vector<Value> garbage = takeUnreachable();
        const CollectionStats stats{.examined = examined_, .freed = garbage.size()};
        breakCycles(garbage);
        return stats;
    }

  private:
    static constexpr uint32_t kSaturated = (uint32_t(1) << HeapObject::kCollectorRefsBits) - 1;

    // A tracked object of this collection, or null for any other value.
    static HeapObject* inCollection(const Value& value) {
        HeapObject* object = value.heapObject();
        return object && object->inCollection_ ? object : nullptr;
    }

    // Takes each reference from a tracked object off the count of the object it points at.
    // A count that saturated stays where it is: such an object is taken as held from outside.
    struct SubtractInside final : ValueVisitor {
        void visit(Value& value) override {
            HeapObject* object = inCollection(value);
            if (object && object->collectorRefs_ > 0 && object->collectorRefs_ < kSaturated)
                --object->collectorRefs_;
        }
    };

    struct MarkReachable final : ValueVisitor {
        std::vector<TrackedObject*>& pending;
        explicit MarkReachable(std::vector<TrackedObject*>& pendingObjects)
            : pending(pendingObjects) {}
        void visit(Value& value) override {
            HeapObject* object = inCollection(value);
            if (!object || object->reachable_) return;
            object->reachable_ = 1;
            // Only tracked objects are ever in a collection.
            pending.push_back(static_cast<TrackedObject*>(object));
        }
    };

    struct MoveOut final : ValueVisitor {
        std::vector<Value>& values;
        explicit MoveOut(std::vector<Value>& movedValues) : values(movedValues) {}
        void visit(Value& value) override {
            if (value.heapObject()) values.push_back(std::move(value));
        }
    };

    // Starts each count at the object's reference count, then takes off the references that
    // tracked objects hold: what is left comes from outside.
    void countOutsideReferences() {
        for (TrackedObject* object = TrackedObjects::first(); object;
             object = TrackedObjects::after(*object)) {
            object->inCollection_ = 1;
            object->reachable_ = 0;
            object->collectorRefs_ = std::min(object->referenceCount(), kSaturated);
            ++examined_;
        }
        SubtractInside subtract;
        for (TrackedObject* object = TrackedObjects::first(); object;
             object = TrackedObjects::after(*object)) {
            object->forEachValue(subtract);
        }
    }

    // Marks what is held from outside and everything it leads to.
    void markReachable() {
        std::vector<TrackedObject*> pending;
        MarkReachable mark(pending);
        for (TrackedObject* object = TrackedObjects::first(); object;
             object = TrackedObjects::after(*object)) {
            if (object->collectorRefs_ == 0 || object->reachable_) continue;
            object->reachable_ = 1;
            pending.push_back(object);
            while (!pending.empty()) {
                TrackedObject* held = pending.back();
                pending.pop_back();
                held->forEachValue(mark);
            }
        }
    }

    // Holds on to every unreachable object, so that none goes while the cycles are broken,
    // and clears the collector's fields of all.
    std::vector<Value> takeUnreachable() {
        std::vector<Value> garbage;
        for (TrackedObject* object = TrackedObjects::first(); object;
             object = TrackedObjects::after(*object)) {
            if (!object->reachable_) garbage.push_back(Value::object(object));
            object->inCollection_ = 0;
            object->reachable_ = 0;
            object->collectorRefs_ = 0;
        }
        return garbage;
    }

    // Moves the values out of every garbage object and lets go of them, then of the objects,
    // which nothing holds any more. The objects are empty by then, so freeing one does not
    // free the next in turn, however deep the structure was.
    static void breakCycles(std::vector<Value>& garbage) {
        std::vector<Value> contents;
        MoveOut moveOut(contents);
        for (Value& object : garbage)
            static_cast<TrackedObject*>(object.heapObject())->forEachValue(moveOut);
        contents.clear();
        garbage.clear();
    }

    size_t examined_ = 0;
};

std::optional<CollectionStats> collectCycles() {
    if (state.runDepth > 0) return std::nullopt;
    // Collections do not nest: nothing that one frees may start another.
    ++state.runDepth;
    const CollectionStats stats = CycleCollection().run();
    --state.runDepth;
    state.survivors = TrackedObjects::count();
    return stats;
}

ScriptRunScope::ScriptRunScope() {
    ++state.runDepth;
}

ScriptRunScope::~ScriptRunScope() {
    if (--state.runDepth == 0 && isCollectionDue()) collectCycles();
}

}  // namespace quorvik::script
