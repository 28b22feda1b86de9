#include "script/engine/resolver.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "script/engine/compiler.h"

namespace quorvik::script {

namespace {

using namespace ast;

int indexOf(const std::vector<Name>& names, const std::string& folded) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].folded == folded) return int(i);
    }
    return -1;
}

uint32_t addName(std::vector<Name>& names, const Name& name) {
    const int existing = indexOf(names, name.folded);
    if (existing >= 0) return uint32_t(existing);
    names.push_back(name);
    return uint32_t(names.size() - 1);
}

class Resolver {
  public:
    explicit Resolver(ScriptDecl& top) : top_(top) {}

    void run() {
        for (const Name& global : top_.globals)
            addName(top_.globalNames, global);
        resolveScriptDecl(top_, true);
    }

  private:
    struct Scope {
        ScriptDecl* script;
        Handler* handler;
        bool topLevelRun;  // the implicit run handler of the top-level script
        std::unordered_map<std::string, uint32_t> locals;
        std::unordered_set<std::string> globals;
    };

    // `enclosing` is the scope the script object is defined in: its property initialisers
    // run there, so `property x : someParameter` sees the handler's parameter.
    void resolveScriptDecl(ScriptDecl& script, bool isTop, Scope* enclosing = nullptr) {
        for (const PropertyDecl& property : script.properties)
            addName(script.propertyNames, property.name);
        // Script objects defined at the top of a script are properties of it, so that its
        // handlers can reach them.
        for (const StmtPtr& statement : script.run.body) {
            if (statement->kind == StmtKind::ScriptDefinition) {
                addName(script.propertyNames,
                        static_cast<ScriptDefinitionStmt&>(*statement).variable->name);
            }
        }
        // Property initialisers run where the script object is defined; the top-level
        // script's run in a frame of their own with no locals.
        Scope initializerScope{&script, nullptr, false, {}, {}};
        Scope& initializers = enclosing ? *enclosing : initializerScope;
        for (PropertyDecl& property : script.properties)
            resolveExpr(*property.initializer, initializers);

        const bool implicitRun = isTop && script.runIsImplicit;
        resolveHandler(script, script.run, implicitRun);
        for (Handler& handler : script.handlers)
            resolveHandler(script, handler, false);
    }

    void resolveHandler(ScriptDecl& script, Handler& handler, bool topLevelRun) {
        Scope scope{&script, &handler, topLevelRun, {}, {}};
        // `global x` at the top of a script object holds in all of its handlers.
        if (&script != &top_) {
            for (const Name& global : script.globals)
                scope.globals.insert(global.folded);
        }
        handler.localNames.clear();
        auto addLocal = [&](const Name& name) {
            if (scope.locals.count(name.folded)) return;
            scope.locals.emplace(name.folded, uint32_t(handler.localNames.size()));
            handler.localNames.push_back(name);
        };
        for (const Name& parameter : handler.parameters)
            addLocal(parameter);
        Scope defaultsScope{&script, nullptr, false, {}, {}};
        std::vector<Name> patternNames;
        for (ParameterSpec& form : handler.parameterSpecs) {
            if (form.pattern) collectTarget(*form.pattern, patternNames);
            if (form.defaultValue) resolveExpr(*form.defaultValue, defaultsScope);
        }
        for (const Name& name : patternNames)
            addLocal(name);
        for (const Name& local : handler.declaredLocals)
            addLocal(local);
        for (const Name& global : handler.declaredGlobals) {
            scope.globals.insert(global.folded);
            addName(top_.globalNames, global);
        }

        // Names the handler assigns become locals (or implicit globals at the top level)
        // unless they already name something visible.
        std::vector<Name> assigned;
        collectAssigned(handler.body, assigned, &script == &top_ && topLevelRun);
        for (const Name& name : assigned) {
            if (scope.locals.count(name.folded) || scope.globals.count(name.folded)) continue;
            if (indexOf(script.propertyNames, name.folded) >= 0) continue;
            if (indexOf(top_.globals, name.folded) >= 0) continue;
            if (topLevelRun) {
                scope.globals.insert(name.folded);
                addName(top_.globalNames, name);
            } else {
                addLocal(name);
            }
        }
        for (ParameterSpec& form : handler.parameterSpecs) {
            if (form.pattern) resolveExpr(*form.pattern, scope);
        }
        resolveBlock(handler.body, scope);
        handler.frameSize = uint32_t(handler.localNames.size());
        handler.code = bytecode::compileHandler(handler);
    }

    static void collectTarget(const Expr& target, std::vector<Name>& names) {
        if (target.kind == ExprKind::Variable) {
            names.push_back(static_cast<const VariableExpr&>(target).name);
        } else if (target.kind == ExprKind::List) {
            for (const ExprPtr& item : static_cast<const ListExpr&>(target).items)
                collectTarget(*item, names);
        } else if (target.kind == ExprKind::Record) {
            for (const auto& field : static_cast<const RecordExpr&>(target).fields)
                collectTarget(*field.second, names);
        }
    }

    static void collectAssigned(const Block& block, std::vector<Name>& names,
                                bool scriptDefinitionsAreProperties) {
        for (const StmtPtr& statement : block) {
            switch (statement->kind) {
                case StmtKind::Set:
                    collectTarget(*static_cast<const SetStmt&>(*statement).target, names);
                    break;
                case StmtKind::Copy:
                    collectTarget(*static_cast<const CopyStmt&>(*statement).target, names);
                    break;
                case StmtKind::If: {
                    const auto& node = static_cast<const IfStmt&>(*statement);
                    for (const auto& branch : node.branches)
                        collectAssigned(branch.second, names, false);
                    collectAssigned(node.otherwise, names, false);
                    break;
                }
                case StmtKind::Repeat: {
                    const auto& node = static_cast<const RepeatStmt&>(*statement);
                    if (node.variable) names.push_back(node.variable->name);
                    collectAssigned(node.body, names, false);
                    break;
                }
                case StmtKind::Try: {
                    const auto& node = static_cast<const TryStmt&>(*statement);
                    collectAssigned(node.body, names, false);
                    for (const auto* variable :
                         {&node.messageVariable, &node.numberVariable, &node.fromVariable,
                          &node.partialResultVariable, &node.toVariable}) {
                        if (*variable) names.push_back((*variable)->name);
                    }
                    collectAssigned(node.handler, names, false);
                    break;
                }
                case StmtKind::Tell:
                    collectAssigned(static_cast<const TellStmt&>(*statement).body, names, false);
                    break;
                case StmtKind::Considering:
                    collectAssigned(static_cast<const ConsideringStmt&>(*statement).body, names,
                                    false);
                    break;
                case StmtKind::ScriptDefinition:
                    if (!scriptDefinitionsAreProperties) {
                        names.push_back(
                            static_cast<const ScriptDefinitionStmt&>(*statement).variable->name);
                    }
                    break;
                case StmtKind::Expression:
                case StmtKind::Return:
                case StmtKind::Exit:
                case StmtKind::Error:
                    break;
            }
        }
    }

    static bool hasHandler(const ScriptDecl& script, const Name& name) {
        return std::any_of(
            script.handlers.begin(), script.handlers.end(),
            [&](const Handler& handler) { return handler.name.folded == name.folded; });
    }

    void bind(VariableExpr& variable, Scope& scope) {
        const std::string& folded = variable.name.folded;
        if (const auto local = scope.locals.find(folded); local != scope.locals.end()) {
            variable.binding = {Binding::Kind::Local, local->second};
            return;
        }
        if (scope.globals.count(folded)) {
            // A global with the name of a top-level property is that property.
            if (const int property = indexOf(top_.propertyNames, folded); property >= 0) {
                variable.binding = {
                    scope.script == &top_ ? Binding::Kind::Property : Binding::Kind::TopProperty,
                    uint32_t(property)};
                return;
            }
            variable.binding = {Binding::Kind::Global, addName(top_.globalNames, variable.name)};
            return;
        }
        if (const int property = indexOf(scope.script->propertyNames, folded); property >= 0) {
            variable.binding = {Binding::Kind::Property, uint32_t(property)};
            return;
        }
        if (indexOf(top_.globals, folded) >= 0) {
            variable.binding = {Binding::Kind::Global, addName(top_.globalNames, variable.name)};
            return;
        }
        variable.binding = {Binding::Kind::Dynamic, 0};
    }

    void resolveBlock(Block& block, Scope& scope) {
        for (StmtPtr& statement : block)
            resolveStmt(*statement, scope);
    }

    void resolveOptional(ExprPtr& expr, Scope& scope) {
        if (expr) resolveExpr(*expr, scope);
    }

    void resolveStmt(Stmt& statement, Scope& scope) {
        switch (statement.kind) {
            case StmtKind::Expression:
                resolveExpr(*static_cast<ExpressionStmt&>(statement).expression, scope);
                break;
            case StmtKind::Set: {
                auto& node = static_cast<SetStmt&>(statement);
                resolveExpr(*node.target, scope);
                resolveExpr(*node.value, scope);
                break;
            }
            case StmtKind::Copy: {
                auto& node = static_cast<CopyStmt&>(statement);
                resolveExpr(*node.value, scope);
                resolveExpr(*node.target, scope);
                break;
            }
            case StmtKind::Return:
                resolveOptional(static_cast<ReturnStmt&>(statement).value, scope);
                break;
            case StmtKind::If: {
                auto& node = static_cast<IfStmt&>(statement);
                for (auto& branch : node.branches) {
                    resolveExpr(*branch.first, scope);
                    resolveBlock(branch.second, scope);
                }
                resolveBlock(node.otherwise, scope);
                break;
            }
            case StmtKind::Repeat: {
                auto& node = static_cast<RepeatStmt&>(statement);
                if (node.variable) bind(*node.variable, scope);
                resolveOptional(node.count, scope);
                resolveOptional(node.condition, scope);
                resolveOptional(node.from, scope);
                resolveOptional(node.to, scope);
                resolveOptional(node.by, scope);
                resolveOptional(node.list, scope);
                resolveBlock(node.body, scope);
                break;
            }
            case StmtKind::Exit:
                break;
            case StmtKind::Try: {
                auto& node = static_cast<TryStmt&>(statement);
                resolveBlock(node.body, scope);
                for (auto* variable :
                     {&node.messageVariable, &node.numberVariable, &node.fromVariable,
                      &node.partialResultVariable, &node.toVariable}) {
                    if (*variable) bind(**variable, scope);
                }
                resolveBlock(node.handler, scope);
                break;
            }
            case StmtKind::Error: {
                auto& node = static_cast<ErrorStmt&>(statement);
                resolveOptional(node.message, scope);
                resolveOptional(node.number, scope);
                resolveOptional(node.partialResult, scope);
                resolveOptional(node.from, scope);
                resolveOptional(node.to, scope);
                break;
            }
            case StmtKind::Tell: {
                auto& node = static_cast<TellStmt&>(statement);
                resolveExpr(*node.target, scope);
                resolveBlock(node.body, scope);
                break;
            }
            case StmtKind::Considering:
                resolveBlock(static_cast<ConsideringStmt&>(statement).body, scope);
                break;
            case StmtKind::ScriptDefinition: {
                auto& node = static_cast<ScriptDefinitionStmt&>(statement);
                bind(*node.variable, scope);
                resolveScriptDecl(*node.script, false, &scope);
                break;
            }
        }
    }

    void resolveExpr(Expr& expr, Scope& scope) {
        switch (expr.kind) {
            case ExprKind::Literal:
            case ExprKind::Me:
            case ExprKind::It:
                break;
            case ExprKind::List:
                for (ExprPtr& item : static_cast<ListExpr&>(expr).items)
                    resolveExpr(*item, scope);
                break;
            case ExprKind::Record:
                for (auto& field : static_cast<RecordExpr&>(expr).fields)
                    resolveExpr(*field.second, scope);
                break;
            case ExprKind::Variable: {
                auto& variable = static_cast<VariableExpr&>(expr);
                bind(variable, scope);
                variable.namesHandler =
                    hasHandler(*scope.script, variable.name) || hasHandler(top_, variable.name);
                break;
            }
            case ExprKind::Unary:
                resolveExpr(*static_cast<UnaryExpr&>(expr).operand, scope);
                break;
            case ExprKind::Binary: {
                auto& node = static_cast<BinaryExpr&>(expr);
                resolveExpr(*node.left, scope);
                resolveExpr(*node.right, scope);
                break;
            }
            case ExprKind::Element: {
                auto& node = static_cast<ElementExpr&>(expr);
                resolveOptional(node.index, scope);
                resolveOptional(node.rangeEnd, scope);
                resolveOptional(node.container, scope);
                break;
            }
            case ExprKind::RangeBetween: {
                auto& node = static_cast<RangeBetweenExpr&>(expr);
                resolveOptional(node.from, scope);
                resolveOptional(node.to, scope);
                resolveOptional(node.container, scope);
                break;
            }
            case ExprKind::Property:
                resolveOptional(static_cast<PropertyExpr&>(expr).container, scope);
                break;
            case ExprKind::Call: {
                auto& node = static_cast<CallExpr&>(expr);
                for (ExprPtr& argument : node.arguments)
                    resolveExpr(*argument, scope);
                for (auto& argument : node.labeledArguments)
                    resolveExpr(*argument.second, scope);
                resolveOptional(node.targetExpr, scope);
                if (node.target == CallTarget::Implicit && !node.labeled) {
                    VariableExpr named;
                    named.name = node.name;
                    bind(named, scope);
                    const Binding::Kind kind = named.binding.kind;
                    if (kind == Binding::Kind::Global || kind == Binding::Kind::Property ||
                        kind == Binding::Kind::TopProperty) {
                        node.variable = named.binding;
                    }
                }
                break;
            }
            case ExprKind::Command: {
                auto& node = static_cast<CommandExpr&>(expr);
                resolveOptional(node.direct, scope);
                for (auto& parameter : node.parameters)
                    resolveExpr(*parameter.second, scope);
                break;
            }
            case ExprKind::RawEvent: {
                auto& node = static_cast<RawEventExpr&>(expr);
                resolveOptional(node.direct, scope);
                for (auto& parameter : node.parameters)
                    resolveExpr(*parameter.second, scope);
                break;
            }
            case ExprKind::ReferenceTo:
                resolveExpr(*static_cast<ReferenceToExpr&>(expr).target, scope);
                break;
        }
    }

    ScriptDecl& top_;
};

}  // namespace

void resolveScript(ast::ScriptDecl& top) {
    Resolver(top).run();
}

}  // namespace quorvik::script
