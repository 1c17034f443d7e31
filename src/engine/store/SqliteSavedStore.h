#pragma once
// The saved state on an SQLite file. Every write is one committed transaction; every value carries an
// integrity tag keyed by the per-install secret in the key file beside the store, and a value whose tag
// does not match reads as absent, is logged once with its key and counted.
// A write that cannot be committed (read-only folder, full disk, store unavailable) is held in memory so
// the game keeps reading it, logged, and committed with the next write that succeeds.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/store/ISavedStore.h"
#include "engine/store/InstallKey.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/StoredValue.h"
#include "engine/store/ValueMac.h"

namespace smk {

class SqliteSavedStore final : public ISavedStore {
public:
    // `path` is a file path or ":memory:" (no file; the key lives in memory). The key file is
    // KeyFilePathFor(path). Missing folders are created; a missing file is created.
    SqliteSavedStore(const std::filesystem::path& path, Log& log);
    SqliteSavedStore(const SqliteSavedStore&) = delete;
    SqliteSavedStore& operator=(const SqliteSavedStore&) = delete;

    using ISavedStore::GetBool;
    using ISavedStore::GetFloat;
    using ISavedStore::GetInt;
    using ISavedStore::GetString;

    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    bool GetBool(std::string_view key, bool defaultValue) const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool SetBool(std::string_view key, bool value) override;

    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;

    int TamperEvents() const override { return tamperEvents_; }

    // Whether the file is open; false while it cannot be used (writes are then held in memory).
    bool IsAvailable() const { return db_.IsOpen(); }
    // Writes and deletes held in memory because they could not be committed yet.
    std::size_t PendingWrites() const { return pending_.size() + (pendingDeleteAll_ ? 1 : 0); }

private:
    // nullopt in the pending map is a delete.
    using PendingOp = std::optional<StoredValue>;
    // A row exactly as it was last verified (or written). A read that finds the same bytes again needs no
    // second tag computation: the outcome would be the same.
    struct VerifiedRow {
        StoredValue value;
        ValueMac::Tag tag;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using VerifiedRows = std::unordered_map<std::string, VerifiedRow, KeyHash, std::equal_to<>>;

    std::optional<StoredValue> Lookup(std::string_view key) const;
    std::optional<StoredValue> LookupTyped(std::string_view key, StoredType type) const;
    bool Trusted(std::string_view key, const StoredValue& value, const SqliteDatabase::Row& row) const;
    void Remember(std::string_view key, const StoredValue& value, const ValueMac::Tag& tag) const;
    bool Write(std::string_view key, PendingOp op);
    bool Commit(std::string_view key, const PendingOp& op);
    bool CommitPending();
    void ReportWriteFailure(std::string_view key);
    void ReportWritesWorkAgain();
    void ReportTamper(std::string_view key) const;
    void ReportReadFailure() const;

    Log& log_;
    InstallKey key_;
    ValueMac mac_;
    // Reads never change the saved values, but the statement cache and the tamper report do.
    mutable SqliteDatabase db_;
    std::map<std::string, PendingOp, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    bool writesFailing_ = false;
    mutable bool readsFailing_ = false;
    mutable VerifiedRows verified_;
    mutable std::set<std::string, std::less<>> reportedTamper_;
    mutable int tamperEvents_ = 0;
};

}  // namespace smk
