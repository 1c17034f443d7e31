// libFuzzer target for the room protocol's decoders (built by scripts/fuzz-rooms, outside CI).
// Any bytes may arrive from the network: decoding must never crash, read out of bounds or
// allocate past the caps, and whatever decodes must encode back to exactly the same bytes
// (the encoding is canonical), so the decoder accepts nothing the encoder could not have made.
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
    if (auto m = smk::wire::DecodeClient(bytes)) {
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
