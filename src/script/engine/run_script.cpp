// `run script`: a text compiled as a script of its own and run by its run handler. It runs
// in this interpreter, so the host, the stop flag and the limits on nesting are the
// caller's: a text that runs itself fails with "Stack overflow." like a deep recursion.
#include "core/descriptor/text_encoding.h"
#include "script/engine/interpreter.h"
#include "script/engine/resolver.h"
#include "script/runtime/coercion.h"
#include "script/syntax/parser.h"

namespace quorvik::script {

namespace {

// with parameters {…}: a run handler with a direct parameter (`on run argv`, `on run {a, b}`)
// gets the list, one with positional parameters (`on run(a, b)`) its items, one without
// parameters nothing.
std::vector<Value> runArguments(const ast::Handler& run, const Value& parameters) {
    if (run.parameters.empty()) return {};
    if (run.labeled) return {parameters};
    return parameters.asList().items;
}

// The other script's errors point into its own text: they are placed at the command.
ScriptError atCommand(ScriptError error, SourceRange range) {
    error.range = range;
    return error;
}

}  // namespace

ScriptResult<Value> Interpreter::runScript(const Value& script, const Value& parameters,
                                           SourceRange range) {
    if (callDepth_ >= kMaxCallDepth || !stackHasRoom()) {
        return ScriptError{
            .number = error_number::kStackOverflow, .message = "Stack overflow.", .range = range};
    }
    // Counted as a call: a text whose property initialiser runs it again nests without
    // calling a handler.
    ++callDepth_;
    auto result = script.kind() == ValueKind::Script ? runScriptObject(script, parameters, range)
                                                     : runScriptText(script, parameters, range);
    --callDepth_;
    return result;
}

// A script object runs the run handler it has or inherits.
ScriptResult<Value> Interpreter::runScriptObject(const Value& script, const Value& parameters,
                                                 SourceRange range) {
    const Value* object = &script;
    for (int hops = 0; object->kind() == ValueKind::Script && hops < kMaxCallDepth; ++hops) {
        ScriptObject& owner = asScriptObject(*object);
        if (const ast::Handler* run = owner.findHandler("run")) {
            std::vector<Value> arguments = runArguments(*run, parameters);
            return callHandler(script, owner, *run, arguments, range);
        }
        object = &owner.parent;
    }
    return Value();
}

ScriptResult<Value> Interpreter::runScriptText(const Value& script, const Value& parameters,
                                               SourceRange range) {
    auto text = TRY(textOf(script, context_));
    auto unit = std::make_shared<ScriptUnit>();
    unit->source = ::quorvik::text::sanitizeUtf8(text);
    auto tree = parseScript(unit->source);
    if (!tree) return atCommand(std::move(tree).error(), range);
    resolveScript(**tree);
    unit->top = std::move(*tree);
    auto top = instantiate(unit);
    if (!top) return atCommand(std::move(top).error(), range);
    const ast::ScriptDecl& declaration = *unit->top;
    if (!declaration.hasRunHandler) return Value();
    std::vector<Value> arguments = runArguments(declaration.run, parameters);
    auto result = callHandler(*top, asScriptObject(*top), declaration.run, arguments, range);
    if (!result) return atCommand(std::move(result).error(), range);
    return result;
}

}  // namespace quorvik::script
