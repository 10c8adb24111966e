#pragma once

namespace zubo::utils {

// One variable handed to an expression: a name and the value bound to it (16 bytes an entry).
struct EvalVariable {
    const char* name;
    double value;
};

// Evaluates an arithmetic expression. variables is null or an array ended by an entry whose name
// is null. On success stores the value and answers true; otherwise logs "Failed to eval %s." with
// the parser's complaint and leaves result alone.
bool EvaluateExpression(const char* expression, EvalVariable* variables, double* result);

}  // namespace zubo::utils
