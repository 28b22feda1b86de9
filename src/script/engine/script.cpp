#include "script/engine/script.h"

#include <unordered_set>

#include <unicode/utf8.h>

#include "core/descriptor/descriptor_coercion.h"
#include "core/descriptor/text_encoding.h"
#include "script/engine/descriptor_bridge.h"
#include "script/engine/resolver.h"
#include "script/runtime/cycle_collector.h"
#include "script/runtime/value_class.h"
#include "script/syntax/parser.h"

namespace quorvik::script {

LineColumn lineColumnOf(std::string_view source, uint32_t offset) {
    LineColumn position;
    const auto* bytes = reinterpret_cast<const uint8_t*>(source.data());
    const int32_t end = int32_t(std::min<size_t>(offset, source.size()));
    int32_t i = 0;
    while (i < end) {
        UChar32 c;
        const int32_t before = i;
        U8_NEXT(bytes, i, end, c);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i < end && bytes[i] == '\n') ++i;
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
        (void)before;
    }
    return position;
}

Script::Script(std::shared_ptr<ScriptUnit> unit, ScriptHost& host)
    : unit_(std::move(unit)),
      stop_(std::make_shared<std::atomic<bool>>(false)),
      interpreter_(host, stop_) {}

// Everything of a script lives only in it (values leave it as descriptors), so when it goes
// it takes its objects apart, which frees the cycles among them, and collects the cycles
// its runs dropped since the last collection (unless it goes during another script's run).
Script::~Script() {
    std::vector<Value> roots;
    roots.push_back(std::move(object_));
    for (Value& global : unit_->globals)
        roots.push_back(std::move(global));
    takeApart(std::move(roots));
    collectCycles();
}

ScriptResult<std::unique_ptr<Script>> Script::compile(std::string source, ScriptHost& host) {
    source = ::quorvik::text::sanitizeUtf8(source);
    auto tree = TRY(parseScript(source));
    resolveScript(*tree);
    auto unit = std::make_shared<ScriptUnit>();
    unit->source = std::move(source);
    unit->top = std::move(tree);
    std::unique_ptr<Script> script(new Script(unit, host));
    // Setting the properties runs their initial values.
    const ScriptRunScope runScope;
    auto object = TRY(script->interpreter_.instantiate(unit));
    script->object_ = std::move(object);
    return script;
}

namespace {

// The labels of a stored state's two parts.
constexpr std::string_view kPropertiesLabel = "properties";
constexpr std::string_view kGlobalsLabel = "globals";

// The named values that have a descriptor form, as a record under their names.
Value storableValues(const std::vector<ast::Name>& names, const std::vector<Value>& values,
                     const OperationContext& context) {
    Value record = Value::emptyRecord();
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (values[i].isNothing() || !toDescriptor(values[i], context)) continue;
        record.asRecord().set(RecordKey::label(names[i].spelling), values[i]);
    }
    return record;
}

// Sets each slot whose name the stored record holds.
void restoreValues(const Value* stored, const std::vector<ast::Name>& names,
                   std::vector<Value>& values) {
    if (!stored || stored->kind() != ValueKind::Record) return;
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (const Value* value = stored->asRecord().find(RecordKey::label(names[i].spelling)))
            values[i] = *value;
    }
}

}  // namespace

ScriptResult<Descriptor> Script::execute(const AppleEvent& event) {
    const Descriptor* name = event.parameter(aevt::kKeySubroutineName);
    const std::optional<std::string> handler = name ? coerce::toText(*name) : std::nullopt;
    if (event.eventClass() != aevt::kScriptSuite || event.eventID() != aevt::kSubroutineEventID ||
        !handler) {
        return ScriptError{.number = error_number::kNotHandled,
                           .message = "The AppleEvent was not handled by any handler."};
    }
    const Descriptor* arguments = event.directParameter();
    return callHandler(*handler, arguments ? *arguments : Descriptor::emptyList());
}

ScriptResult<Descriptor> Script::state() const {
    const OperationContext& context = interpreter_.context();
    Value state = Value::emptyRecord();
    state.asRecord().set(
        RecordKey::label(std::string(kPropertiesLabel)),
        storableValues(unit_->top->propertyNames, asScriptObject(object_).properties, context));
    state.asRecord().set(RecordKey::label(std::string(kGlobalsLabel)),
                         storableValues(unit_->top->globalNames, unit_->globals, context));
    return toDescriptor(state, context);
}

ScriptResult<void> Script::restoreState(const Descriptor& state) {
    auto stored = TRY(fromDescriptor(state));
    if (stored.kind() != ValueKind::Record) {
        return ScriptError{.number = error_number::kCantMakeInto,
                           .message = "A script's state must be a record."};
    }
    const RecordObject& record = stored.asRecord();
    restoreValues(record.find(RecordKey::label(std::string(kPropertiesLabel))),
                  unit_->top->propertyNames, asScriptObject(object_).properties);
    restoreValues(record.find(RecordKey::label(std::string(kGlobalsLabel))),
                  unit_->top->globalNames, unit_->globals);
    return {};
}

// Each run from outside is a ScriptRunScope: cycles that the run left behind are collected,
// when a collection is due, once the outermost run has ended (its result is held by then).
ScriptResult<Value> Script::run() {
    const ScriptRunScope runScope;
    stop_->store(false);
    if (!unit_->top->hasRunHandler) return Value();
    return interpreter_.callByName(object_, "run", {});
}

ScriptResult<Value> Script::callHandler(std::string_view name, std::vector<Value> arguments) {
    const ScriptRunScope runScope;
    stop_->store(false);
    const std::string folded = ::quorvik::text::toLowerCase(name);
    const ScriptObject& script = asScriptObject(object_);
    if (!script.findHandler(folded)) {
        return ScriptError{.number = error_number::kNotHandled,
                           .message = "The AppleEvent was not handled by any handler."};
    }
    return interpreter_.callByName(object_, folded, std::move(arguments));
}

ScriptResult<Descriptor> Script::callHandler(std::string_view name, const Descriptor& arguments) {
    std::vector<Value> values;
    if (arguments.isList()) {
        for (size_t i = 0; i < arguments.count(); ++i) {
            auto value = TRY(fromDescriptor(arguments.item(i)));
            values.push_back(std::move(value));
        }
    } else if (arguments.type() != desc::kTypeNull) {
        auto value = TRY(fromDescriptor(arguments));
        values.push_back(std::move(value));
    }
    auto result = TRY(callHandler(name, std::move(values)));
    if (result.isNothing()) return Descriptor::null();
    // A script object has no descriptor form of its own: it goes out as a reference, a
    // descriptor of type 'scpt' holding its name.
    if (result.kind() == ValueKind::Script) {
        return Descriptor::ofData(class_code::kScript,
                                  asScriptObject(result).declaration->name.spelling);
    }
    return toDescriptor(result, interpreter_.context());
}

}  // namespace quorvik::script
