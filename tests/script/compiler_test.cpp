// Every statement compiles to instructions of its own: none is left for another path to run,
// however deeply it is nested in other statements.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "script/engine/bytecode.h"
#include "script/engine/resolver.h"
#include "script/syntax/parser.h"

namespace quorvik::script {
namespace {

using namespace ast;

// Each kind of statement, and each compound statement inside the others.
constexpr std::string_view kEveryStatement = R"(
on run
    script Helper
        on greet()
            return "hi"
        end greet
    end script
    set total to 0
    copy {1, {2}} to nested
    repeat with i from 1 to 3
        tell Helper
            considering case
                if i = 2 then
                    try
                        error "two" number 2
                    on error message number n
                        set total to total + n
                    end try
                else if i = 3 then
                    exit repeat
                end if
            end considering
            greet()
        end tell
    end repeat
    ignoring white space
        repeat 2 times
            script Inner
                property p : 1
            end script
            copy p of Inner to copied
        end repeat
    end ignoring
    tell Helper to greet()
    return total
end run
)";

// The statements of a body and of the bodies inside it (not those of script objects, whose
// handlers compile on their own).
void collect(const Block& block, std::vector<const Stmt*>& into) {
    for (const StmtPtr& statement : block) {
        into.push_back(statement.get());
        switch (statement->kind) {
            case StmtKind::If: {
                const auto& node = static_cast<const IfStmt&>(*statement);
                for (const auto& branch : node.branches)
                    collect(branch.second, into);
                collect(node.otherwise, into);
                break;
            }
            case StmtKind::Repeat:
                collect(static_cast<const RepeatStmt&>(*statement).body, into);
                break;
            case StmtKind::Try:
                collect(static_cast<const TryStmt&>(*statement).body, into);
                collect(static_cast<const TryStmt&>(*statement).handler, into);
                break;
            case StmtKind::Tell:
                collect(static_cast<const TellStmt&>(*statement).body, into);
                break;
            case StmtKind::Considering:
                collect(static_cast<const ConsideringStmt&>(*statement).body, into);
                break;
            default:
                break;
        }
    }
}

TEST(Compiler, EveryStatementKindCompilesToInstructionsOfItsOwn) {
    auto parsed = parseScript(kEveryStatement);
    ASSERT_TRUE(parsed) << parsed.error().message;
    ScriptDecl& top = **parsed;
    resolveScript(top);
    const Handler& run = top.run;
    ASSERT_TRUE(run.code);

    std::vector<const Stmt*> statements;
    collect(run.body, statements);
    std::set<StmtKind> kinds;
    for (const Stmt* statement : statements) {
        kinds.insert(statement->kind);
        const bool compiled = std::any_of(run.code->code.begin(), run.code->code.end(),
                                          [&](const bytecode::Instruction& instruction) {
                                              return instruction.stmt == statement;
                                          });
        EXPECT_TRUE(compiled) << "statement of kind " << int(statement->kind) << " at offset "
                              << statement->range.begin << " has no instructions";
    }
    // The sample holds every kind there is.
    EXPECT_EQ(kinds.size(), size_t(StmtKind::ScriptDefinition) + 1);
}

}  // namespace
}  // namespace quorvik::script
