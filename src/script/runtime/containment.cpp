#include <span>
#include <vector>

#include "script/runtime/coercion.h"
#include "script/runtime/comparison.h"
#include "script/runtime/errors.h"
#include "script/runtime/record_fields.h"
#include "script/runtime/value_class.h"
#include "script/text/text_search.h"

namespace quorvik::script {

namespace {

enum class Where { Anywhere, AtStart, AtEnd };

// The items a container or part stands for: a list's items, a record's values (as a
// container only), any other value as a one-item list.
std::vector<Value> itemsOf(const Value& value, bool recordAsValues) {
    if (value.kind() == ValueKind::List) return value.asList().items;
    if (recordAsValues && value.kind() == ValueKind::Record) {
        std::vector<Value> values;
        for (const RecordField& field : value.asRecord().fields)
            values.push_back(field.value);
        return values;
    }
    return {value};
}

bool runMatchesAt(std::span<const Value> items, std::span<const Value> run, size_t at,
                  const OperationContext& context) {
    for (size_t i = 0; i < run.size(); ++i) {
        if (!equals(items[at + i], run[i], context)) return false;
    }
    return true;
}

bool containsRun(std::span<const Value> items, std::span<const Value> run, Where where,
                 const OperationContext& context) {
    if (run.size() > items.size()) return false;
    const size_t last = items.size() - run.size();
    switch (where) {
        case Where::AtStart:
            return runMatchesAt(items, run, 0, context);
        case Where::AtEnd:
            return runMatchesAt(items, run, last, context);
        case Where::Anywhere:
            for (size_t at = 0; at <= last; ++at) {
                if (runMatchesAt(items, run, at, context)) return true;
            }
            return false;
    }
    return false;
}

ScriptResult<bool> recordContains(const Value& container, const Value& part,
                                  const OperationContext& context) {
    if (part.kind() == ValueKind::List && part.asList().items.empty()) return true;
    if (part.kind() != ValueKind::Record) {
        return cantMakeInto(part, class_code::kRecord, context.display);
    }
    const RecordObject& fields = container.asRecord();
    for (const RecordField& field : part.asRecord().fields) {
        const Value* own = findRecordField(fields, field.key);
        if (own == nullptr || !equals(*own, field.value, context)) return false;
    }
    return true;
}

ScriptResult<bool> containment(const Value& container, const Value& part, Where where,
                               const OperationContext& context) {
    if (container.isNothing() || part.isNothing()) return noResult();
    if (container.kind() == ValueKind::Text) {
        const std::string wanted = TRY(textOf(part, context));
        const text::Considerations& considerations = context.considerations;
        switch (where) {
            case Where::Anywhere:
                return text::textContains(container.asText(), wanted, considerations);
            case Where::AtStart:
                return text::textStartsWith(container.asText(), wanted, considerations);
            case Where::AtEnd:
                return text::textEndsWith(container.asText(), wanted, considerations);
        }
    }
    if (container.kind() == ValueKind::Record && where == Where::Anywhere) {
        return recordContains(container, part, context);
    }
    const std::vector<Value> items = itemsOf(container, true);
    const std::vector<Value> run = itemsOf(part, false);
    return containsRun(items, run, where, context);
}

}  // namespace

ScriptResult<bool> contains(const Value& container, const Value& part,
                            const OperationContext& context) {
    return containment(container, part, Where::Anywhere, context);
}

ScriptResult<bool> startsWith(const Value& container, const Value& part,
                              const OperationContext& context) {
    return containment(container, part, Where::AtStart, context);
}

ScriptResult<bool> endsWith(const Value& container, const Value& part,
                            const OperationContext& context) {
    return containment(container, part, Where::AtEnd, context);
}

ScriptResult<bool> isIn(const Value& part, const Value& container,
                        const OperationContext& context) {
    return containment(container, part, Where::Anywhere, context);
}

}  // namespace quorvik::script
