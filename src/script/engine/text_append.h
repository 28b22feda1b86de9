// `set s to s & a & b …`: the form of statement that can append to the text in s in place,
// which makes building a text piece by piece linear instead of quadratic.
#pragma once

#include <optional>
#include <vector>

#include "script/syntax/ast.h"

namespace quorvik::script {

// The pieces a, b … in order, when the statement sets a variable to itself followed by
// pieces that cannot read it (literals, other variables, and operators on them; a handler
// call might read a global or a property); nullopt for any other statement.
std::optional<std::vector<const ast::Expr*>> appendedPieces(const ast::SetStmt& set);

}  // namespace quorvik::script
