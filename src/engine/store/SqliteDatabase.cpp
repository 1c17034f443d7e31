#include "engine/store/SqliteDatabase.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/store/AsideName.h"

namespace smk {

namespace {
constexpr const char* kMemoryPath = ":memory:";
constexpr const char* kWalSuffix = "-wal";
constexpr const char* kShmSuffix = "-shm";
constexpr const char* kIntegrityOk = "ok";

constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS saved_values ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value BLOB NOT NULL,"
    " mac BLOB NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kTableExistsSql =
    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'saved_values'";
constexpr const char* kSelectSql = "SELECT type, value, mac FROM saved_values WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO saved_values (key, type, value, mac) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value, mac = excluded.mac";
constexpr const char* kDeleteSql = "DELETE FROM saved_values WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM saved_values";

bool IsCorruption(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite binds a null pointer as SQL NULL; an empty key or value must stay an empty string.
const char* NonNull(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    int size = sqlite3_column_bytes(stmt, column);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

SqliteDatabase::SqliteDatabase(std::string path, Log& log) : path_(std::move(path)), log_(log) {}

SqliteDatabase::~SqliteDatabase() { Close(); }

bool SqliteDatabase::IsOnDisk() const { return path_ != kMemoryPath && !path_.empty(); }

bool SqliteDatabase::Open() {
    if (db_ != nullptr) return true;
    std::error_code ec;
    const bool existed = !IsOnDisk() || std::filesystem::exists(path_, ec);
    OpenResult result = TryOpen();
    if (result == OpenResult::Corrupt && IsOnDisk()) {
        Close();
        MoveAside();
        result = TryOpen();
    }
    if (result != OpenResult::Ok) {
        Close();
        return false;
    }
    if (!existed) log_.Info("Saved state file created at " + path_);
    return true;
}

// Nothing is written to the file before it is known to be a sound store (or empty), so a file that
// gets moved aside is moved exactly as it was found.
SqliteDatabase::OpenResult SqliteDatabase::TryOpen() {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        NoteFailure(rc);
        return Classify(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    OpenResult result = CheckIntegrity();
    if (result == OpenResult::Ok) result = CreateTableIfAbsent();
    if (result == OpenResult::Ok) result = PrepareStatements();
    if (result == OpenResult::Ok) result = Configure();
    return result;
}

SqliteDatabase::OpenResult SqliteDatabase::Classify(int rc) {
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
}

bool SqliteDatabase::Exec(const char* sql, int& rc) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) NoteFailure(rc);
    return rc == SQLITE_OK;
}

SqliteDatabase::OpenResult SqliteDatabase::CreateTableIfAbsent() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, kTableExistsSql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        NoteFailure(rc);
        return Classify(rc);
    }
    rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_ROW) return OpenResult::Ok;
    if (rc != SQLITE_DONE) {
        NoteFailure(rc);
        return Classify(rc);
    }
    return Exec(kSchemaSql, rc) ? OpenResult::Ok : Classify(rc);
}

// WAL lets the game read while another process writes; FULL sync makes every commit survive a power cut,
// not only a crash of the game.
SqliteDatabase::OpenResult SqliteDatabase::Configure() {
    int rc = SQLITE_OK;
    if (!Exec("PRAGMA journal_mode = WAL", rc)) return Classify(rc);
    if (!Exec("PRAGMA synchronous = FULL", rc)) return Classify(rc);
    int current = 0;
    sqlite3_exec(
        db_, "PRAGMA user_version",
        [](void* out, int, char** values, char**) {
            if (values[0] != nullptr) *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &current, nullptr);
    if (current != 0) return OpenResult::Ok;
    std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                        "; PRAGMA user_version = " + std::to_string(kFormatVersion);
    return Exec(stamp.c_str(), rc) ? OpenResult::Ok : Classify(rc);
}

SqliteDatabase::OpenResult SqliteDatabase::CheckIntegrity() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        NoteFailure(rc);
        return Classify(rc);
    }
    rc = sqlite3_step(stmt);
    OpenResult result = OpenResult::Ok;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text == nullptr || std::string_view(reinterpret_cast<const char*>(text)) != kIntegrityOk) {
            lastError_ = "integrity check failed";
            result = OpenResult::Corrupt;
        }
    } else {
        NoteFailure(rc);
        result = Classify(rc);
    }
    sqlite3_finalize(stmt);
    return result;
}

// A file with a saved_values table of another shape cannot serve the statements: it counts as corrupt.
SqliteDatabase::OpenResult SqliteDatabase::PrepareStatements() {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kSelectSql, &select_}, {kUpsertSql, &upsert_}, {kDeleteSql, &delete_}, {kDeleteAllSql, &deleteAll_}};
    for (const auto& [sql, stmt] : statements) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            NoteFailure(rc);
            int primary = rc & 0xFF;
            return primary == SQLITE_ERROR ? OpenResult::Corrupt : Classify(rc);
        }
    }
    return OpenResult::Ok;
}

void SqliteDatabase::Close() {
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// The broken file and its journal go aside together: a stale journal beside a fresh file would be
// replayed into it.
void SqliteDatabase::MoveAside() {
    namespace fs = std::filesystem;
    fs::path aside = AsideFileName(path_, "corrupt");
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        log_.Error("Saved state file is corrupt and could not be moved aside (" + ec.message() + "): " + path_);
        return;
    }
    for (const char* suffix : {kWalSuffix, kShmSuffix}) {
        std::error_code ignored;
        fs::path side = path_ + suffix;
        if (fs::exists(side, ignored)) fs::rename(side, aside.string() + suffix, ignored);
    }
    log_.Warning("Saved state file was corrupt (" + lastError_ + "); moved aside to " + aside.string() +
                 " and a fresh store started");
}

void SqliteDatabase::NoteFailure(int rc) {
    lastError_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
}

bool SqliteDatabase::Finish(sqlite3_stmt* stmt, int rc) {
    sqlite3_clear_bindings(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE) return true;
    NoteFailure(rc);
    // A failed statement in autocommit mode rolls itself back; make sure no transaction is left open.
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (IsCorruption(rc) && IsOnDisk()) {
        Close();
        MoveAside();
        Open();
    }
    return false;
}

SqliteDatabase::ReadResult SqliteDatabase::Read(std::string_view key, Row& row) {
    if (db_ == nullptr) return ReadResult::Failed;
    sqlite3_bind_text(select_, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        row.typeTag = static_cast<std::uint8_t>(sqlite3_column_int(select_, 0));
        row.bytes = ColumnBytes(select_, 1);
        const void* mac = sqlite3_column_blob(select_, 2);
        row.macSize = static_cast<std::size_t>(sqlite3_column_bytes(select_, 2));
        if (mac != nullptr && row.macSize <= row.mac.size()) std::memcpy(row.mac.data(), mac, row.macSize);
        sqlite3_reset(select_);
        sqlite3_clear_bindings(select_);
        return ReadResult::Found;
    }
    return Finish(select_, rc) ? ReadResult::Absent : ReadResult::Failed;
}

bool SqliteDatabase::Upsert(std::string_view key, std::uint8_t typeTag, std::string_view bytes, bool asText,
                            std::string_view mac) {
    if (db_ == nullptr) return false;
    sqlite3_bind_text(upsert_, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, typeTag);
    if (asText) {
        sqlite3_bind_text(upsert_, 3, NonNull(bytes), static_cast<int>(bytes.size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_blob(upsert_, 3, NonNull(bytes), static_cast<int>(bytes.size()), SQLITE_STATIC);
    }
    sqlite3_bind_blob(upsert_, 4, NonNull(mac), static_cast<int>(mac.size()), SQLITE_STATIC);
    return Finish(upsert_, sqlite3_step(upsert_));
}

bool SqliteDatabase::Delete(std::string_view key) {
    if (db_ == nullptr) return false;
    sqlite3_bind_text(delete_, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_STATIC);
    return Finish(delete_, sqlite3_step(delete_));
}

bool SqliteDatabase::DeleteAll() {
    if (db_ == nullptr) return false;
    return Finish(deleteAll_, sqlite3_step(deleteAll_));
}

}  // namespace smk
