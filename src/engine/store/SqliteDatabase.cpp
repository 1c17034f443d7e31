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

constexpr const char* kValuesTableSql =
    "CREATE TABLE saved_values ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value BLOB NOT NULL,"
    " mac BLOB NOT NULL,"
    " gen INTEGER NOT NULL DEFAULT 0"
    ") WITHOUT ROWID";
constexpr const char* kManifestTableSql =
    "CREATE TABLE saved_manifest ("
    " id INTEGER PRIMARY KEY CHECK (id = 1),"
    " generation INTEGER NOT NULL,"
    " rows INTEGER NOT NULL,"
    " digest BLOB NOT NULL,"
    " mac BLOB NOT NULL)";
constexpr const char* kValuesExistSql = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'saved_values'";
constexpr const char* kManifestExistsSql =
    "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'saved_manifest'";
// The columns every format has; a table without them is not a store.
constexpr const char* kShapeSql = "SELECT key, type, value, mac FROM saved_values LIMIT 0";
constexpr const char* kGenerationColumnSql = "SELECT gen FROM saved_values LIMIT 0";
constexpr const char* kAddGenerationSql = "ALTER TABLE saved_values ADD COLUMN gen INTEGER NOT NULL DEFAULT 0";

bool IsCorruption(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A path inside an SQLite URI: '%', '?' and '#' would be read as URI syntax.
std::string UriPath(const std::string& path) {
    std::string out = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* kHex = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

SqliteDatabase::SqliteDatabase(std::string path, Log& log) : path_(std::move(path)), log_(log) {}

SqliteDatabase::~SqliteDatabase() { Close(); }

bool SqliteDatabase::IsOnDisk() const { return path_ != kMemoryPath && !path_.empty(); }

bool SqliteDatabase::Open() {
    if (db_ != nullptr && mode_ == Mode::File) return true;
    Close();
    std::error_code ec;
    const bool existed = !IsOnDisk() || std::filesystem::exists(path_, ec);
    const bool wasEmpty = IsOnDisk() && existed && std::filesystem::file_size(path_, ec) == 0 && !ec;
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
    mode_ = Mode::File;
    if (!existed) log_.Info("Saved state file created at " + path_);
    if (wasEmpty) NoteEmptyFile();
    return true;
}

// An empty file holds no values, so there is nothing to move aside, but a save that was cut to nothing is
// still a recovery worth a line.
void SqliteDatabase::NoteEmptyFile() {
    log_.Warning("Saved state file was empty (0 bytes) at " + path_ + "; a fresh store started");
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
    if (sqlite3_db_readonly(db_, "main") == 1) {
        lastError_ = "the file can only be read";
        return OpenResult::Unavailable;
    }
    OpenResult result = CheckIntegrity(db_);
    if (result == OpenResult::Ok) result = Prepare(true);
    return result;
}

bool SqliteDatabase::CanOpenForWriting() const {
    if (!IsOnDisk()) return true;
    sqlite3* probe = nullptr;
    bool writable = sqlite3_open_v2(path_.c_str(), &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
                        SQLITE_OK &&
                    sqlite3_db_readonly(probe, "main") == 0;
    if (writable) {
        sqlite3_busy_timeout(probe, kBusyTimeoutMs);
        writable = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(probe);
    return writable;
}

bool SqliteDatabase::OpenCopy() {
    Close();
    std::error_code ec;
    if (!IsOnDisk() || !std::filesystem::exists(path_, ec)) return false;
    sqlite3* source = nullptr;
    OpenResult result = OpenSource(source);
    if (result == OpenResult::Ok) {
        int rc = sqlite3_open_v2(kMemoryPath, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        result = rc == SQLITE_OK ? CopyInto(source) : OpenResult::Unavailable;
        if (rc != SQLITE_OK) NoteFailure(rc);
    }
    sqlite3_close_v2(source);
    if (result == OpenResult::Ok) result = Prepare(false);
    if (result != OpenResult::Ok) {
        if (result == OpenResult::Corrupt && !reportedCorruptCopy_) {
            reportedCorruptCopy_ = true;
            log_.Error("Saved state file is corrupt and cannot be moved aside while it can only be read: " + path_);
        }
        Close();
        return false;
    }
    mode_ = Mode::Copy;
    return true;
}

// A read-only open sees the journal too; where even that needs a write (no shared-memory file can be made
// in a read-only folder), the file is read as immutable, which sees only what was checkpointed into it.
SqliteDatabase::OpenResult SqliteDatabase::OpenSource(sqlite3*& source) {
    const std::string uris[] = {UriPath(path_) + "?mode=ro", UriPath(path_) + "?immutable=1"};
    OpenResult result = OpenResult::Unavailable;
    for (const std::string& uri : uris) {
        int rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(source, 1);
            sqlite3_busy_timeout(source, kBusyTimeoutMs);
            result = CheckIntegrity(source);
            if (result == OpenResult::Ok) {
                std::error_code ec;
                if (uri.ends_with("immutable=1") && std::filesystem::file_size(path_ + kWalSuffix, ec) > 0 && !ec)
                    log_.Warning("Saved state journal cannot be read in this folder; the last changes may be missing");
                return result;
            }
        } else {
            lastError_ = sqlite3_errstr(rc);
        }
        sqlite3_close_v2(source);
        source = nullptr;
        if (result == OpenResult::Corrupt) return result;
    }
    return result;
}

SqliteDatabase::OpenResult SqliteDatabase::CopyInto(sqlite3* source) {
    sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main");
    if (backup == nullptr) {
        NoteFailure(sqlite3_errcode(db_));
        return OpenResult::Unavailable;
    }
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        lastError_ = sqlite3_errstr(rc);
        return Classify(rc);
    }
    return OpenResult::Ok;
}

SqliteDatabase::OpenResult SqliteDatabase::Prepare(bool configureFile) {
    OpenResult result = CreateTablesIfAbsent();
    if (result == OpenResult::Ok) result = UpgradeLegacyShape();
    if (result == OpenResult::Ok) result = PrepareStatements();
    if (result == OpenResult::Ok && configureFile) result = Configure();
    int rc = SQLITE_OK;
    // Deleted values are overwritten in their pages, so an old value does not linger in a free page.
    if (result == OpenResult::Ok && !Exec("PRAGMA secure_delete = ON", rc)) result = Classify(rc);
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

bool SqliteDatabase::Exists(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

// A table named saved_values without the store's columns belongs to something else: the file counts as
// corrupt and is moved aside before anything is written to it.
SqliteDatabase::OpenResult SqliteDatabase::CreateTablesIfAbsent() {
    int rc = SQLITE_OK;
    const bool hasValues = Exists(kValuesExistSql);
    if (hasValues) {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db_, kShapeSql, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            NoteFailure(rc);
            return (rc & 0xFF) == SQLITE_ERROR ? OpenResult::Corrupt : Classify(rc);
        }
    } else if (!Exec(kValuesTableSql, rc)) {
        return Classify(rc);
    }
    if (!Exists(kManifestExistsSql) && !Exec(kManifestTableSql, rc)) return Classify(rc);
    return OpenResult::Ok;
}

// A file of the first format has no generation column; it is added here and the rows are upgraded by the
// store, which holds the keys.
SqliteDatabase::OpenResult SqliteDatabase::UpgradeLegacyShape() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, kGenerationColumnSql, -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK) return OpenResult::Ok;
    return Exec(kAddGenerationSql, rc) ? OpenResult::Ok : Classify(rc);
}

// WAL lets the game read while another process writes; FULL sync makes every commit survive a power cut,
// not only a crash of the game.
SqliteDatabase::OpenResult SqliteDatabase::Configure() {
    int rc = SQLITE_OK;
    if (!Exec("PRAGMA journal_mode = WAL", rc)) return Classify(rc);
    if (!Exec("PRAGMA synchronous = FULL", rc)) return Classify(rc);
    if (FormatVersion() != 0) return OpenResult::Ok;
    std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId);
    if (!Exec(stamp.c_str(), rc)) return Classify(rc);
    return SetFormatVersion(kFormatVersion) ? OpenResult::Ok : OpenResult::Unavailable;
}

int SqliteDatabase::FormatVersion() {
    int current = 0;
    if (db_ == nullptr) return current;
    sqlite3_exec(
        db_, "PRAGMA user_version",
        [](void* out, int, char** values, char**) {
            if (values[0] != nullptr) *static_cast<int*>(out) = std::atoi(values[0]);
            return 0;
        },
        &current, nullptr);
    return current;
}

bool SqliteDatabase::SetFormatVersion(int version) {
    int rc = SQLITE_OK;
    std::string sql = "PRAGMA user_version = " + std::to_string(version);
    return db_ != nullptr && Exec(sql.c_str(), rc);
}

SqliteDatabase::OpenResult SqliteDatabase::CheckIntegrity(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db);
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
        lastError_ = sqlite3_errmsg(db);
        result = Classify(rc);
    }
    sqlite3_finalize(stmt);
    return result;
}

void SqliteDatabase::Close() {
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_, &deleteAll_, &manifest_, &writeManifest_, &begin_, &commit_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    mode_ = Mode::Closed;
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

}  // namespace smk
