#pragma once
// Writes that could not be saved yet, held in memory until the file can be written. Each is held masked
// and tagged like a row (under a nonce of its own), so the value is not in memory in the clear and an
// edit of the held copy is caught before it could be saved. Each write also keeps the generation of the
// file that the game had read when it was made (-1: none could be read), so a held value is never
// written over a row that the game did not see.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/RowSeal.h"
#include "engine/store/StoredValue.h"

namespace smk {

class HeldWrites {
public:
    static constexpr std::int64_t kNothingRead = -1;
    enum class Found { No, Value, Deleted, Tampered };

    explicit HeldWrites(const RowSeal& seal);

    // A null value holds a delete.
    void Put(std::string_view key, const StoredValue* value, std::int64_t readGeneration);
    // The held value of `key` in `out` when Found::Value (the caller wipes it after use).
    Found Get(std::string_view key, std::optional<StoredValue>& out) const;
    std::int64_t ReadGenerationOf(std::string_view key) const;
    void Erase(std::string_view key);
    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // Every held write unmasked (edited ones left out) and nothing held any more: for sealing them again
    // when the install secret changes. The caller wipes the values.
    struct Plain {
        std::string key;
        std::optional<StoredValue> value;
        std::int64_t readGeneration = kNothingRead;
    };
    std::vector<Plain> TakeAll();
    // The held keys, oldest-name first.
    std::vector<std::string> Keys() const;

private:
    struct Entry {
        bool deleted = false;
        std::uint8_t typeTag = 0;
        std::string masked;
        std::uint64_t nonce = 0;
        RowSeal::Tag tag{};
        std::int64_t readGeneration = kNothingRead;
    };

    const RowSeal* seal_;
    std::map<std::string, Entry, std::less<>> entries_;
    // Held values use nonces with the top bit set, which no row generation ever reaches.
    std::uint64_t nextNonce_ = 0;
};

}  // namespace smk
