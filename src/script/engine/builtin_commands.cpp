// The language's built-in commands.
#include <chrono>
#include <thread>

#include "core/dates/date_parsing.h"
#include "core/dates/script_date.h"
#include "script/engine/do_shell_script.h"
#include "script/engine/frame.h"
#include "script/engine/interpreter.h"
#include "script/runtime/coercion.h"
#include "script/runtime/elements.h"
#include "script/runtime/errors.h"
#include "script/runtime/rounding.h"
#include "script/runtime/text_builtins.h"

namespace quorvik::script {

namespace {

using namespace ast;

RoundingMode roundingModeOf(std::optional<FourCharCode> code) {
    if (!code) return RoundingMode::ToNearest;
    switch (code->value()) {
        case "rndU"_4cc.value():
            return RoundingMode::Up;
        case "rndD"_4cc.value():
            return RoundingMode::Down;
        case "rndZ"_4cc.value():
            return RoundingMode::TowardZero;
        case "rndS"_4cc.value():
            return RoundingMode::AsTaughtInSchool;
        default:
            return RoundingMode::ToNearest;
    }
}

}  // namespace

ScriptResult<Value> Interpreter::evaluateCommand(const CommandExpr& expr, Frame& frame) {
    Value direct;
    if (expr.direct && expr.command != Command::Get && expr.command != Command::Log) {
        auto value = TRY(evaluateDereferenced(*expr.direct, frame));
        direct = std::move(value);
    }
    auto parameter = [&](CommandParameter which) -> const Expr* {
        for (const auto& [role, value] : expr.parameters) {
            if (role == which) return value.get();
        }
        return nullptr;
    };
    switch (expr.command) {
        case Command::Count: {
            auto count = TRY(countElements(direct, ElementClass::Item, context_));
            return Value::integer(count);
        }
        case Command::Offset: {
            auto text = TRY(evaluateDereferenced(*parameter(CommandParameter::In), frame));
            auto offset = TRY(offsetOf(direct, text, context_));
            return Value::integer(offset);
        }
        case Command::AsciiCharacter:
            return asciiCharacter(direct, context_);
        case Command::AsciiNumber:
            return asciiNumber(direct, context_);
        case Command::CharacterId:
            return characterWithId(direct, context_);
        case Command::Round:
            return roundNumber(direct, roundingModeOf(expr.rounding), context_);
        case Command::RandomNumber:
            return randomNumber(expr, frame);
        case Command::DoShellScript: {
            auto command = TRY(textOf(direct, context_));
            return doShellScript(command, interrupt_.get());
        }
        case Command::CurrentDate:
            return Value::date(core::dates::currentDate().secondsSince1904);
        case Command::DateFromText: {
            auto text = TRY(textOf(direct, context_));
            std::optional<core::dates::ScriptDate> date;
            if (const Expr* relativeTo = parameter(CommandParameter::RelativeTo)) {
                auto base = TRY(evaluateDereferenced(*relativeTo, frame));
                auto baseDate = TRY(coerce(base, "ldt "_4cc, context_));
                date = core::dates::parseDateRelativeTo(
                    text, core::dates::ScriptDate{baseDate.asDateSeconds()});
            } else {
                date = core::dates::parseDate(text, core::dates::currentDate());
            }
            if (!date) {
                return ScriptError{
                    .number = error_number::kInvalidDate,
                    .message = "Invalid date and time date " + sourceText(Value::text(text)) + "."};
            }
            return Value::date(date->secondsSince1904);
        }
        case Command::Log: {
            Value value;
            if (expr.direct) {
                auto evaluated = TRY(evaluateDereferenced(*expr.direct, frame));
                value = std::move(evaluated);
            }
            host_.log("(*" + (value.isNothing() ? std::string() : logText(value)) + "*)");
            return Value();
        }
        case Command::Delay: {
            double seconds = 0;
            if (!direct.isNothing()) {
                auto number = TRY(numberOf(direct, context_));
                seconds = number.asNumber();
            }
            // Sleep in short slices so that a stop request ends the delay.
            const auto end =
                std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            while (std::chrono::steady_clock::now() < end) {
                TRY(checkInterrupt());
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now());
                std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(50)) +
                                            std::chrono::milliseconds(1));
            }
            return Value();
        }
        case Command::Get: {
            if (!expr.direct) return Value();
            return evaluate(*expr.direct, frame);
        }
        case Command::Run: {
            const Value& receiver = !direct.isNothing()         ? direct
                                    : !frame.target.isNothing() ? frame.target
                                                                : frame.me;
            return callByName(receiver, "run", {}, expr.range);
        }
        case Command::RunScript: {
            Value parameters = Value::list();
            if (const Expr* given = parameter(CommandParameter::WithParameters)) {
                auto value = TRY(evaluateDereferenced(*given, frame));
                parameters = TRY(coerce(value, "list"_4cc, context_));
            }
            return runScript(direct, parameters, expr.range);
        }
    }
    return Value();
}

// random number [x] [from a] [to b] [with seed s]: an integer when every limit given is an
// integer, a real otherwise; without limits a real between 0 and 1.
ScriptResult<Value> Interpreter::randomNumber(const CommandExpr& expr, Frame& frame) {
    std::optional<Value> from, to, seed;
    Value direct;
    if (expr.direct) {
        auto value = TRY(evaluateDereferenced(*expr.direct, frame));
        direct = std::move(value);
    }
    for (const auto& [role, valueExpr] : expr.parameters) {
        auto value = TRY(evaluateDereferenced(*valueExpr, frame));
        auto number = TRY(numberOf(value, context_));
        if (role == CommandParameter::From) from = std::move(number);
        if (role == CommandParameter::To) to = std::move(number);
        if (role == CommandParameter::WithSeed) seed = std::move(number);
    }
    if (seed) random_.seed(uint64_t(seed->asNumber()));
    if (!direct.isNothing()) {
        auto number = TRY(numberOf(direct, context_));
        to = std::move(number);
        if (!from) from = Value::integer(0);
    }
    if (!from && !to) return Value::real(std::uniform_real_distribution<double>(0.0, 1.0)(random_));
    const Value low = from ? *from : Value::integer(0);
    const Value high = to ? *to : Value::integer(1);
    if (low.kind() == ValueKind::Integer && high.kind() == ValueKind::Integer) {
        int64_t a = low.asInteger(), b = high.asInteger();
        if (a > b) std::swap(a, b);
        return Value::integer(std::uniform_int_distribution<int64_t>(a, b)(random_));
    }
    double a = low.asNumber(), b = high.asNumber();
    if (a > b) std::swap(a, b);
    return Value::real(std::uniform_real_distribution<double>(a, b)(random_));
}

}  // namespace quorvik::script
