#include "script/runtime/tracked_object.h"

#include <vector>

#include "script/runtime/value.h"

namespace quorvik::script {

namespace {

// A thread's registry: a circular list through `end`, opened on first use.
struct Registry {
    RegistryLinks end;  // unlinked until opened; then the list's both ends
    size_t count = 0;
    bool closed = false;  // the thread is ending: objects made from now on are not linked
};

// Trivially destructible, so it stays usable while the thread's other thread-locals (and, on
// the main thread, statics) are destroyed, and reaching it costs no initialisation check.
constinit thread_local Registry registry;

// Unlinks every object still linked when the thread ends, and closes the registry.
struct CloseAtThreadExit {
    bool armed = false;
    ~CloseAtThreadExit() {
        RegistryLinks* links = registry.end.next;
        while (links && links != &registry.end) {
            RegistryLinks* next = links->next;
            links->previous = links->next = nullptr;
            links = next;
        }
        registry.end = {};
        registry.count = 0;
        registry.closed = true;
    }
};

thread_local CloseAtThreadExit closeAtThreadExit;

// Opens the registry on first use; false once it is closed.
bool openRegistry() {
    if (registry.end.next) [[likely]]
        return true;
    if (registry.closed) return false;
    registry.end.previous = registry.end.next = &registry.end;
    closeAtThreadExit.armed = true;  // constructs it, so that it runs at thread exit
    return true;
}

}  // namespace

// A tracked object costs two pointers more than a leaf: the collector's own state lives in
// HeapObject's padding.
static_assert(sizeof(ListObject) == 32 + sizeof(std::vector<Value>));

TrackedObject::TrackedObject(ValueKind kind) : HeapObject(kind) {
    if (!openRegistry()) return;
    RegistryLinks* last = registry.end.previous;
    previous = last;
    next = &registry.end;
    last->next = this;
    registry.end.previous = this;
    ++registry.count;
}

TrackedObject::~TrackedObject() {
    if (!next) return;  // never linked, or let go when its thread ended
    previous->next = next;
    next->previous = previous;
    --registry.count;
}

size_t TrackedObjects::count() {
    return registry.count;
}

TrackedObject* TrackedObjects::first() {
    if (!registry.end.next || registry.end.next == &registry.end) return nullptr;
    return static_cast<TrackedObject*>(registry.end.next);
}

TrackedObject* TrackedObjects::after(const TrackedObject& object) {
    RegistryLinks* next = object.next;
    return next == &registry.end ? nullptr : static_cast<TrackedObject*>(next);
}

}  // namespace quorvik::script
