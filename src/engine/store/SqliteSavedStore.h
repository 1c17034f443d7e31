#pragma once
// The saved state on an SQLite file. Every write is one committed transaction. Values are masked in the
// file and tagged with the per-install secret in the key file beside the store; a manifest (the digest of
// every row's tag at the store's write generation, also kept beside the key file) shows rows that were
// removed, replaced with older copies, or a whole file put back from an older copy. A value whose tag does
// not match reads as absent, is logged once with its key and counted.
// A file that cannot be written at start is read into memory so the player keeps their progress; writes
// that cannot be committed (read-only folder, full disk, store unavailable) are held in memory, read back,
// and committed when the file can be written, never over a row the game did not read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/GenerationFile.h"
#include "engine/store/HeldWrites.h"
#include "engine/store/ISavedStore.h"
#include "engine/store/InstallKey.h"
#include "engine/store/RowSeal.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/StoredValue.h"
#include "engine/store/ValueMac.h"

namespace smk {

class SqliteSavedStore final : public ISavedStore {
public:
    // `path` is a file path or ":memory:" (no file; the key lives in memory). The key file is
    // KeyFilePathFor(path). Missing folders are created; a missing file is created.
    SqliteSavedStore(const std::filesystem::path& path, Log& log);
    // Commits what is still held; what cannot be committed is reported as lost.
    ~SqliteSavedStore() override;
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
    Notices TakeNotices() override;
    bool LostToTamper(std::string_view key) const override;
    bool SavingHeld() const override { return writesFailing_ || PendingWrites() > 0; }
    int UnsavedWrites() const override { return unsavedWrites_; }

    // Whether the file is open for writing; false while it cannot be (writes are then held in memory).
    bool IsAvailable() const { return db_.IsOpen() && !db_.IsCopy(); }
    // Whether the values were read from a copy in memory of a file that cannot be written.
    bool IsReadOnlyCopy() const { return db_.IsCopy(); }
    // Writes and deletes held in memory because they could not be committed yet.
    std::size_t PendingWrites() const { return held_.Size() + (heldDeleteAll_ ? 1 : 0); }
    std::uint64_t Generation() const { return generation_; }

private:
    std::optional<StoredValue> Lookup(std::string_view key) const;
    std::optional<StoredValue> LookupTyped(std::string_view key, StoredType type) const;
    std::optional<StoredValue> LookupHeld(std::string_view key, bool& held) const;
    void OpenAtStart();
    bool Reconnect();
    void ReloadKey();
    bool UpgradeLegacyRows();
    void Audit();
    void Reconcile();
    bool Write(std::string_view key, const StoredValue* value);
    bool CommitOne(std::string_view key, const StoredValue* value);
    bool CommitDeleteAll();
    bool CommitHeld();
    bool CurrentDigest(SqliteDatabase::Manifest& manifest, RowSeal::Tag& digest);
    bool ScanDigest(RowSeal::Tag& digest, std::uint64_t& rows, std::uint64_t& newest);
    bool WriteManifest(std::uint64_t generation, std::uint64_t rows, const RowSeal::Tag& digest);
    void Committed(std::uint64_t generation);
    void ReportWriteFailure(std::string_view key);
    void ReportWritesWorkAgain();
    void ReportTamper(std::string_view key) const;
    void ReportStoreTamper(std::string_view reason, const std::string& line) const;
    void ReportReadFailure() const;
    void ReportLostAtExit();

    Log& log_;
    std::filesystem::path keyFile_;
    InstallKey key_;
    RowSeal seal_;
    // Only for reading files of the first format, whose tags were made this way.
    ValueMac legacyMac_;
    GenerationFile generationFile_;
    // Reads never change the saved values, but the statement cache and the tamper report do.
    mutable SqliteDatabase db_;
    HeldWrites held_;
    bool heldDeleteAll_ = false;
    bool writesFailing_ = false;
    bool notSavingNotice_ = false;
    // The copy in memory was upgraded from the first format, which kept no generation beside the key.
    bool upgradedInMemory_ = false;
    // Rows of the store may have been removed or replaced, so an absent key may be a lost one.
    bool incomplete_ = false;
    // The manifest does not describe the rows (found by the audit): the next write rebuilds it from them.
    bool rebuildDigest_ = false;
    // The generation of the file whose rows this run read (kNothingRead before any could be read).
    std::int64_t readGeneration_ = HeldWrites::kNothingRead;
    // The newest generation known, from the file, the manifest or the generation file.
    std::uint64_t generation_ = 0;
    mutable bool readsFailing_ = false;
    mutable std::set<std::string, std::less<>> reportedTamper_;
    mutable std::set<std::string, std::less<>> lostKeys_;
    mutable int tamperEvents_ = 0;
    int noticedTamper_ = 0;
    int unsavedWrites_ = 0;
};

}  // namespace smk
