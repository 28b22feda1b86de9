// HeapObject: the reference-counted object behind a value that lives on the heap (a text,
// list, record, date, measure, script object or reference).
//
// Reference counts are not atomic: a script and its values stay on the thread that made them.
#pragma once

#include <cstdint>

namespace quorvik::script {

enum class ValueKind : uint8_t {
    Nothing,  // no value: an unset variable, a handler that returned nothing
    Boolean,
    Integer,  // within kSmallestInteger..kLargestInteger; beyond, arithmetic gives reals
    Real,
    Class,     // a class or type code: integer, text, missing value ('msng')...
    Constant,  // an enumerator code: Friday, case, yes...
    Null,
    // Kinds from here on live in heap objects.
    Text,
    List,
    Record,
    Script,
    Reference,
    Date,     // seconds since 1904-01-01 00:00:00 local time; shared and changeable like lists
    Measure,  // a number in a unit type (`2 as feet`): the unit's class code and the number
    Handler,  // a script's handler as a value (`set f to someHandler`)
};

class HeapObject {
  public:
    explicit HeapObject(ValueKind kind) : kind_(kind) {}
    HeapObject(const HeapObject&) = delete;
    HeapObject& operator=(const HeapObject&) = delete;
    virtual ~HeapObject() = default;

    ValueKind kind() const { return kind_; }
    uint32_t referenceCount() const { return references_; }
    void retain() { ++references_; }
    void release() {
        if (--references_ == 0) delete this;
    }

  private:
    // The cycle collector's working state, kept in what would otherwise be padding. It
    // means something only while a collection runs, and only for tracked objects.
    friend class CycleCollection;
    static constexpr uint32_t kCollectorRefsBits = 22;

    uint32_t references_ = 0;
    ValueKind kind_;
    uint32_t inCollection_ : 1 = 0;  // tracked by the registry the collection walks
    uint32_t reachable_ : 1 = 0;     // held, directly or not, from outside the tracked objects
    // The references from outside the tracked objects; saturates at its largest value.
    uint32_t collectorRefs_ : kCollectorRefsBits = 0;
};

static_assert(sizeof(HeapObject) == 16, "the collector's state must fit in the padding");

}  // namespace quorvik::script
