#pragma once
// The SQLite file behind the saved state: opening it (WAL, full sync, a busy timeout so a second process
// waits for the lock), setting up the one table, moving a corrupt file aside, and the four prepared
// statements the store runs. Keys and values only ever reach SQL through parameter binding.
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace smk {

class SqliteDatabase {
public:
    static constexpr int kBusyTimeoutMs = 10000;
    static constexpr int kFormatVersion = 1;
    // "SMKL": marks the file as a Smokeline save for tools such as `file`.
    static constexpr std::int32_t kApplicationId = 0x534D4B4C;

    static constexpr std::size_t kMaxMacBytes = 64;
    struct Row {
        std::uint8_t typeTag = 0;
        std::string bytes;
        // A stored tag longer than kMaxMacBytes keeps its size here but no bytes, so it never verifies.
        std::array<unsigned char, kMaxMacBytes> mac{};
        std::size_t macSize = 0;
    };
    enum class ReadResult { Absent, Found, Failed };

    SqliteDatabase(std::string path, Log& log);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens or creates the file. A file that is not a database, or is corrupt, is moved aside and a fresh
    // one starts. Returns false (and logs) when the file cannot be used at all; call again to retry.
    bool Open();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    // The last SQLite error text, for log lines.
    const std::string& LastError() const { return lastError_; }

    ReadResult Read(std::string_view key, Row& row);
    // Each of these is one committed transaction; false when it did not commit.
    bool Upsert(std::string_view key, std::uint8_t typeTag, std::string_view bytes, bool asText,
                std::string_view mac);
    bool Delete(std::string_view key);
    bool DeleteAll();

private:
    enum class OpenResult { Ok, Corrupt, Unavailable };

    OpenResult TryOpen();
    OpenResult CreateTableIfAbsent();
    OpenResult Configure();
    OpenResult CheckIntegrity();
    OpenResult PrepareStatements();
    OpenResult Classify(int rc);
    bool Exec(const char* sql, int& rc);
    void Close();
    void MoveAside();
    bool Finish(sqlite3_stmt* stmt, int rc);
    void NoteFailure(int rc);
    bool IsOnDisk() const;

    std::string path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string lastError_;
};

}  // namespace smk
