#pragma once
// The SQLite file behind the saved state: opening it (WAL, full sync, a busy timeout so a second process
// waits for the lock), setting up its tables, moving a corrupt file aside, reading a file that cannot be
// written into a copy in memory, and the prepared statements the store runs. Keys and values only ever
// reach SQL through parameter binding.
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace smk {

class SqliteDatabase {
public:
    static constexpr int kBusyTimeoutMs = 10000;
    // 1: plain values, one tag per row. 2: masked values, a generation per row and a manifest.
    static constexpr int kLegacyFormatVersion = 1;
    static constexpr int kFormatVersion = 2;
    // "SMKL": marks the file as a Smokeline save for tools such as `file`.
    static constexpr std::int32_t kApplicationId = 0x534D4B4C;

    static constexpr std::size_t kMaxMacBytes = 64;
    using MacBytes = std::array<unsigned char, kMaxMacBytes>;
    struct Row {
        std::uint8_t typeTag = 0;
        std::uint64_t generation = 0;
        std::string bytes;
        // A stored tag longer than kMaxMacBytes keeps its size here but no bytes, so it never verifies.
        MacBytes mac{};
        std::size_t macSize = 0;
    };
    struct Manifest {
        std::uint64_t generation = 0;
        std::uint64_t rows = 0;
        MacBytes digest{};
        std::size_t digestSize = 0;
        MacBytes mac{};
        std::size_t macSize = 0;
    };
    enum class ReadResult { Absent, Found, Failed };
    enum class Mode { Closed, File, Copy };

    SqliteDatabase(std::string path, Log& log);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens or creates the file for writing. A file that is not a database, or is corrupt, is moved aside
    // and a fresh one starts. Returns false when the file cannot be written; call again to retry.
    bool Open();
    // Reads a file that exists but cannot be opened for writing into a database in memory, so its values
    // can be read; nothing is ever written back from the copy. False when the file cannot be read either.
    bool OpenCopy();
    void Close();
    // Whether the file can be opened for writing now (a write lock can be taken), without touching the
    // database that is open.
    bool CanOpenForWriting() const;
    bool IsOpen() const { return db_ != nullptr; }
    bool IsCopy() const { return mode_ == Mode::Copy; }
    const std::string& Path() const { return path_; }
    // The last SQLite error text, for log lines.
    const std::string& LastError() const { return lastError_; }
    int FormatVersion();
    bool SetFormatVersion(int version);

    ReadResult Read(std::string_view key, Row& row);
    // Every row, for the audit after opening and for the upgrade of an older file.
    bool ForEachRow(const std::function<void(std::string_view key, const Row& row)>& visit);
    ReadResult ReadManifest(Manifest& manifest);

    // Writes happen inside Begin/Commit; a failed step means Rollback.
    bool Begin();
    bool Commit();
    void Rollback();
    bool Upsert(std::string_view key, std::uint8_t typeTag, std::uint64_t generation, std::string_view bytes,
                std::string_view mac);
    bool Delete(std::string_view key);
    bool DeleteAll();
    bool WriteManifest(std::uint64_t generation, std::uint64_t rows, std::string_view digest, std::string_view mac);

private:
    enum class OpenResult { Ok, Corrupt, Unavailable };

    OpenResult TryOpen();
    OpenResult OpenSource(sqlite3*& source);
    OpenResult CopyInto(sqlite3* source);
    OpenResult Prepare(bool configureFile);
    OpenResult CreateTablesIfAbsent();
    OpenResult UpgradeLegacyShape();
    OpenResult Configure();
    OpenResult CheckIntegrity(sqlite3* db);
    OpenResult PrepareStatements();
    OpenResult Classify(int rc);
    bool Exec(const char* sql, int& rc);
    bool Exists(const char* sql);
    void MoveAside();
    bool Finish(sqlite3_stmt* stmt, int rc);
    void NoteFailure(int rc);
    void NoteEmptyFile();
    bool IsOnDisk() const;

    std::string path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    Mode mode_ = Mode::Closed;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* manifest_ = nullptr;
    sqlite3_stmt* writeManifest_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::string lastError_;
    bool reportedCorruptCopy_ = false;
};

}  // namespace smk
