#include "script/runtime/value.h"

#include "core/descriptor/descriptor_types.h"
#include "core/descriptor/text_encoding.h"

namespace quorvik::script {

namespace {

// Lets go of the values in `items`. A list or record that only they hold is moved aside and
// emptied in turn, one level at a time, so that freeing a list nested a million deep does
// not recurse a million times; anything else is released where it lies.
template <typename Items, typename ValueOf>
void releaseItems(Items& items, ValueOf valueOf, std::vector<Value>& containers) {
    for (auto& item : items) {
        Value& value = valueOf(item);
        const HeapObject* object = value.heapObject();
        if (object && object->referenceCount() == 1 &&
            (object->kind() == ValueKind::List || object->kind() == ValueKind::Record)) {
            containers.push_back(std::move(value));
        } else {
            value.clear();
        }
    }
    items.clear();
}

Value& itself(Value& value) {
    return value;
}

Value& valueOfField(RecordField& field) {
    return field.value;
}

void releaseContainers(std::vector<Value> containers) {
    while (!containers.empty()) {
        Value container = std::move(containers.back());
        containers.pop_back();
        // `container` frees an emptied object as it goes.
        if (container.kind() == ValueKind::List) {
            releaseItems(container.asList().items, itself, containers);
        } else {
            releaseItems(container.asRecord().fields, valueOfField, containers);
        }
    }
}

}  // namespace

ListObject::~ListObject() {
    std::vector<Value> containers;
    releaseItems(items, itself, containers);
    releaseContainers(std::move(containers));
}

RecordObject::~RecordObject() {
    std::vector<Value> containers;
    releaseItems(fields, valueOfField, containers);
    releaseContainers(std::move(containers));
}

void ListObject::forEachValue(ValueVisitor& visitor) {
    for (Value& item : items)
        visitor.visit(item);
}

void RecordObject::forEachValue(ValueVisitor& visitor) {
    for (RecordField& field : fields)
        visitor.visit(field.value);
}

Value Value::null() {
    Value result;
    result.kind_ = ValueKind::Null;
    return result;
}

Value Value::date(int64_t secondsSince1904) {
    return object(new DateObject(secondsSince1904));
}

int64_t Value::asDateSeconds() const {
    return static_cast<const DateObject&>(*payload_.object).seconds;
}

Value Value::measure(FourCharCode unit, const Value& number) {
    return object(new MeasureObject(unit, number));
}

FourCharCode Value::asMeasureUnit() const {
    return static_cast<const MeasureObject&>(*payload_.object).unit;
}

const Value& Value::asMeasureNumber() const {
    return static_cast<const MeasureObject&>(*payload_.object).number;
}

void Value::setDateSeconds(int64_t secondsSince1904) const {
    static_cast<DateObject&>(*payload_.object).seconds = secondsSince1904;
}

Value Value::object(HeapObject* object) {
    Value result;
    result.kind_ = object->kind();
    result.payload_.object = object;
    object->retain();
    return result;
}

Value Value::text(std::string utf8) {
    return object(new TextObject(std::move(utf8)));
}

Value Value::list(std::vector<Value> items) {
    return object(new ListObject(std::move(items)));
}

Value Value::emptyRecord() {
    return object(new RecordObject());
}

bool Value::isMissingValue() const {
    return kind_ == ValueKind::Class && asCode() == desc::kMissingValue;
}

const std::string& Value::asText() const {
    return textObject().utf8();
}

TextObject& Value::textObject() const {
    return static_cast<TextObject&>(*payload_.object);
}

ListObject& Value::asList() const {
    return static_cast<ListObject&>(*payload_.object);
}

RecordObject& Value::asRecord() const {
    return static_cast<RecordObject&>(*payload_.object);
}

std::string foldIdentifier(std::string_view spelling) {
    return text::toLowerCase(spelling);
}

RecordKey RecordKey::label(std::string spelling) {
    RecordKey key;
    key.folded_ = foldIdentifier(spelling);
    key.hash_ = std::hash<std::string>{}(key.folded_);
    key.spelling_ = std::move(spelling);
    return key;
}

RecordKey RecordKey::code(FourCharCode code) {
    RecordKey key;
    key.isCode_ = true;
    key.code_ = code;
    return key;
}

Value* RecordObject::find(const RecordKey& key) {
    for (RecordField& field : fields) {
        if (field.key == key) return &field.value;
    }
    return nullptr;
}

const Value* RecordObject::find(const RecordKey& key) const {
    for (const RecordField& field : fields) {
        if (field.key == key) return &field.value;
    }
    return nullptr;
}

void RecordObject::set(const RecordKey& key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    fields.push_back(RecordField{key, std::move(value)});
}

}  // namespace quorvik::script
