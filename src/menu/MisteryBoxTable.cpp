/*
 * Reads the mystery box's table from JSON text into typed rows, checking each field's kind before
 * taking its value. FromJson walks the list and ReadRow fills one row or gives a reason, to which
 * FromJson adds the row's index. The first bad row stops the reading.
 */
#include "menu/MisteryBoxTable.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace smk::MisteryBoxTable {

namespace {
using nlohmann::json;

bool ReadRow(const json& row, MisteryBoxRow& out, std::string& error) {
    // The comma expression stores the reason and then returns false.
    if (!row.is_object()) return (error = "is not an object"), false;
    const auto type = row.find("ContentType");
    if (type == row.end() || !type->is_string()) return (error = "ContentType is missing"), false;
    if (*type == "Money") {
        out.ContentType = MisteryBoxContentType::Money;
        const auto money = row.find("ContentMoney");
        // Only integers pass, so 100.0 is refused although its value is whole.
        if (money == row.end() || !money->is_number_integer()) return (error = "ContentMoney is not a whole number"), false;
        const auto v = money->get<long long>();
        // The value is compared while still 64 bits wide; 3000000000, for instance, is refused
        // here, where a narrowing cast first would have changed it.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return (error = "ContentMoney does not fit 32 bits"), false;
        out.ContentMoney = static_cast<std::int32_t>(v);
    } else if (*type == "Car") {
        out.ContentType = MisteryBoxContentType::Car;
        const auto car = row.find("ContentCarName");
        if (car == row.end() || !car->is_string()) return (error = "ContentCarName is missing"), false;
        out.ContentCarName = car->get<std::string>();
    } else {
        return (error = "ContentType is neither Money nor Car"), false;
    }
    const auto weight = row.find("Probability");
    if (weight == row.end() || !weight->is_number()) return (error = "Probability is not a number"), false;
    // The sign is not checked: a weight of 0 or below is accepted, and the draw passes over it.
    out.Probability = weight->get<float>();
    return true;
}
}  // namespace

bool FromJson(const std::string& text, std::vector<MisteryBoxRow>& out, std::string& error) {
    // With exceptions switched off, bad text comes back as a discarded value, tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return (error = "not valid JSON"), false;
    const auto rows = root.find("MisteryBoxContents");
    if (rows == root.end() || !rows->is_array()) return (error = "MisteryBoxContents is not a list"), false;
    // Rows gather in a local table, so a failure leaves the caller's list as it was.
    std::vector<MisteryBoxRow> table;
    for (size_t i = 0; i < rows->size(); ++i) {
        MisteryBoxRow row;
        std::string why;
        if (!ReadRow((*rows)[i], row, why)) {
            error = "MisteryBoxContents[" + std::to_string(i) + "]: " + why;
            return false;
        }
        table.push_back(std::move(row));
    }
    out = std::move(table);
    return true;
}

}  // namespace smk::MisteryBoxTable
