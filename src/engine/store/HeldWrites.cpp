/*
 * Holds pending writes and deletes in a map, masked and tagged. Put masks the bytes and then tags
 * the masked form; Get checks the tag first and unmasks a copy afterwards, so an entry that fails
 * the check is not unmasked. The same Mask call works in both directions, which needs the key and
 * nonce used in Put.
 */
#include "engine/store/HeldWrites.h"

#include <sodium.h>

namespace smk {

namespace {
constexpr std::uint64_t kHeldNonceBit = std::uint64_t{1} << 63;
constexpr std::uint8_t kDeletedTypeTag = 0;
}  // namespace

HeldWrites::HeldWrites(const RowSeal& seal) : seal_(&seal) {
    randombytes_buf(&nextNonce_, sizeof(nextNonce_));
    nextNonce_ &= ~kHeldNonceBit;
}

void HeldWrites::Put(std::string_view key, const StoredValue* value, std::int64_t readGeneration) {
    Entry entry;
    // Each Put takes a new nonce, even for the same key; the bit operations keep the counter out
    // of the top bit should it wrap.
    entry.nonce = kHeldNonceBit | (nextNonce_++ & ~kHeldNonceBit);
    entry.deleted = value == nullptr;
    entry.typeTag = value != nullptr ? value->TypeTag() : kDeletedTypeTag;
    if (value != nullptr) {
        entry.masked = value->Bytes();
        seal_->Mask(key, entry.nonce, entry.masked);
    }
    entry.tag = seal_->RowTag(key, entry.typeTag, entry.nonce, entry.masked);
    // A key written again keeps the oldest view of the file it was based on.
    if (auto it = entries_.find(key); it != entries_.end()) {
        // A write based on generation 5 followed by one on 7 keeps 5; -1, for nothing read, is the
        // lowest and so stays.
        entry.readGeneration = std::min(it->second.readGeneration, readGeneration);
        it->second = std::move(entry);
        return;
    }
    entry.readGeneration = readGeneration;
    entries_.emplace(std::string(key), std::move(entry));
}

HeldWrites::Found HeldWrites::Get(std::string_view key, std::optional<StoredValue>& out) const {
    out.reset();
    auto it = entries_.find(key);
    if (it == entries_.end()) return Found::No;
    const Entry& entry = it->second;
    if (!seal_->VerifyRow(key, entry.typeTag, entry.nonce, entry.masked, entry.tag.data(), entry.tag.size()))
        return Found::Tampered;
    if (entry.deleted) return Found::Deleted;
    std::string plain = entry.masked;
    seal_->Mask(key, entry.nonce, plain);
    out = StoredValue::FromView(entry.typeTag, plain);
    // This wipes the working copy; the value in out is left for the caller to wipe.
    sodium_memzero(plain.data(), plain.size());
    return out ? Found::Value : Found::Tampered;
}

std::int64_t HeldWrites::ReadGenerationOf(std::string_view key) const {
    auto it = entries_.find(key);
    // -1 also comes back for a key that is not held, so use Get to tell the two apart.
    return it == entries_.end() ? kNothingRead : it->second.readGeneration;
}

void HeldWrites::Erase(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
}

std::vector<HeldWrites::Plain> HeldWrites::TakeAll() {
    std::vector<Plain> all;
    for (const auto& [key, entry] : entries_) {
        Plain plain{key, std::nullopt, entry.readGeneration};
        // Get needs the entry still in the map, so the clearing waits until after the loop.
        const Found found = Get(key, plain.value);
        if (found == Found::Value || found == Found::Deleted) all.push_back(std::move(plain));
    }
    entries_.clear();
    return all;
}

std::vector<std::string> HeldWrites::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) keys.push_back(key);
    return keys;
}

}  // namespace smk
