// Handler calls and statements.
#include "script/engine/interpreter.h"

#include <algorithm>

#include <pthread.h>

#include "script/engine/bytecode.h"
#include "script/engine/descriptor_bridge.h"
#include "script/engine/frame.h"
#include "script/engine/references.h"
#include "script/engine/text_append.h"
#include "script/runtime/coercion.h"
#include "script/runtime/concatenation.h"
#include "script/runtime/display.h"
#include "script/runtime/elements.h"
#include "script/runtime/errors.h"
#include "script/runtime/mutation.h"

namespace quorvik::script {

Interpreter::Interpreter(ScriptHost& host, std::shared_ptr<std::atomic<bool>> interruptFlag)
    : host_(host),
      interrupt_(interruptFlag ? std::move(interruptFlag)
                               : std::make_shared<std::atomic<bool>>(false)),
      random_(std::random_device{}()) {
    context_.randomInRange = [this](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random_);
    };
    context_.display.scriptName = [](const Value& script) {
        return asScriptObject(script).declaration->name.spelling;
    };
    context_.display.handlerName = [](const Value& handler) {
        return asHandlerObject(handler).handler->name.spelling;
    };
    context_.display.referenceSource = [this](const Value& reference) {
        const ReferenceObject& ref = asReferenceObject(reference);
        return referenceSpecifier(ref, sourceText(ref.container));
    };
}

std::string Interpreter::sourceText(const Value& value) const {
    return sourceForm(value, context_.display);
}

std::string Interpreter::logText(const Value& value) const {
    return logForm(value, context_.display);
}

// The first call of a run notes where the stack stands and how much of it nested calls may
// use: at most kStackBudget, and never closer than kStackReserve to the thread's end. Later
// calls measure against that, so deep recursion fails with "Stack overflow." whatever the
// size of the thread's stack or of the C++ frames (which sanitizers enlarge).
namespace {

// The lowest address of the calling thread's stack, when the system tells it. Read once
// per thread: on the main thread the system parses /proc/self/maps to answer, which would
// cost more than a short handler run.
std::optional<uintptr_t> threadStackLowest() {
    thread_local const std::optional<uintptr_t> lowest = []() -> std::optional<uintptr_t> {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0) return std::nullopt;
        void* bottom = nullptr;
        size_t size = 0;
        const bool known = pthread_attr_getstack(&attributes, &bottom, &size) == 0;
        pthread_attr_destroy(&attributes);
        if (!known) return std::nullopt;
        return reinterpret_cast<uintptr_t>(bottom);
    }();
    return lowest;
}

}  // namespace

uintptr_t Interpreter::stackLimitBelow(uintptr_t here) {
    uintptr_t limit = here > kStackBudget ? here - kStackBudget : 0;
    if (const std::optional<uintptr_t> lowest = threadStackLowest(); lowest && here > *lowest) {
        limit = std::max(limit, *lowest + kStackReserve);
    }
    return limit;
}

bool Interpreter::measureStack() {
    char marker;
    const auto here = reinterpret_cast<uintptr_t>(&marker);
    stackBase_ = here;
    stackBudget_ = kStackBudget;
    if (const std::optional<uintptr_t> lowest = threadStackLowest(); lowest && here > *lowest) {
        const uintptr_t left = here - *lowest;
        stackBudget_ = left > kStackReserve ? std::min(kStackBudget, left - kStackReserve) : 0;
    }
    return true;
}

ScriptError Interpreter::stopped() {
    return ScriptError{.number = error_number::kUserCanceled, .message = "User canceled."};
}

ScriptResult<Value> Interpreter::newScriptObject(const std::shared_ptr<ScriptUnit>& unit,
                                                 const ast::ScriptDecl& declaration,
                                                 const Value& defaultParent, Frame& enclosing) {
    Value object = Value::object(new ScriptObject(unit, &declaration));
    asScriptObject(object).parent = defaultParent;
    // The initialisers cannot reach the new object (`me` is the enclosing script's), so on
    // failure it just goes; taking it apart would reach its parent and what that holds.
    TRY(initializeProperties(asScriptObject(object), enclosing));
    return object;
}

ScriptResult<void> Interpreter::initializeProperties(ScriptObject& script, Frame& frame) {
    for (const ast::PropertyDecl& property : script.declaration->properties) {
        auto value = TRY(evaluate(*property.initializer, frame));
        if (property.name.folded == "parent") script.parent = value;
        const int slot = script.propertySlot(property.name.folded);
        if (slot >= 0) script.properties[size_t(slot)] = std::move(value);
    }
    return {};
}

ScriptResult<Value> Interpreter::instantiate(const std::shared_ptr<ScriptUnit>& unit) {
    unit->globals.resize(unit->top->globalNames.size());
    Value top = Value::object(new ScriptObject(unit, unit->top.get()));
    ScriptObject& script = asScriptObject(top);
    unit->topLevel = &script;
    const StackSlots slots(stack_, unit->top->run.frameSize);
    Frame frame{.me = top,
                .owner = &script,
                .slots = slots.values(),
                .target = {},
                .result = {},
                .returned = {}};
    // Script objects defined at the top of the script exist from the start, so that the
    // property initialisers (`property parent : Base`) and handlers can use them before the
    // run handler has run; the run handler makes them anew. One whose own initialisers need
    // what is not made yet (a property of the script) is made after the properties, and
    // one that cannot be made then waits for the run handler. A stop or a stack overflow
    // ends the whole instantiation: waiting it out would repeat the nested runs.
    auto define = [&](const ast::ScriptDefinitionStmt& definition) -> ScriptResult<bool> {
        const int slot = script.propertySlot(definition.variable->name.folded);
        auto object = newScriptObject(unit, *definition.script, top, frame);
        if (!object) {
            const int32_t number = object.error().number;
            if (number == error_number::kStackOverflow || number == error_number::kUserCanceled)
                return std::move(object).error();
            return false;
        }
        if (slot >= 0) script.properties[size_t(slot)] = std::move(*object);
        return true;
    };
    // What the initialisers made may point back at the script (they run with it as `me`,
    // and its script objects have it as parent): on failure, free it all.
    auto fail = [&](ScriptError error) -> ScriptError {
        takeApart({std::move(top)});
        return error;
    };
    std::vector<const ast::ScriptDefinitionStmt*> waiting;
    for (const ast::StmtPtr& statement : unit->top->run.body) {
        if (statement->kind != ast::StmtKind::ScriptDefinition) continue;
        const auto& definition = static_cast<const ast::ScriptDefinitionStmt&>(*statement);
        auto made = define(definition);
        if (!made) return fail(std::move(made).error());
        if (!*made) waiting.push_back(&definition);
    }
    if (auto initialized = initializeProperties(script, frame); !initialized)
        return fail(std::move(initialized).error());
    for (const ast::ScriptDefinitionStmt* definition : waiting) {
        if (auto made = define(*definition); !made) return fail(std::move(made).error());
    }
    return top;
}

ScriptResult<Value> Interpreter::callByName(const Value& script, std::string_view foldedName,
                                            std::vector<Value> arguments, SourceRange range) {
    return dispatch(script, ast::Name{std::string(foldedName), std::string(foldedName)}, arguments,
                    range);
}

// Finds the handler on the receiver or up its parent chain and calls it with the receiver
// as `me`.
ScriptResult<Value> Interpreter::dispatch(const Value& receiver, const ast::Name& name,
                                          std::span<Value> arguments, SourceRange range) {
    const Value* object = &receiver;
    int hops = 0;
    while (object->kind() == ValueKind::Script && hops++ < kMaxCallDepth) {
        ScriptObject& script = asScriptObject(*object);
        if (const ast::Handler* handler = script.findHandler(name.folded)) {
            return callHandler(receiver, script, *handler, arguments, range);
        }
        object = &script.parent;
    }
    // A property that holds a handler (script Holder / property fn : someHandler) answers
    // the call when no handler has the name.
    object = &receiver;
    hops = 0;
    while (object->kind() == ValueKind::Script && hops++ < kMaxCallDepth) {
        ScriptObject& script = asScriptObject(*object);
        if (const int slot = script.propertySlot(name.folded); slot >= 0) {
            const Value& held = script.properties[size_t(slot)];
            if (held.kind() == ValueKind::Handler)
                return callHandlerValue(Value(held), arguments, range);
        }
        object = &script.parent;
    }
    if (receiver.kind() == ValueKind::Record) {
        // A handler told to an application: the program gets it as a subroutine event.
        Descriptor list = Descriptor::emptyList();
        for (const Value& argument : arguments) {
            auto sent = TRY(toDescriptor(argument, context_));
            list.appendItem(std::move(sent));
        }
        const AppleEvent reply =
            host_.sendEvent(AppleEvent::subroutine(name.folded, std::move(list)));
        if (const auto number = reply.errorNumber()) {
            return ScriptError{
                .number = *number, .message = reply.errorMessage().value_or(""), .range = range};
        }
        if (const Descriptor* answer = reply.directParameter()) return fromDescriptor(*answer);
        return Value();
    }
    return ScriptError{.number = error_number::kNotHandled,
                       .message = sourceText(receiver) + " doesn’t understand the “" +
                                  name.spelling + "” message.",
                       .range = range,
                       .offendingObject = receiver};
}

ScriptResult<Value> Interpreter::callHandlerValue(const Value& handler, std::span<Value> arguments,
                                                  SourceRange range) {
    // The value keeps its script alive while the handler runs, whatever the handler changes.
    const Value held = handler;
    const HandlerObject& value = asHandlerObject(held);
    return callHandler(value.me, asScriptObject(value.owner), *value.handler, arguments, range);
}

Value Interpreter::handlerValue(const Value& script, const ast::Name& name) const {
    const Value* object = &script;
    int hops = 0;
    while (object->kind() == ValueKind::Script && hops++ < kMaxCallDepth) {
        const ScriptObject& current = asScriptObject(*object);
        if (const ast::Handler* handler = current.findHandler(name.folded))
            return Value::object(new HandlerObject(script, *object, handler));
        object = &current.parent;
    }
    return Value();
}

const Value* Interpreter::heldHandler(const ast::CallExpr& call, Frame& frame) {
    // Inside `tell`, a call goes to the target.
    if (!frame.target.isNothing()) return nullptr;
    const Value* slot = nullptr;
    switch (call.variable.kind) {
        case ast::Binding::Kind::Global:
            slot = &frame.owner->unit->globals[call.variable.index];
            break;
        case ast::Binding::Kind::Property:
            slot = &frame.owner->properties[call.variable.index];
            break;
        case ast::Binding::Kind::TopProperty:
            if (ScriptObject* top = frame.owner->unit->topLevel)
                slot = &top->properties[call.variable.index];
            break;
        default:
            break;
    }
    return slot && slot->kind() == ValueKind::Handler ? slot : nullptr;
}

ScriptResult<Value> Interpreter::callHandler(const Value& me, ScriptObject& owner,
                                             const ast::Handler& handler,
                                             std::span<Value> arguments, SourceRange range) {
    if (auto interrupted = checkInterrupt(); !interrupted)
        return withRange(std::move(interrupted).error(), range);
    if (callDepth_ >= kMaxCallDepth || !stackHasRoom()) {
        return ScriptError{
            .number = error_number::kStackOverflow, .message = "Stack overflow.", .range = range};
    }
    if (arguments.size() != handler.parameters.size()) {
        std::string parameterList = "{";
        for (size_t i = 0; i < handler.parameters.size(); ++i) {
            parameterList += (i ? ", " : "") + handler.parameters[i].spelling;
        }
        parameterList += "}";
        return ScriptError{
            .number = error_number::kWrongParameters,
            .message =
                sourceText(Value::list(std::vector<Value>(arguments.begin(), arguments.end()))) +
                " doesn’t match the parameters " + parameterList + " for " + handler.name.spelling +
                ".",
            .range = range};
    }
    // The arguments become the first slots of the frame; the frame (through `me`) keeps the
    // script alive for the whole run, even if a nested run drops it meanwhile.
    // The resolver compiles every handler it binds.
    const bytecode::Chunk& code = *handler.code;
    const StackSlots slots(stack_, code.registerCount);
    std::move(arguments.begin(), arguments.end(), slots.values().begin());
    Frame frame{.me = me,
                .owner = &owner,
                .slots = slots.values(),
                .target = {},
                .result = {},
                .returned = {}};

    // Parameters with a class are coerced; patterned ones fill their pattern.
    const bool plainParameters = code.plainParameters;
    for (size_t i = 0; !plainParameters && i < handler.parameterSpecs.size(); ++i) {
        const ast::ParameterSpec& form = handler.parameterSpecs[i];
        if (form.asClass) {
            auto coerced = coerce(frame.slots[i], *form.asClass, context_);
            if (!coerced) return withRange(std::move(coerced).error(), range);
            frame.slots[i] = std::move(*coerced);
        }
        if (form.pattern) {
            if (auto filled = assign(*form.pattern, frame.slots[i], frame); !filled) {
                return withRange(std::move(filled).error(), range);
            }
        }
    }

    ++callDepth_;
    auto flow = machine_.run(code, frame);
    --callDepth_;
    if (!flow) return std::move(flow).error();
    if (*flow == Flow::Return) return std::move(frame.returned);
    return std::move(frame.result);
}

ScriptResult<Value> Interpreter::copyValue(const Value& value, size_t depth) {
    char marker;
    const auto here = reinterpret_cast<uintptr_t>(&marker);
    if (depth == 0) copyStackLimit_ = stackLimitBelow(here);
    if (depth > kMaxCopyDepth || here < copyStackLimit_) {
        return ScriptError{.number = error_number::kStackOverflow, .message = "Stack overflow."};
    }
    auto copyAll = [&](const Value& item, Value& into) -> ScriptResult<void> {
        auto copied = TRY(copyValue(item, depth + 1));
        into = std::move(copied);
        return {};
    };
    switch (value.kind()) {
        case ValueKind::Date:
            return Value::date(value.asDateSeconds());
        case ValueKind::Script: {
            const ScriptObject& original = asScriptObject(value);
            Value copy = Value::object(new ScriptObject(original.unit, original.declaration));
            ScriptObject& script = asScriptObject(copy);
            script.parent = original.parent;
            for (size_t i = 0; i < original.properties.size(); ++i) {
                TRY(copyAll(original.properties[i], script.properties[i]));
            }
            return copy;
        }
        case ValueKind::List: {
            std::vector<Value> items(value.asList().items.size());
            for (size_t i = 0; i < items.size(); ++i) {
                TRY(copyAll(value.asList().items[i], items[i]));
            }
            return Value::list(std::move(items));
        }
        case ValueKind::Record: {
            Value record = Value::emptyRecord();
            for (const RecordField& field : value.asRecord().fields) {
                Value copied;
                TRY(copyAll(field.value, copied));
                record.asRecord().fields.push_back(RecordField{field.key, std::move(copied)});
            }
            return record;
        }
        default:
            return value;
    }
}

ScriptResult<void> Interpreter::defineScript(const ast::ScriptDefinitionStmt& definition,
                                             Frame& frame) {
    Value object = TRY(newScriptObject(frame.owner->unit, *definition.script, frame.me, frame));
    frame.result = object;
    // At the top of a script the object is a property; elsewhere a variable.
    if (const int slot = frame.owner->propertySlot(definition.variable->name.folded);
        slot >= 0 && definition.variable->binding.kind == ast::Binding::Kind::Property) {
        frame.owner->properties[size_t(slot)] = std::move(object);
        return {};
    }
    return assignVariable(*definition.variable, std::move(object), frame);
}

}  // namespace quorvik::script
