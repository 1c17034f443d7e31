/*
 * Reads numbers from script text and compares a query's answer with the text a script expects.
 * Compare works on numbers when AsNumber accepts the answer and ParseNumber the expected text;
 * otherwise it compares the answer's Inspector::ToText form as text. IsComparison lists the
 * operators Compare knows, so a new operator has to be added to both.
 */
#include "engine/script/ScriptValues.h"

#include <cmath>
#include <cstdlib>

namespace smk {

std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    if (text == "true") return 1.0;
    if (text == "false") return 0.0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text has to be used up, so 12abc is refused, and so is 1e999, which overflows to
    // infinity.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

nlohmann::json ToJson(const InspectValue& v) {
    struct Visitor {
        nlohmann::json operator()(bool b) const { return b; }
        nlohmann::json operator()(long long i) const { return i; }
        nlohmann::json operator()(double d) const { return d; }
        nlohmann::json operator()(const std::string& s) const { return s; }
        nlohmann::json operator()(const Vector3& p) const { return nlohmann::json::array({p.x, p.y, p.z}); }
    };
    return std::visit(Visitor{}, v);
}

bool IsComparison(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" || op == "~" ||
           op == "contains";
}

namespace {
std::optional<double> AsNumber(const InspectValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}
}  // namespace

bool Compare(const InspectValue& actual, const std::string& op, const std::string& expected, double tolerance) {
    const std::string text = Inspector::ToText(actual);
    // This searches the printed text even when both sides are numbers, so 120 contains 2.
    if (op == "contains") return text.find(expected) != std::string::npos;
    auto a = AsNumber(actual);
    auto e = ParseNumber(expected);
    if (a && e) {
        if (op == "==" || op == "~") return std::fabs(*a - *e) <= tolerance;
        if (op == "!=") return std::fabs(*a - *e) > tolerance;
        if (op == "<") return *a < *e;
        // The tolerance widens <= and >= but not < and >: with 0.01, 5.005 passes both <= 5 and >
        // 5.
        if (op == "<=") return *a <= *e + tolerance;
        if (op == ">") return *a > *e;
        if (op == ">=") return *a >= *e - tolerance;
        return false;
    }
    if (op == "==" || op == "~") return text == expected;
    if (op == "!=") return text != expected;
    // Text order goes character by character, so item10 comes before item9.
    if (op == "<") return text < expected;
    if (op == "<=") return text <= expected;
    if (op == ">") return text > expected;
    if (op == ">=") return text >= expected;
    return false;
}

}  // namespace smk
