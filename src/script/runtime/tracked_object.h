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

class TrackedObject : public HeapObject, private RegistryLinks {
  public:
    ~TrackedObject() override;

    // Calls `visitor` with each value this object holds that counts a reference: list items,
    // field values, properties and parent, a reference's container. The collector reads
    // them, and moves them out of objects that are garbage.
    virtual void forEachValue(ValueVisitor& visitor) = 0;

  protected:
    explicit TrackedObject(ValueKind kind);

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
