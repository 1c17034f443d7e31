// libFuzzer target for the room protocol's decoders (built by scripts/fuzz-rooms, outside CI).
// Any bytes may arrive from the network: decoding must never crash, read out of bounds or
// allocate past the caps, and whatever decodes must encode back to exactly the same bytes
// (the encoding is canonical), so the decoder accepts nothing the encoder could not have made.
// The relay's state path, which reads a car state without decoding it, must take exactly what the
// decoder takes as a state and relay exactly the bytes the encoder would.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "rooms/protocol/ClientCodec.h"
#include "rooms/protocol/ServerCodec.h"

namespace {
void CheckSame(const std::vector<uint8_t>& again, const uint8_t* data, size_t size) {
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto peeked = smk::wire::PeekState(bytes);
    auto m = smk::wire::DecodeClient(bytes);
    const bool isState = m && std::holds_alternative<smk::wire::State>(*m);
    if (peeked.has_value() != isState) std::abort();
    if (isState) {
        std::array<uint8_t, smk::wire::kMaxStateRelayBytes> relay{};
        const size_t n = smk::wire::WriteStateRelay(relay, 1, *peeked);
        auto expected = smk::wire::EncodeServer(smk::wire::StateRelay{1, std::get<smk::wire::State>(*m)});
        if (!expected) std::abort();
        CheckSame(*expected, relay.data(), n);
    }
    if (m) {
        auto again = smk::wire::EncodeClient(*m);
        if (!again) std::abort();
        CheckSame(*again, data, size);
    }
    if (auto m = smk::wire::DecodeServer(bytes)) {
        auto again = smk::wire::EncodeServer(*m);
        if (!again) std::abort();
        CheckSame(*again, data, size);
    }
    return 0;
}
