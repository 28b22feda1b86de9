#include "script/engine/text_append.h"

#include <algorithm>

namespace quorvik::script {

namespace {

using namespace ast;

bool mentions(const Expr& expr, const Binding& binding) {
    switch (expr.kind) {
        case ExprKind::Literal:
            return false;
        case ExprKind::Variable: {
            const auto& variable = static_cast<const VariableExpr&>(expr);
            return variable.binding.kind == binding.kind && variable.binding.index == binding.index;
        }
        case ExprKind::Binary: {
            const auto& binary = static_cast<const BinaryExpr&>(expr);
            return mentions(*binary.left, binding) || mentions(*binary.right, binding);
        }
        case ExprKind::Unary:
            return mentions(*static_cast<const UnaryExpr&>(expr).operand, binding);
        default:
            return true;
    }
}

}  // namespace

std::optional<std::vector<const Expr*>> appendedPieces(const SetStmt& set) {
    if (set.target->kind != ExprKind::Variable) return std::nullopt;
    const Binding& binding = static_cast<const VariableExpr&>(*set.target).binding;
    if (binding.kind != Binding::Kind::Local && binding.kind != Binding::Kind::Global &&
        binding.kind != Binding::Kind::Property) {
        return std::nullopt;
    }
    // Walk the left spine of the & chain down to the target variable.
    std::vector<const Expr*> pieces;
    const Expr* node = set.value.get();
    while (node->kind == ExprKind::Binary &&
           static_cast<const BinaryExpr&>(*node).op == BinaryOp::Concatenate) {
        const auto& binary = static_cast<const BinaryExpr&>(*node);
        if (mentions(*binary.right, binding)) return std::nullopt;
        pieces.push_back(binary.right.get());
        node = binary.left.get();
    }
    if (pieces.empty() || node->kind != ExprKind::Variable || !mentions(*node, binding)) {
        return std::nullopt;
    }
    std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

}  // namespace quorvik::script
