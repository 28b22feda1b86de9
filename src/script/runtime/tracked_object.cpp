#include "script/runtime/tracked_object.h"

#include <vector>

#include "script/runtime/value.h"

namespace quorvik::script {

namespace {

// Unlinks every object still linked when the thread ends, and closes the registry.
struct CloseAtThreadExit {
    bool armed = false;
    ~CloseAtThreadExit() {
        RegistryLinks* links = threadRegistry.end.next;
        while (links && links != &threadRegistry.end) {
            RegistryLinks* next = links->next;
            links->previous = links->next = nullptr;
            links = next;
        }
        threadRegistry.end = {};
        threadRegistry.count = 0;
        threadRegistry.closed = true;
    }
};

thread_local CloseAtThreadExit closeAtThreadExit;

}  // namespace

constinit thread_local ThreadRegistry threadRegistry;

bool ThreadRegistry::open() {
    if (threadRegistry.end.next) return true;
    if (threadRegistry.closed) return false;
    threadRegistry.end.previous = threadRegistry.end.next = &threadRegistry.end;
    closeAtThreadExit.armed = true;  // constructs it, so that it runs at thread exit
    return true;
}

// A tracked object costs two pointers more than a leaf: the collector's own state lives in
// HeapObject's padding.
static_assert(sizeof(ListObject) == 32 + sizeof(std::vector<Value>));

size_t TrackedObjects::count() {
    return threadRegistry.count;
}

TrackedObject* TrackedObjects::first() {
    if (!threadRegistry.end.next || threadRegistry.end.next == &threadRegistry.end) return nullptr;
    return static_cast<TrackedObject*>(threadRegistry.end.next);
}

TrackedObject* TrackedObjects::after(const TrackedObject& object) {
    RegistryLinks* next = object.next;
    return next == &threadRegistry.end ? nullptr : static_cast<TrackedObject*>(next);
}

}  // namespace quorvik::script
