#include "engine/store/SqliteSavedStore.h"

#include <cstring>
#include <system_error>
#include <utility>

#include "engine/store/StorePath.h"

namespace smk {

namespace {
bool IsMemoryPath(const std::filesystem::path& path) { return path.empty() || path == kStoreInMemory; }

InstallKey KeyFor(const std::filesystem::path& path, Log& log) {
    if (IsMemoryPath(path)) return InstallKey::Ephemeral();
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return InstallKey::LoadOrCreate(KeyFilePathFor(path), log);
}

std::string DatabasePath(const std::filesystem::path& path) {
    return IsMemoryPath(path) ? std::string(kStoreInMemory) : path.string();
}
}  // namespace

SqliteSavedStore::SqliteSavedStore(const std::filesystem::path& path, Log& log)
    : log_(log), key_(KeyFor(path, log)), mac_(key_), db_(DatabasePath(path), log) {
    if (!db_.Open()) {
        log_.Error("Saved state could not be opened at " + db_.Path() + " (" + db_.LastError() +
                   "); values are kept in memory and it is tried again with the next write");
        writesFailing_ = true;
    }
}

// ---- reads ----

std::optional<StoredValue> SqliteSavedStore::Lookup(std::string_view key) const {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (pendingDeleteAll_ || !db_.IsOpen()) return std::nullopt;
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
    std::optional<StoredValue> value = StoredValue::FromBytes(row.typeTag, std::move(row.bytes));
    if (!value || !Trusted(key, *value, row)) {
        ReportTamper(key);
        return std::nullopt;
    }
    return value;
}

bool SqliteSavedStore::Trusted(std::string_view key, const StoredValue& value, const SqliteDatabase::Row& row) const {
    if (row.macSize != ValueMac::kBytes) return false;
    auto it = verified_.find(key);
    if (it != verified_.end() && it->second.value == value &&
        std::memcmp(it->second.tag.data(), row.mac.data(), ValueMac::kBytes) == 0) {
        return true;
    }
    if (!mac_.Verify(key, value, row.mac.data(), row.macSize)) return false;
    ValueMac::Tag tag{};
    std::memcpy(tag.data(), row.mac.data(), tag.size());
    Remember(key, value, tag);
    return true;
}

void SqliteSavedStore::Remember(std::string_view key, const StoredValue& value, const ValueMac::Tag& tag) const {
    auto it = verified_.find(key);
    if (it == verified_.end()) {
        verified_.emplace(std::string(key), VerifiedRow{value, tag});
    } else {
        it->second = VerifiedRow{value, tag};
    }
}

std::optional<StoredValue> SqliteSavedStore::LookupTyped(std::string_view key, StoredType type) const {
    std::optional<StoredValue> value = Lookup(key);
    if (value && value->Type() != type) return std::nullopt;
    return value;
}

int SqliteSavedStore::GetInt(std::string_view key, int defaultValue) const {
    auto value = LookupTyped(key, StoredType::Int);
    return value ? value->AsInt() : defaultValue;
}

float SqliteSavedStore::GetFloat(std::string_view key, float defaultValue) const {
    auto value = LookupTyped(key, StoredType::Float);
    return value ? value->AsFloat() : defaultValue;
}

std::string SqliteSavedStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = LookupTyped(key, StoredType::String);
    return value ? value->AsString() : std::string(defaultValue);
}

bool SqliteSavedStore::GetBool(std::string_view key, bool defaultValue) const {
    auto value = LookupTyped(key, StoredType::Bool);
    return value ? value->AsBool() : defaultValue;
}

bool SqliteSavedStore::HasKey(std::string_view key) const { return Lookup(key).has_value(); }

// ---- writes ----

bool SqliteSavedStore::SetInt(std::string_view key, int value) { return Write(key, StoredValue::OfInt(value)); }

bool SqliteSavedStore::SetFloat(std::string_view key, float value) {
    return Write(key, StoredValue::OfFloat(value));
}

bool SqliteSavedStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, StoredValue::OfString(value));
}

bool SqliteSavedStore::SetBool(std::string_view key, bool value) { return Write(key, StoredValue::OfBool(value)); }

bool SqliteSavedStore::DeleteKey(std::string_view key) { return Write(key, std::nullopt); }

bool SqliteSavedStore::DeleteAll() {
    pending_.clear();
    verified_.clear();
    reportedTamper_.clear();
    pendingDeleteAll_ = true;
    if (CommitPending()) {
        ReportWritesWorkAgain();
        return true;
    }
    ReportWriteFailure("every key");
    return false;
}

bool SqliteSavedStore::Write(std::string_view key, PendingOp op) {
    if (CommitPending() && Commit(key, op)) {
        ReportWritesWorkAgain();
        return true;
    }
    pending_.insert_or_assign(std::string(key), std::move(op));
    ReportWriteFailure(key);
    return false;
}

bool SqliteSavedStore::Commit(std::string_view key, const PendingOp& op) {
    bool ok = false;
    if (!op) {
        ok = db_.Delete(key);
        if (auto it = verified_.find(key); ok && it != verified_.end()) verified_.erase(it);
    } else {
        ValueMac::Tag tag = mac_.Compute(key, *op);
        std::string_view tagBytes(reinterpret_cast<const char*>(tag.data()), tag.size());
        ok = db_.Upsert(key, op->TypeTag(), op->Bytes(), op->Type() == StoredType::String, tagBytes);
        if (ok) Remember(key, *op, tag);
    }
    // A value the game wrote itself is trusted again, so a later edit is reported again.
    if (ok) {
        if (auto it = reportedTamper_.find(key); it != reportedTamper_.end()) reportedTamper_.erase(it);
    }
    return ok;
}

// Commits what earlier failed writes left in memory, oldest intent first: a held delete-all, then each key.
bool SqliteSavedStore::CommitPending() {
    if (!db_.Open()) return false;
    if (pendingDeleteAll_) {
        if (!db_.DeleteAll()) return false;
        pendingDeleteAll_ = false;
    }
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!Commit(it->first, it->second)) return false;
        it = pending_.erase(it);
    }
    return true;
}

// ---- reports ----

// One line per run of failures, so a value written every frame cannot flood the log.
void SqliteSavedStore::ReportWriteFailure(std::string_view key) {
    if (writesFailing_) return;
    writesFailing_ = true;
    log_.Error("Saved state write failed for " + std::string(key) + " (" + db_.LastError() +
               "); the value is kept in memory and written again with the next write");
}

void SqliteSavedStore::ReportWritesWorkAgain() {
    if (!writesFailing_) return;
    writesFailing_ = false;
    log_.Info("Saved state writes work again; every held value is committed");
}

void SqliteSavedStore::ReportTamper(std::string_view key) const {
    if (reportedTamper_.count(key) != 0) return;
    reportedTamper_.emplace(key);
    ++tamperEvents_;
    log_.Warning("Saved value failed its integrity check: " + std::string(key));
}

void SqliteSavedStore::ReportReadFailure() const {
    if (readsFailing_) return;
    readsFailing_ = true;
    log_.Error("Saved state read failed (" + db_.LastError() + "); the read's default is used");
}

}  // namespace smk
