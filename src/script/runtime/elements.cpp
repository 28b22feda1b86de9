#include "script/runtime/elements.h"

#include <algorithm>
#include <random>

#include "script/runtime/element_sequence.h"
#include "script/runtime/errors.h"

namespace quorvik::script {

namespace {

std::string indexSpecifier(ElementClass elementClass, int64_t index) {
    return std::string(elementName(elementClass)) + " " + std::to_string(index);
}

std::string rangeSpecifier(ElementClass elementClass, int64_t from, int64_t to) {
    return std::string(elementName(elementClass, true)) + " " + std::to_string(from) + " thru " +
           std::to_string(to);
}

ScriptError missing(std::string_view element, const Value& container,
                    const OperationContext& context) {
    return cantGet(specifierOf(element, container, context.display));
}

int64_t randomPosition(int64_t count, const OperationContext& context) {
    if (context.randomInRange) {
        const int64_t chosen = context.randomInRange(1, count);
        if (chosen >= 1 && chosen <= count) return chosen;
    }
    std::random_device device;
    std::uniform_int_distribution<int64_t> distribution(1, count);
    return distribution(device);
}

}  // namespace

ScriptResult<Value> elementAt(const Value& container, ElementClass elementClass, int64_t index,
                              const OperationContext& context) {
    if (container.isNothing()) return noResult();
    // Items of lists are most of what scripts index: read them without a sequence.
    if (elementClass == ElementClass::Item && container.kind() == ValueKind::List) {
        const std::vector<Value>& items = container.asList().items;
        const auto count = int64_t(items.size());
        if (index > 0 && index <= count) return items[size_t(index - 1)];
        if (index < 0 && index >= -count) return items[size_t(count + index)];
    }
    if (auto sequence = ElementSequence::of(container, elementClass, context)) {
        if (auto position = sequence->position(index)) return sequence->at(*position);
    }
    return missing(indexSpecifier(elementClass, index), container, context);
}

ScriptResult<Value> elementRange(const Value& container, ElementClass elementClass, int64_t from,
                                 int64_t to, const OperationContext& context) {
    if (container.isNothing()) return noResult();
    if (auto sequence = ElementSequence::of(container, elementClass, context)) {
        const auto first = sequence->position(from);
        const auto last = sequence->position(to);
        if (first && last) {
            return sequence->range(std::min(*first, *last), std::max(*first, *last));
        }
    }
    return missing(rangeSpecifier(elementClass, from, to), container, context);
}

ScriptResult<Value> textBetween(const Value& text, ElementClass fromClass, int64_t from,
                                ElementClass toClass, int64_t to, const OperationContext& context) {
    if (text.isNothing()) return noResult();
    if (text.kind() == ValueKind::Text) {
        const auto start = ElementSequence::of(text, fromClass, context);
        const auto end = ElementSequence::of(text, toClass, context);
        const auto first = start ? start->position(from) : std::nullopt;
        const auto last = end ? end->position(to) : std::nullopt;
        if (first && last) {
            const text::Span a = start->spanAt(*first);
            const text::Span b = end->spanAt(*last);
            const text::Span between{std::min(a.begin, b.begin), std::max(a.end, b.end)};
            return Value::text(std::string(text::sliceOf(text.asText(), between)));
        }
    }
    return missing(
        "text from " + indexSpecifier(fromClass, from) + " to " + indexSpecifier(toClass, to), text,
        context);
}

ScriptResult<Value> everyElement(const Value& container, ElementClass elementClass,
                                 const OperationContext& context) {
    if (container.isNothing()) return noResult();
    if (auto sequence = ElementSequence::of(container, elementClass, context)) {
        return sequence->all();
    }
    return missing("every " + std::string(elementName(elementClass)), container, context);
}

ScriptResult<Value> middleElement(const Value& container, ElementClass elementClass,
                                  const OperationContext& context) {
    if (container.isNothing()) return noResult();
    if (auto sequence = ElementSequence::of(container, elementClass, context)) {
        if (sequence->size() > 0) return sequence->at((sequence->size() + 1) / 2 - 1);
    }
    return missing("middle " + std::string(elementName(elementClass)), container, context);
}

ScriptResult<Value> someElement(const Value& container, ElementClass elementClass,
                                const OperationContext& context) {
    if (container.isNothing()) return noResult();
    if (auto sequence = ElementSequence::of(container, elementClass, context)) {
        if (sequence->size() > 0) {
            return sequence->at(size_t(randomPosition(int64_t(sequence->size()), context) - 1));
        }
    }
    return missing("some " + std::string(elementName(elementClass)), container, context);
}

ScriptResult<int64_t> countElements(const Value& container, ElementClass elementClass,
                                    const OperationContext& context) {
    if (container.isNothing()) return noResult();
    if (container.kind() == ValueKind::Record && elementClass == ElementClass::Item) {
        return int64_t(container.asRecord().fields.size());
    }
    if (auto sequence = ElementSequence::of(container, elementClass, context)) {
        return int64_t(sequence->size());
    }
    return missing("every " + std::string(elementName(elementClass)), container, context);
}

}  // namespace quorvik::script
