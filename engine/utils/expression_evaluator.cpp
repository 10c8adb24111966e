/*
 * Binds the caller's variables to a muParser parser, evaluates the text once and turns a parser
 * error into a log line and false.
 */
#include "engine/utils/expression_evaluator.h"

#include <muParser.h>

#include "engine/utils/log_front.h"

namespace zubo::utils {

bool EvaluateExpression(const char* expression, EvalVariable* variables, double* result) {
    if (expression == nullptr || result == nullptr) {
        common::LogError("Failed to eval %s.", "a missing expression or result");
        return false;
    }
    try {
        mu::Parser parser;
        for (EvalVariable* variable = variables; variable != nullptr && variable->name != nullptr; ++variable) {
            // The parser keeps the address, not a copy, so an expression that assigns to a
            // variable writes into the caller's array.
            parser.DefineVar(variable->name, &variable->value);
        }
        parser.SetExpr(expression);
        const double value = parser.Eval();
        *result = value;
        return true;
    } catch (const mu::Parser::exception_type& error) {
        common::LogError("Failed to eval %s.", error.GetMsg().c_str());
        return false;
    }
}

}  // namespace zubo::utils
