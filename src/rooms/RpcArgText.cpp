/*
 * Converts remote-call arguments between typed values and short tagged text. ParseRpcArg picks a
 * type by the letter before the colon and refuses a body that does not fit it, while RpcArgToText
 * writes a value back in the same form. ParseRpcTarget matches the name of a target. No state is
 * kept between calls.
 */
#include "rooms/RpcArgText.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/script/ScriptValues.h"

namespace smk {

namespace {
constexpr size_t kTagLength = 2;  // "i:"

// One bad or non-finite part refuses the whole list, and so does a wrong count: "1,2" fails when
// three numbers are wanted.
std::optional<std::vector<float>> Floats(const std::string& text, size_t count) {
    std::vector<float> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        auto v = ParseNumber(part);
        if (!v || !std::isfinite(*v)) return std::nullopt;
        out.push_back(static_cast<float>(*v));
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

// A stream's default precision is six significant digits, so 1.23456789 becomes "1.23457" and
// reading the text back may give a slightly different value.
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

std::optional<RpcValue> ParseRpcArg(const std::string& text) {
    // A bare tag passes this test, so "s:" gives an empty string.
    if (text.size() < kTagLength || text[1] != ':') return std::nullopt;
    const char tag = text[0];
    const std::string body = text.substr(kTagLength);
    switch (tag) {
        case 's': return RpcValue{body};
        case 'b':
            if (body == "true" || body == "false") return RpcValue{body == "true"};
            return std::nullopt;
        case 'i': {
            auto v = ParseNumber(body);
            // The range is checked before the cast, which would be undefined for a value that does
            // not fit. "i:1.5" fails the floor test and "i:2147483648" is one past the maximum.
            if (!v || *v != std::floor(*v) || *v < std::numeric_limits<int32_t>::min() ||
                *v > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            return RpcValue{static_cast<int32_t>(*v)};
        }
        case 'f': {
            auto v = ParseNumber(body);
            if (!v || !std::isfinite(*v)) return std::nullopt;
            return RpcValue{static_cast<float>(*v)};
        }
        case 'v': {
            auto f = Floats(body, 3);
            if (!f) return std::nullopt;
            return RpcValue{Vector3{(*f)[0], (*f)[1], (*f)[2]}};
        }
        case 'q': {
            auto f = Floats(body, 4);
            if (!f) return std::nullopt;
            return RpcValue{Quaternion((*f)[0], (*f)[1], (*f)[2], (*f)[3])};
        }
        default: return std::nullopt;
    }
}

std::string RpcArgToText(const RpcValue& value) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) return x ? "b:true" : "b:false";
            else if constexpr (std::is_same_v<T, int32_t>) return "i:" + std::to_string(x);
            else if constexpr (std::is_same_v<T, float>) return "f:" + Number(x);
            else if constexpr (std::is_same_v<T, std::string>) return "s:" + x;
            else if constexpr (std::is_same_v<T, Vector3>) return "v:" + Number(x.x) + "," + Number(x.y) + "," + Number(x.z);
            else return "q:" + Number(x.x) + "," + Number(x.y) + "," + Number(x.z) + "," + Number(x.w);
        },
        value);
}

std::optional<RpcTarget> ParseRpcTarget(const std::string& text) {
    // The match is exact, against the same names that ToText writes.
    for (RpcTarget t : {RpcTarget::All, RpcTarget::Others, RpcTarget::AllBuffered, RpcTarget::OthersBuffered})
        if (text == ToText(t)) return t;
    return std::nullopt;
}

}  // namespace smk
