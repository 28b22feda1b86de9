#include <utility>
#include <vector>

#include "script/runtime/comparison.h"
#include "script/runtime/value_class.h"
#include "script/text/text_compare.h"

namespace quorvik::script {

namespace {

// Lists nested deeper than this compare unequal rather than exhausting the stack.
constexpr size_t kMaxEqualityDepth = 1000;

using ObjectPair = std::pair<const HeapObject*, const HeapObject*>;

class EqualityWalk {
  public:
    explicit EqualityWalk(const OperationContext& context) : context_(context) {}

    bool equal(const Value& left, const Value& right) {
        if (left.isNumber() && right.isNumber()) {
            if (left.kind() == ValueKind::Integer && right.kind() == ValueKind::Integer) {
                return left.asInteger() == right.asInteger();
            }
            return left.asNumber() == right.asNumber();
        }
        if (left.kind() != right.kind()) return false;
        switch (left.kind()) {
            case ValueKind::Nothing:
            case ValueKind::Null:
                return true;
            case ValueKind::Boolean:
                return left.asBoolean() == right.asBoolean();
            case ValueKind::Integer:
            case ValueKind::Real:
                return false;  // handled above
            case ValueKind::Class:
                return left.asCode() == right.asCode() ||
                       (isTextClass(left.asCode()) && isTextClass(right.asCode()));
            case ValueKind::Constant:
                return left.asCode() == right.asCode();
            case ValueKind::Date:
                return left.asDateSeconds() == right.asDateSeconds();
            case ValueKind::Measure:
                return left.asMeasureUnit() == right.asMeasureUnit() &&
                       equal(left.asMeasureNumber(), right.asMeasureNumber());
            case ValueKind::Text:
                return text::textEquals(left.asText(), right.asText(), context_.considerations);
            case ValueKind::List:
            case ValueKind::Record:
                return equalContainers(left, right);
            case ValueKind::Script:
            case ValueKind::Reference:
            case ValueKind::Handler:
                return left.heapObject() == right.heapObject();
        }
        return false;
    }

  private:
    bool equalContainers(const Value& left, const Value& right) {
        const ObjectPair pair{left.heapObject(), right.heapObject()};
        if (pair.first == pair.second) return true;
        // A pair already being compared further up is assumed equal: two self-containing
        // lists are equal when no difference shows anywhere else.
        for (const auto& open : open_) {
            if (open == pair) return true;
        }
        if (open_.size() >= kMaxEqualityDepth) return false;
        open_.push_back(pair);
        const bool result =
            left.kind() == ValueKind::List ? equalLists(left, right) : equalRecords(left, right);
        open_.pop_back();
        return result;
    }

    bool equalLists(const Value& left, const Value& right) {
        const std::vector<Value>& a = left.asList().items;
        const std::vector<Value>& b = right.asList().items;
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!equal(a[i], b[i])) return false;
        }
        return true;
    }

    bool equalRecords(const Value& left, const Value& right) {
        const RecordObject& a = left.asRecord();
        const RecordObject& b = right.asRecord();
        if (a.fields.size() != b.fields.size()) return false;
        for (const RecordField& field : a.fields) {
            const Value* other = b.find(field.key);
            if (other == nullptr || !equal(field.value, *other)) return false;
        }
        return true;
    }

    const OperationContext& context_;
    std::vector<ObjectPair> open_;
};

}  // namespace

bool equals(const Value& left, const Value& right, const OperationContext& context) {
    return EqualityWalk(context).equal(left, right);
}

}  // namespace quorvik::script
