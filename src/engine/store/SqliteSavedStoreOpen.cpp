// Opening the saved state: the fallback to a copy in memory, the upgrade of first-format files, the audit
// of the manifest and the generation, the held writes and the reports.
#include <sodium.h>

#include <algorithm>
#include <vector>

#include "engine/store/SqliteSavedStore.h"

namespace smk {

namespace {
constexpr std::size_t kKeysNamedAtExit = 8;

std::string_view TagBytes(const RowSeal::Tag& tag) {
    return {reinterpret_cast<const char*>(tag.data()), tag.size()};
}
}  // namespace

void SqliteSavedStore::OpenAtStart() {
    if (db_.Open() && UpgradeLegacyRows()) {
        Audit();
        return;
    }
    const std::string reason = db_.LastError();
    db_.Close();
    writesFailing_ = true;
    notSavingNotice_ = true;
    if (db_.OpenCopy() && UpgradeLegacyRows()) {
        Audit();
        log_.Error("Saved state at " + db_.Path() + " can only be read (" + reason +
                   "); progress is not being saved, changes are kept in memory and saved when it can be written");
        return;
    }
    db_.Close();
    log_.Error("Saved state could not be opened at " + db_.Path() + " (" + reason +
               "); values are kept in memory and it is tried again with the next write");
}

// True when the file is open for writing. A copy in memory, or no file at all, is tried again; whatever
// becomes readable is audited and the held writes are checked against it.
bool SqliteSavedStore::Reconnect() {
    if (db_.IsOpen() && !db_.IsCopy()) return true;
    ReloadKey();
    // The copy is kept until the file can really be written.
    if (db_.IsCopy() && !db_.CanOpenForWriting()) return false;
    if (db_.Open()) {
        if (UpgradeLegacyRows()) {
            Audit();
            Reconcile();
            return true;
        }
        db_.Close();
    }
    if (db_.OpenCopy() && UpgradeLegacyRows()) {
        Audit();
        Reconcile();
    }
    return false;
}

// A key file that could not be read at start (its folder was unavailable) is read again, so the rows
// found once the folder is back verify; what is held is sealed again under the real key.
void SqliteSavedStore::ReloadKey() {
    if (key_.Persistent() || keyFile_.empty()) return;
    InstallKey found = InstallKey::Ephemeral();
    if (!InstallKey::LoadExisting(keyFile_, found)) return;
    std::vector<HeldWrites::Plain> held = held_.TakeAll();
    key_ = found;
    seal_.Rekey(key_);
    legacyMac_.Rekey(key_);
    for (HeldWrites::Plain& plain : held) {
        held_.Put(plain.key, plain.value ? &*plain.value : nullptr, plain.readGeneration);
        if (plain.value) plain.value->Wipe();
    }
    log_.Info("Saved state key file can be read again");
}

// Files of the first format hold plain values tagged per row; each is checked with the old tag and
// written again masked, under its own generation, in one transaction with the manifest.
bool SqliteSavedStore::UpgradeLegacyRows() {
    if (db_.FormatVersion() != SqliteDatabase::kLegacyFormatVersion) return true;
    struct Legacy {
        std::string key;
        SqliteDatabase::Row row;
    };
    std::vector<Legacy> rows;
    if (!db_.ForEachRow([&](std::string_view key, const SqliteDatabase::Row& row) {
            rows.push_back({std::string(key), row});
        }))
        return false;
    if (!db_.Begin()) return false;
    std::uint64_t generation = std::max(generation_, generationFile_.Read().generation);
    RowSeal::Tag digest{};
    std::uint64_t kept = 0;
    bool ok = true;
    for (Legacy& legacy : rows) {
        std::optional<StoredValue> value = StoredValue::FromView(legacy.row.typeTag, legacy.row.bytes);
        sodium_memzero(legacy.row.bytes.data(), legacy.row.bytes.capacity());
        if (!value || !legacyMac_.Verify(legacy.key, *value, legacy.row.mac.data(), legacy.row.macSize)) {
            ReportTamper(legacy.key);
            ok = ok && db_.Delete(legacy.key);
            continue;
        }
        std::string masked = value->Bytes();
        value->Wipe();
        seal_.Mask(legacy.key, ++generation, masked);
        RowSeal::Tag tag = seal_.RowTag(legacy.key, legacy.row.typeTag, generation, masked);
        ok = ok && db_.Upsert(legacy.key, legacy.row.typeTag, generation, masked, TagBytes(tag));
        for (std::size_t i = 0; i < digest.size(); ++i) digest[i] ^= tag[i];
        ++kept;
    }
    ok = ok && WriteManifest(generation, kept, digest) &&
         db_.SetFormatVersion(SqliteDatabase::kFormatVersion) && db_.Commit();
    if (!ok) {
        db_.Rollback();
        return false;
    }
    generation_ = generation;
    if (!db_.IsCopy()) generationFile_.Write(generation);
    log_.Info("Saved state upgraded to the masked format (" + std::to_string(kept) + " values)");
    upgradedInMemory_ = db_.IsCopy();
    return true;
}

// Checks every row's tag, the manifest (which rows, at which generation) and the generation kept beside
// the key file. Each finding is logged and counted once; after any of them an absent key may be a lost
// one. A row that fails its own check already explains a manifest that does not match.
void SqliteSavedStore::Audit() {
    std::size_t failed = 0;
    RowSeal::Tag digest{};
    std::uint64_t rows = 0;
    std::uint64_t newest = 0;
    db_.ForEachRow([&](std::string_view key, const SqliteDatabase::Row& row) {
        ++rows;
        newest = std::max(newest, row.generation);
        if (row.macSize == RowSeal::kTagBytes)
            for (std::size_t i = 0; i < digest.size(); ++i) digest[i] ^= row.mac[i];
        if (!seal_.VerifyRow(key, row.typeTag, row.generation, row.bytes, row.mac.data(), row.macSize)) {
            ++failed;
            ReportTamper(key);
        }
    });
    SqliteDatabase::Manifest manifest;
    const bool present = db_.ReadManifest(manifest) == SqliteDatabase::ReadResult::Found;
    bool valid = present && manifest.digestSize == RowSeal::kTagBytes && manifest.macSize == RowSeal::kTagBytes;
    RowSeal::Tag stored{};
    if (valid) {
        std::copy(manifest.digest.begin(), manifest.digest.begin() + RowSeal::kTagBytes, stored.begin());
        RowSeal::Tag expected = seal_.ManifestTag(manifest.generation, manifest.rows, stored);
        valid = RowSeal::SameTag(expected.data(), manifest.mac.data(), RowSeal::kTagBytes);
    }
    if (valid && (stored != digest || manifest.rows != rows)) {
        incomplete_ = true;
        rebuildDigest_ = true;
        if (failed == 0) ReportStoreTamper("rows", "Saved state rows were removed or replaced outside the game");
    } else if (!valid && (present || rows > 0)) {
        incomplete_ = true;
        rebuildDigest_ = true;
        if (failed == 0) ReportStoreTamper("manifest", "Saved state manifest is missing or failed its integrity check");
    }
    const std::uint64_t fileGeneration = valid ? manifest.generation : newest;
    const GenerationFile::Reading beside = generationFile_.Read();
    if (valid && manifest.generation > 0 && generationFile_.Enabled() && !upgradedInMemory_) {
        if (beside.state == GenerationFile::State::Valid && beside.generation > manifest.generation) {
            incomplete_ = true;
            ReportStoreTamper("rollback", "Saved state file is older than its last write (generation " +
                                              std::to_string(manifest.generation) + ", expected " +
                                              std::to_string(beside.generation) + "): it was put back from a copy");
        } else if (beside.state != GenerationFile::State::Valid) {
            incomplete_ = true;
            ReportStoreTamper("generation", "Saved state generation record " + generationFile_.Path().string() +
                                                " is missing or damaged; an older copy of the file cannot be ruled out");
        }
    }
    generation_ = std::max({generation_, fileGeneration, beside.generation});
    readGeneration_ = static_cast<std::int64_t>(fileGeneration);
    if (!db_.IsCopy() && (beside.state != GenerationFile::State::Valid || beside.generation < fileGeneration))
        generationFile_.Write(fileGeneration);
}

// A held write is dropped when the file now holds a row for its key that the game had not read when the
// write was made: the row is the player's real progress, the held value was made without seeing it.
void SqliteSavedStore::Reconcile() {
    // A held delete-all goes first: every row it finds is the player's to delete, so nothing is kept.
    if (heldDeleteAll_) return;
    for (const std::string& key : held_.Keys()) {
        SqliteDatabase::Row row;
        if (db_.Read(key, row) != SqliteDatabase::ReadResult::Found) continue;
        sodium_memzero(row.bytes.data(), row.bytes.capacity());
        const std::int64_t basis = held_.ReadGenerationOf(key);
        if (basis != HeldWrites::kNothingRead && row.generation <= static_cast<std::uint64_t>(basis)) continue;
        held_.Erase(key);
        log_.Warning("Saved state kept the saved " + key + "; the change made while it could not be read is dropped");
    }
}

// Commits what earlier failed writes left in memory, oldest intent first: a held delete-all, then each key.
bool SqliteSavedStore::CommitHeld() {
    if (!db_.IsOpen() || db_.IsCopy()) return false;
    if (heldDeleteAll_) {
        if (!CommitDeleteAll()) return false;
        heldDeleteAll_ = false;
    }
    for (const std::string& key : held_.Keys()) {
        std::optional<StoredValue> value;
        const HeldWrites::Found found = held_.Get(key, value);
        bool ok = true;
        if (found == HeldWrites::Found::Tampered) {
            ReportTamper(key);
        } else {
            ok = CommitOne(key, found == HeldWrites::Found::Value ? &*value : nullptr);
        }
        if (value) value->Wipe();
        if (!ok) return false;
        held_.Erase(key);
    }
    return true;
}

// ---- reports ----

// One line per run of failures, so a value written every frame cannot flood the log; the player is told
// once per run of failures too.
void SqliteSavedStore::ReportWriteFailure(std::string_view key) {
    if (writesFailing_) return;
    writesFailing_ = true;
    notSavingNotice_ = true;
    log_.Error("Saved state write failed for " + std::string(key) + " (" + db_.LastError() +
               "); the value is kept in memory and written again with the next write");
}

void SqliteSavedStore::ReportWritesWorkAgain() {
    if (!writesFailing_) return;
    writesFailing_ = false;
    log_.Info("Saved state writes work again; every held value is committed");
}

void SqliteSavedStore::ReportTamper(std::string_view key) const {
    lostKeys_.emplace(key);
    if (reportedTamper_.count(key) != 0) return;
    reportedTamper_.emplace(key);
    ++tamperEvents_;
    log_.Warning("Saved value failed its integrity check: " + std::string(key));
}

// Findings about the store as a whole are kept apart from key names (which may be any string).
void SqliteSavedStore::ReportStoreTamper(std::string_view reason, const std::string& line) const {
    // Appended, not "\0" + reason: GCC 12 at -O3 reports a false overlap (-Wrestrict) for that.
    std::string mark(1, '\0');
    mark.append(reason);
    if (reportedTamper_.count(mark) != 0) return;
    reportedTamper_.emplace(mark);
    ++tamperEvents_;
    log_.Warning(line);
}

void SqliteSavedStore::ReportReadFailure() const {
    if (readsFailing_) return;
    readsFailing_ = true;
    log_.Error("Saved state read failed (" + db_.LastError() + "); the read's default is used");
}

void SqliteSavedStore::ReportLostAtExit() {
    std::vector<std::string> keys = held_.Keys();
    std::string named;
    for (std::size_t i = 0; i < keys.size() && i < kKeysNamedAtExit; ++i) named += (i ? ", " : "") + keys[i];
    if (keys.size() > kKeysNamedAtExit) named += ", ...";
    if (heldDeleteAll_) named = "delete every key" + std::string(named.empty() ? "" : ", ") + named;
    log_.Error("Saved state could not be written before the game ended; " + std::to_string(PendingWrites()) +
               " changes were not saved (" + named + ")");
}

}  // namespace smk
