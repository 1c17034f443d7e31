#pragma once
// Comparing and printing the runner's values.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Inspector.h"

namespace smk {

std::optional<double> ParseNumber(const std::string& text);
nlohmann::json ToJson(const InspectValue& v);
bool IsComparison(const std::string& op);
// Numbers compare as numbers (within the tolerance for "~" and "=="), everything else as text.
bool Compare(const InspectValue& actual, const std::string& op, const std::string& expected, double tolerance);

}  // namespace smk
