#include "script/runtime/display.h"

#include <algorithm>
#include <vector>

#include "core/dates/date_text.h"
#include "core/descriptor/real_format.h"
#include "core/descriptor/source_text.h"
#include "core/descriptor/standard_terms.h"
#include "script/runtime/properties.h"

namespace quorvik::script {

namespace {

// Nesting deeper than this is shown as {…}: it keeps a pathological value (a list nested a
// million deep) from exhausting the stack while printing.
constexpr size_t kMaxDisplayDepth = 1000;

enum class Style { Source, Log };

class Printer {
  public:
    Printer(const DisplayHooks& hooks, Style style) : hooks_(hooks), style_(style) {}

    void append(std::string& out, const Value& value, bool topLevel) {
        switch (value.kind()) {
            case ValueKind::Nothing:
                return;
            case ValueKind::Boolean:
                out += value.asBoolean() ? "true" : "false";
                return;
            case ValueKind::Integer:
                out += std::to_string(value.asInteger());
                return;
            case ValueKind::Real:
                out += numbers::formatReal(value.asReal());
                return;
            case ValueKind::Class:
            case ValueKind::Constant:
                out += terms::constantSourceText(value.asCode());
                return;
            case ValueKind::Null:
                out += "null";
                return;
            case ValueKind::Date:
                out += "date ";
                source::appendQuotedText(
                    out, core::dates::dateText(core::dates::ScriptDate{value.asDateSeconds()}));
                return;
            case ValueKind::Measure:
                out += terms::constantSourceText(value.asMeasureUnit());
                out += ' ';
                append(out, value.asMeasureNumber(), false);
                return;
            case ValueKind::Text:
                if (style_ == Style::Log) {
                    out += value.asText();
                } else {
                    source::appendQuotedText(out, value.asText());
                }
                return;
            case ValueKind::List:
            case ValueKind::Record:
                appendContainer(out, value, topLevel);
                return;
            case ValueKind::Script:
                appendScript(out, value);
                return;
            case ValueKind::Reference:
                out += hooks_.referenceSource ? hooks_.referenceSource(value) : "«reference»";
                return;
            case ValueKind::Handler:
                out += hooks_.handlerName ? "«handler " + hooks_.handlerName(value) + "»"
                                          : "«handler»";
                return;
        }
    }

  private:
    void appendScript(std::string& out, const Value& script) {
        const std::string name = hooks_.scriptName ? hooks_.scriptName(script) : std::string();
        out += name.empty() ? "«script»" : "«script " + name + "»";
    }

    void appendContainer(std::string& out, const Value& value, bool topLevel) {
        const HeapObject* object = value.heapObject();
        const bool braces = style_ == Style::Source || value.kind() == ValueKind::Record;
        if (ancestors_.size() >= kMaxDisplayDepth ||
            std::find(ancestors_.begin(), ancestors_.end(), object) != ancestors_.end()) {
            out += "{…}";
            return;
        }
        ancestors_.push_back(object);
        if (braces && (style_ == Style::Source || !topLevel)) out += '{';
        if (value.kind() == ValueKind::List) {
            bool first = true;
            for (const Value& item : value.asList().items) {
                if (!first) out += ", ";
                first = false;
                append(out, item, false);
            }
        } else {
            bool first = true;
            for (const RecordField& field : value.asRecord().fields) {
                if (!first) out += ", ";
                first = false;
                out += labelSourceForm(field.key);
                out += ':';
                append(out, field.value, false);
            }
        }
        if (braces && (style_ == Style::Source || !topLevel)) out += '}';
        ancestors_.pop_back();
    }

    const DisplayHooks& hooks_;
    Style style_;
    std::vector<const HeapObject*> ancestors_;
};

}  // namespace

std::string sourceForm(const Value& value, const DisplayHooks& hooks) {
    std::string out;
    Printer(hooks, Style::Source).append(out, value, true);
    return out;
}

std::string logForm(const Value& value, const DisplayHooks& hooks) {
    std::string out;
    Printer(hooks, Style::Log).append(out, value, true);
    return out;
}

std::string typeTerm(FourCharCode type) {
    // 'null' has no entry among the vocabulary's classes, yet messages name it.
    if (type == "null"_4cc) return "null";
    return terms::constantSourceText(type);
}

std::string labelSourceForm(const RecordKey& key) {
    if (key.isCode()) return propertyTerm(key.codeValue());
    return source::userLabelText(key.spelling());
}

}  // namespace quorvik::script
