/*
 * Answers lookups from the held writes first and then from the file, where a row must pass its tag
 * check before it is unmasked and decoded. A write reconnects, commits what is already held and
 * then commits its own row; if any of these fails, the value is held and the caller gets false.
 * The manifest's digest is the XOR of the row tags, so a commit can swap one row's tag without
 * scanning the others. Each commit takes a generation above those known so far, and the in-memory
 * state and the generation file follow only after the database has committed.
 */
#include "engine/store/SqliteSavedStore.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/store/StorePath.h"

namespace smk {

namespace {
// An empty path means a store in memory, just like kStoreInMemory.
bool IsMemoryPath(const std::filesystem::path& path) { return path.empty() || path == kStoreInMemory; }

InstallKey KeyFor(const std::filesystem::path& path, Log& log) {
    if (IsMemoryPath(path)) return InstallKey::Ephemeral();
    std::error_code ec;
    // The folder is made here because the key is loaded in the constructor's initializer list,
    // before the database is opened. Passing `ec` keeps a folder that cannot be made from
    // throwing.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return InstallKey::LoadOrCreate(KeyFilePathFor(path), log);
}

std::string DatabasePath(const std::filesystem::path& path) {
    return IsMemoryPath(path) ? std::string(kStoreInMemory) : path.string();
}

std::filesystem::path GenerationPath(const std::filesystem::path& path) {
    return IsMemoryPath(path) ? std::filesystem::path() : GenerationFilePathFor(path);
}

// The view borrows the tag's memory, so the tag must outlive the call that receives it.
std::string_view TagBytes(const RowSeal::Tag& tag) {
    return {reinterpret_cast<const char*>(tag.data()), tag.size()};
}
}  // namespace

// Members are initialized in the order the header declares them: seal_ needs key_, and
// generationFile_ and held_ need seal_. Reordering the declarations would hand out objects not yet
// built.
SqliteSavedStore::SqliteSavedStore(const std::filesystem::path& path, Log& log)
    : log_(log),
      keyFile_(IsMemoryPath(path) ? std::filesystem::path() : KeyFilePathFor(path)),
      key_(KeyFor(path, log)),
      seal_(key_),
      legacyMac_(key_),
      generationFile_(GenerationPath(path), seal_),
      db_(DatabasePath(path), log),
      held_(seal_) {
    OpenAtStart();
}

SqliteSavedStore::~SqliteSavedStore() {
    if (PendingWrites() == 0) return;
    // Last chance to save: the held values exist only in this object's memory.
    if (Reconnect() && CommitHeld()) {
        log_.Info("Saved state writes work again; every held value is committed");
        return;
    }
    ReportLostAtExit();
}

// ---- reads ----

std::optional<StoredValue> SqliteSavedStore::LookupHeld(std::string_view key, bool& held) const {
    std::optional<StoredValue> value;
    // `held` true with no value means deleted or tampered. Lookup must then stop, or the file's
    // older row would show through.
    held = true;
    switch (held_.Get(key, value)) {
        case HeldWrites::Found::Value:
            return value;
        case HeldWrites::Found::Deleted:
            return std::nullopt;
        case HeldWrites::Found::Tampered:
            ReportTamper(key);
            return std::nullopt;
        case HeldWrites::Found::No:
            break;
    }
    held = false;
    return std::nullopt;
}

// Every row that comes from the file is checked against its tag before it is unmasked, on every read:
// SQLite's pages are memory that anything in the process can change.
std::optional<StoredValue> SqliteSavedStore::Lookup(std::string_view key) const {
    bool held = false;
    std::optional<StoredValue> value = LookupHeld(key, held);
    if (held) return value;
    // While a delete of everything is pending, the rows still in the file count as gone. Values
    // set after it are found among the held writes above.
    if (heldDeleteAll_ || !db_.IsOpen()) return std::nullopt;
    SqliteDatabase::Row row;
    switch (db_.Read(key, row)) {
        case SqliteDatabase::ReadResult::Absent:
            readsFailing_ = false;
            return std::nullopt;
        case SqliteDatabase::ReadResult::Failed:
            ReportReadFailure();
            return std::nullopt;
        case SqliteDatabase::ReadResult::Found:
            break;
    }
    readsFailing_ = false;
    // The tag covers the key, type, generation and masked bytes, so a row copied to another key or
    // given another type fails here.
    if (!seal_.VerifyRow(key, row.typeTag, row.generation, row.bytes, row.mac.data(), row.macSize)) {
        ReportTamper(key);
        return std::nullopt;
    }
    // The same call masks in CommitOne and unmasks here, so it needs the generation stored with
    // the row, not the current one.
    seal_.Mask(key, row.generation, row.bytes);
    value = StoredValue::FromView(row.typeTag, row.bytes);
    // The buffer now holds the plain value; using the capacity wipes all of it, not just the used
    // part.
    sodium_memzero(row.bytes.data(), row.bytes.capacity());
    // A row that passed its tag check but does not decode as its type is reported the same way.
    if (!value) ReportTamper(key);
    return value;
}

std::optional<StoredValue> SqliteSavedStore::LookupTyped(std::string_view key, StoredType type) const {
    std::optional<StoredValue> value = Lookup(key);
    // A value of another type reads as absent without being reported: a key written by SetInt
    // gives GetFloat its default.
    if (value && value->Type() != type) {
        value->Wipe();
        return std::nullopt;
    }
    return value;
}

int SqliteSavedStore::GetInt(std::string_view key, int defaultValue) const {
    auto value = LookupTyped(key, StoredType::Int);
    if (!value) return defaultValue;
    int result = value->AsInt();
    value->Wipe();
    return result;
}

float SqliteSavedStore::GetFloat(std::string_view key, float defaultValue) const {
    auto value = LookupTyped(key, StoredType::Float);
    if (!value) return defaultValue;
    float result = value->AsFloat();
    value->Wipe();
    return result;
}

std::string SqliteSavedStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = LookupTyped(key, StoredType::String);
    return value ? value->AsString() : std::string(defaultValue);
}

bool SqliteSavedStore::GetBool(std::string_view key, bool defaultValue) const {
    auto value = LookupTyped(key, StoredType::Bool);
    return value ? value->AsBool() : defaultValue;
}

// Goes through the full lookup, so a row that fails its check does not count as present, and
// asking can itself report tampering.
bool SqliteSavedStore::HasKey(std::string_view key) const {
    auto value = Lookup(key);
    if (!value) return false;
    value->Wipe();
    return true;
}

bool SqliteSavedStore::LostToTamper(std::string_view key) const {
    if (HasKey(key)) return false;
    // Once incomplete_ is set, every absent key counts as lost, even one that was never written.
    return incomplete_ || lostKeys_.count(key) != 0;
}

ISavedStore::Notices SqliteSavedStore::TakeNotices() {
    Notices notices;
    notices.notSaving = notSavingNotice_;
    // Reports only events since the last call: with 5 in total and 3 already noticed it gives 2,
    // and the next call gives 0. The total itself is left alone.
    notices.tampered = tamperEvents_ - noticedTamper_;
    notSavingNotice_ = false;
    noticedTamper_ = tamperEvents_;
    return notices;
}

// ---- writes ----

bool SqliteSavedStore::SetInt(std::string_view key, int value) {
    StoredValue stored = StoredValue::OfInt(value);
    bool ok = Write(key, &stored);
    stored.Wipe();
    return ok;
}

bool SqliteSavedStore::SetFloat(std::string_view key, float value) {
    StoredValue stored = StoredValue::OfFloat(value);
    bool ok = Write(key, &stored);
    stored.Wipe();
    return ok;
}

bool SqliteSavedStore::SetString(std::string_view key, std::string_view value) {
    StoredValue stored = StoredValue::OfString(value);
    return Write(key, &stored);
}

bool SqliteSavedStore::SetBool(std::string_view key, bool value) {
    StoredValue stored = StoredValue::OfBool(value);
    return Write(key, &stored);
}

// A null value pointer means delete throughout Write, CommitOne and the held writes.
bool SqliteSavedStore::DeleteKey(std::string_view key) { return Write(key, nullptr); }

bool SqliteSavedStore::DeleteAll() {
    // Older held writes are dropped first, since committing them after the delete would bring
    // their values back. The flag is set before CommitHeld runs, so the deletion is already
    // pending at that point.
    held_.Clear();
    reportedTamper_.clear();
    lostKeys_.clear();
    incomplete_ = false;
    heldDeleteAll_ = true;
    if (Reconnect() && CommitHeld()) {
        ReportWritesWorkAgain();
        return true;
    }
    ReportWriteFailure("every key");
    return false;
}

bool SqliteSavedStore::Write(std::string_view key, const StoredValue* value) {
    // A value the game wrote itself is trusted again, so a later edit is reported again.
    if (auto it = reportedTamper_.find(key); it != reportedTamper_.end()) reportedTamper_.erase(it);
    if (auto it = lostKeys_.find(key); it != lostKeys_.end()) lostKeys_.erase(it);
    // Held writes go first: committed later, an older held value for this key would overwrite the
    // newer one.
    if (Reconnect() && CommitHeld() && CommitOne(key, value)) {
        ReportWritesWorkAgain();
        return true;
    }
    held_.Put(key, value, readGeneration_);
    // Counts failed calls, not keys, so failing twice on one key adds 2.
    ++unsavedWrites_;
    ReportWriteFailure(key);
    return false;
}

// One transaction: the row, and the manifest updated from what the file holds now (so two processes
// writing the same store keep one consistent manifest).
bool SqliteSavedStore::CommitOne(std::string_view key, const StoredValue* value) {
    // The lock is taken before the manifest is read, so the digest and row count updated below
    // cannot go stale before the commit.
    if (!db_.Begin()) return false;
    SqliteDatabase::Manifest manifest;
    RowSeal::Tag digest{};
    SqliteDatabase::Row old;
    const SqliteDatabase::ReadResult before = CurrentDigest(manifest, digest) ? db_.Read(key, old)
                                                                                : SqliteDatabase::ReadResult::Failed;
    if (before == SqliteDatabase::ReadResult::Failed) {
        db_.Rollback();
        return false;
    }
    const bool existed = before == SqliteDatabase::ReadResult::Found;
    // XOR with the old tag takes it out of the digest: replacing B by C turns A^B into A^B^B^C,
    // which is A^C. Tags of another size are skipped because ScanDigest never counted them in.
    if (existed && old.macSize == RowSeal::kTagBytes)
        for (std::size_t i = 0; i < digest.size(); ++i) digest[i] ^= old.mac[i];
    // Taking the larger keeps generations rising even when the file is older than what this run
    // knows: a manifest at 7 with generation_ at 9 gives 10.
    const std::uint64_t generation = std::max(manifest.generation, generation_) + 1;
    // With 5 rows, replacing one gives 5 - 1 + 1 = 5, adding one gives 6 and deleting one gives 4.
    std::uint64_t rows = manifest.rows - (existed ? 1 : 0);
    bool ok = true;
    if (value != nullptr) {
        std::string masked = value->Bytes();
        seal_.Mask(key, generation, masked);
        // The tag is made over the masked bytes, which lets Lookup check a row before unmasking
        // it.
        RowSeal::Tag tag = seal_.RowTag(key, value->TypeTag(), generation, masked);
        ok = db_.Upsert(key, value->TypeTag(), generation, masked, TagBytes(tag));
        for (std::size_t i = 0; i < digest.size(); ++i) digest[i] ^= tag[i];
        ++rows;
    } else {
        // Deleting an absent key skips the statement but still commits a manifest with the next
        // generation.
        ok = !existed || db_.Delete(key);
    }
    if (!ok || !WriteManifest(generation, rows, digest) || !db_.Commit()) {
        db_.Rollback();
        return false;
    }
    Committed(generation);
    return true;
}

bool SqliteSavedStore::CommitDeleteAll() {
    if (!db_.Begin()) return false;
    SqliteDatabase::Manifest manifest;
    if (db_.ReadManifest(manifest) == SqliteDatabase::ReadResult::Failed) {
        db_.Rollback();
        return false;
    }
    // The manifest is read only for its generation; a missing one leaves 0 there. No digest is
    // needed, because the XOR over no rows is all zeros.
    const std::uint64_t generation = std::max(manifest.generation, generation_) + 1;
    if (!db_.DeleteAll() || !WriteManifest(generation, 0, RowSeal::Tag{}) || !db_.Commit()) {
        db_.Rollback();
        return false;
    }
    Committed(generation);
    return true;
}

// Call only after a successful commit: a generation file written ahead of a failed one would claim
// a generation the database never reached. The rows just written count as read by this run.
void SqliteSavedStore::Committed(std::uint64_t generation) {
    rebuildDigest_ = false;
    generation_ = generation;
    readGeneration_ = static_cast<std::int64_t>(generation);
    generationFile_.Write(generation);
}

bool SqliteSavedStore::WriteManifest(std::uint64_t generation, std::uint64_t rows, const RowSeal::Tag& digest) {
    // The tag binds all three fields together, so none can change without a new tag.
    RowSeal::Tag tag = seal_.ManifestTag(generation, rows, digest);
    return db_.WriteManifest(generation, rows, TagBytes(digest), TagBytes(tag));
}

// The digest of the rows as the manifest says they are; a manifest that fails its check (which the audit
// after opening has reported) is rebuilt from the rows.
bool SqliteSavedStore::CurrentDigest(SqliteDatabase::Manifest& manifest, RowSeal::Tag& digest) {
    const SqliteDatabase::ReadResult found = db_.ReadManifest(manifest);
    if (found == SqliteDatabase::ReadResult::Failed) return false;
    // The stored digest is used only if both sizes fit and the manifest's tag matches; otherwise
    // control falls through to the scan.
    if (!rebuildDigest_ && found == SqliteDatabase::ReadResult::Found && manifest.digestSize == RowSeal::kTagBytes &&
        manifest.macSize == RowSeal::kTagBytes) {
        std::copy(manifest.digest.begin(), manifest.digest.begin() + RowSeal::kTagBytes, digest.begin());
        RowSeal::Tag expected = seal_.ManifestTag(manifest.generation, manifest.rows, digest);
        if (RowSeal::SameTag(expected.data(), manifest.mac.data(), RowSeal::kTagBytes)) return true;
    }
    std::uint64_t newest = 0;
    if (!ScanDigest(digest, manifest.rows, newest)) return false;
    // Rows may be newer than a missing or stale manifest: with the manifest at 9 and the newest
    // row at 12, the next write must go above 12.
    manifest.generation = std::max(manifest.generation, newest);
    return true;
}

// XOR does not depend on order, so the scan needs no sorting. Rows with a tag of another size are
// counted but add nothing to the digest. On false the outputs are partial and must not be used.
bool SqliteSavedStore::ScanDigest(RowSeal::Tag& digest, std::uint64_t& rows, std::uint64_t& newest) {
    digest.fill(0);
    rows = 0;
    newest = 0;
    return db_.ForEachRow([&](std::string_view, const SqliteDatabase::Row& row) {
        ++rows;
        newest = std::max(newest, row.generation);
        if (row.macSize == RowSeal::kTagBytes)
            for (std::size_t i = 0; i < digest.size(); ++i) digest[i] ^= row.mac[i];
    });
}

}  // namespace smk
