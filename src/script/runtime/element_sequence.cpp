#include "script/runtime/element_sequence.h"

#include <algorithm>

#include "script/text/character_spans.h"
#include "script/text/paragraph_spans.h"
#include "script/text/text_items.h"
#include "script/text/word_spans.h"

namespace quorvik::script {

namespace {

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether a list item counts as an element of the class.
bool itemMatches(const Value& item, ElementClass elementClass) {
    switch (elementClass) {
        case ElementClass::Item:
            return true;
        case ElementClass::Integer:
            return item.kind() == ValueKind::Integer;
        case ElementClass::Real:
            return item.kind() == ValueKind::Real;
        case ElementClass::Number:
            return item.isNumber();
        case ElementClass::Text:
        case ElementClass::TextValue:
            return item.kind() == ValueKind::Text;
        case ElementClass::List:
            return item.kind() == ValueKind::List;
        case ElementClass::Record:
            return item.kind() == ValueKind::Record;
        case ElementClass::Boolean:
            return item.kind() == ValueKind::Boolean;
        case ElementClass::Date:
            return item.kind() == ValueKind::Date;
        case ElementClass::Class:
            return item.kind() == ValueKind::Class;
        case ElementClass::Constant:
            return item.kind() == ValueKind::Constant;
        case ElementClass::Script:
            return item.kind() == ValueKind::Script;
        // No value is a character, word, paragraph or text item: those are pieces of texts.
        case ElementClass::Character:
        case ElementClass::Word:
        case ElementClass::Paragraph:
        case ElementClass::TextItem:
            return false;
    }
    return false;
}

Value textSlice(const Value& text, text::Span span) {
    return Value::object(new TextObject(text::sliceOf(text.asText(), span)));
}

}  // namespace

std::optional<ElementSequence> ElementSequence::of(const Value& container,
                                                   ElementClass elementClass,
                                                   const OperationContext& context) {
    if (container.kind() == ValueKind::List) {
        if (elementClass == ElementClass::Item) {
            return ElementSequence(container, Kind::ListItems, false);
        }
        ElementSequence sequence(container, Kind::ListFiltered, false);
        const std::vector<Value>& items = container.asList().items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (itemMatches(items[i], elementClass)) sequence.positions_.push_back(i);
        }
        return sequence;
    }
    if (container.kind() != ValueKind::Text) return std::nullopt;

    const std::string& text = container.asText();
    switch (elementClass) {
        case ElementClass::Item:
        case ElementClass::Character:
        case ElementClass::Text: {
            const bool rangeIsText = elementClass == ElementClass::Text;
            if (isAscii(text))
                return ElementSequence(container, Kind::AsciiCharacters, rangeIsText);
            return withSpans(container, text::characterSpans(text), rangeIsText);
        }
        case ElementClass::Word:
            return withSpans(container, text::wordSpans(text), false);
        case ElementClass::Paragraph:
            return withSpans(container, text::paragraphSpans(text), false);
        case ElementClass::TextItem:
            return withSpans(
                container,
                text::textItemSpans(text, context.textItemDelimiters, context.considerations),
                false);
        // A text holds no numbers, lists, records...: an empty sequence.
        case ElementClass::Integer:
        case ElementClass::Real:
        case ElementClass::Number:
        case ElementClass::TextValue:
        case ElementClass::List:
        case ElementClass::Record:
        case ElementClass::Boolean:
        case ElementClass::Date:
        case ElementClass::Class:
        case ElementClass::Constant:
        case ElementClass::Script:
            break;
    }
    return withSpans(container, {}, false);
}

ElementSequence ElementSequence::withSpans(const Value& text, std::vector<text::Span> spans,
                                           bool rangeIsText) {
    ElementSequence sequence(text, Kind::TextSpans, rangeIsText);
    sequence.spans_ = std::move(spans);
    return sequence;
}

size_t ElementSequence::size() const {
    switch (kind_) {
        case Kind::ListItems:
            return container_.asList().items.size();
        case Kind::ListFiltered:
            return positions_.size();
        case Kind::AsciiCharacters:
            return container_.asText().size();
        case Kind::TextSpans:
            return spans_.size();
    }
    return 0;
}

text::Span ElementSequence::spanAt(size_t position) const {
    if (kind_ == Kind::AsciiCharacters) return text::Span{position, position + 1};
    return spans_[position];
}

Value ElementSequence::at(size_t position) const {
    switch (kind_) {
        case Kind::ListItems:
            return container_.asList().items[position];
        case Kind::ListFiltered:
            return container_.asList().items[positions_[position]];
        case Kind::AsciiCharacters:
        case Kind::TextSpans:
            return textSlice(container_, spanAt(position));
    }
    return Value();
}

Value ElementSequence::range(size_t first, size_t last) const {
    if (rangeIsText_) {
        return textSlice(container_, text::Span{spanAt(first).begin, spanAt(last).end});
    }
    if (kind_ == Kind::ListItems) {
        const std::vector<Value>& items = container_.asList().items;
        return Value::list(std::vector<Value>(items.begin() + std::ptrdiff_t(first),
                                              items.begin() + std::ptrdiff_t(last) + 1));
    }
    std::vector<Value> elements;
    elements.reserve(last - first + 1);
    for (size_t position = first; position <= last; ++position)
        elements.push_back(at(position));
    return Value::list(std::move(elements));
}

Value ElementSequence::all() const {
    if (kind_ == Kind::ListItems) return Value::list(container_.asList().items);
    if (kind_ == Kind::TextSpans) {
        // Every word or text item of a text: one new text per span, made in one loop.
        const std::string& text = container_.asText();
        std::vector<Value> elements;
        elements.reserve(spans_.size());
        for (const text::Span& span : spans_)
            elements.push_back(Value::object(new TextObject(text::sliceOf(text, span))));
        return Value::list(std::move(elements));
    }
    std::vector<Value> elements;
    elements.reserve(size());
    for (size_t position = 0; position < size(); ++position)
        elements.push_back(at(position));
    return Value::list(std::move(elements));
}

std::optional<size_t> ElementSequence::position(int64_t index) const {
    const auto count = int64_t(size());
    if (index > 0 && index <= count) return size_t(index - 1);
    if (index < 0 && index >= -count) return size_t(count + index);
    return std::nullopt;
}

}  // namespace quorvik::script
