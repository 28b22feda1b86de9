// TrackedObject: a heap object that holds values (a list, record, script object or
// reference), and so can be part of a reference cycle.
//
// Every tracked object is linked, while it lives, into the registry of the thread that made
// it: an intrusive doubly linked list, so linking and unlinking cost a few stores and no
// allocation. The cycle collector (cycle_collector.h) walks the registry. Texts, dates and
// measures hold no values that could lead back to them and are not tracked.
//
// A script and its values stay on one thread, so an object is destroyed on the thread that
// made it. When a thread ends, its registry lets go of the objects still linked, so that
// destroying them later (a static holding a value) touches nothing that has gone.
#pragma once

#include <cstddef>

#include "script/runtime/heap_object.h"

namespace quorvik::script {

class Value;

// Receives each value a tracked object holds.
class ValueVisitor {
  public:
    virtual void visit(Value& value) = 0;

  protected:
    ~ValueVisitor() = default;
};

// The links of the registry's list; the registry's own end of the list is one of these.
struct RegistryLinks {
    RegistryLinks* previous = nullptr;  // both null: not linked
    RegistryLinks* next = nullptr;
};

// A thread's registry: a circular list through `end`, opened on first use. Reached only
// through TrackedObject and TrackedObjects; declared here so that linking is inlined.
struct ThreadRegistry {
    RegistryLinks end;  // unlinked until opened; then the list's both ends
    size_t count = 0;
    bool closed = false;  // the thread is ending: objects made from now on are not linked

    // Opens the registry on first use; false once it is closed.
    static bool open();
};

// Trivially destructible, so it stays usable while the thread's other thread-locals (and,
// on the main thread, statics) are destroyed, and reaching it costs no initialisation check.
extern constinit thread_local ThreadRegistry threadRegistry;

class TrackedObject : public HeapObject, private RegistryLinks {
  public:
    ~TrackedObject() override {
        if (!next) return;  // never linked, or let go when its thread ended
        previous->next = next;
        next->previous = previous;
        --threadRegistry.count;
    }

    // Calls `visitor` with each value this object holds that counts a reference: list items,
    // field values, properties and parent, a reference's container. The collector reads
    // them, and moves them out of objects that are garbage.
    virtual void forEachValue(ValueVisitor& visitor) = 0;

  protected:
    explicit TrackedObject(ValueKind kind) : HeapObject(kind) {
        if (!threadRegistry.end.next && !ThreadRegistry::open()) return;
        RegistryLinks* last = threadRegistry.end.previous;
        previous = last;
        next = &threadRegistry.end;
        last->next = this;
        threadRegistry.end.previous = this;
        ++threadRegistry.count;
    }

  private:
    friend class TrackedObjects;
};

// The calling thread's tracked objects.
class TrackedObjects {
  public:
    static size_t count();
    // The first object and the one after another, in the order they were made; nullptr at
    // the end. Objects must not come or go while they are walked.
    static TrackedObject* first();
    static TrackedObject* after(const TrackedObject& object);
};

}  // namespace quorvik::script
