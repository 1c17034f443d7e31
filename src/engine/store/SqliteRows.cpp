// The statements of SqliteDatabase: rows, the manifest and transactions.
#include <cstring>

#include "engine/store/SqliteDatabase.h"

namespace smk {

namespace {
// ReadRowColumns relies on type, value, mac and gen standing next to each other in this order; a
// column added between them would shift the fields of every row read.
constexpr const char* kSelectSql = "SELECT type, value, mac, gen FROM saved_values WHERE key = ?1";
constexpr const char* kAllRowsSql = "SELECT key, type, value, mac, gen FROM saved_values";
// ON CONFLICT (key) needs a primary key or unique index on key; without one the statement fails to
// prepare, and PrepareStatements reports the file as Corrupt.
constexpr const char* kUpsertSql =
    "INSERT INTO saved_values (key, type, value, mac, gen) VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value, mac = excluded.mac,"
    " gen = excluded.gen";
constexpr const char* kDeleteSql = "DELETE FROM saved_values WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM saved_values";
constexpr const char* kManifestSql = "SELECT generation, rows, digest, mac FROM saved_manifest WHERE id = 1";
// The id is fixed at 1, so the table keeps a single current manifest that each commit overwrites.
constexpr const char* kWriteManifestSql =
    "INSERT INTO saved_manifest (id, generation, rows, digest, mac) VALUES (1, ?1, ?2, ?3, ?4)"
    " ON CONFLICT (id) DO UPDATE SET generation = excluded.generation, rows = excluded.rows,"
    " digest = excluded.digest, mac = excluded.mac";

// Extended result codes keep the primary code in their low 8 bits. SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xFF gives 11, which is SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite binds a null pointer as SQL NULL; an empty key or value must stay an empty string.
const char* NonNull(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

// Copies the bytes out because SQLite's pointer is valid only until the statement is stepped or
// reset. SQL NULL and a zero-length blob both come back as an empty string.
std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    int size = sqlite3_column_bytes(stmt, column);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The buffer is zeroed first because ForEachRow reuses one Row: a shorter tag would otherwise keep
// trailing bytes of the previous row. The stored size is returned even when nothing was copied, so
// callers must check it before using the bytes.
std::size_t ColumnMac(sqlite3_stmt* stmt, int column, SqliteDatabase::MacBytes& out) {
    const void* mac = sqlite3_column_blob(stmt, column);
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
    out.fill(0);
    if (mac != nullptr && size <= out.size()) std::memcpy(out.data(), mac, size);
    return size;
}

// SQLite integers are signed 64-bit; this cast undoes the one made when binding, so large unsigned
// values survive the round trip.
std::uint64_t ColumnNumber(sqlite3_stmt* stmt, int column) {
    return static_cast<std::uint64_t>(sqlite3_column_int64(stmt, column));
}

// `first` is the column holding the type: 0 for kSelectSql, 1 for kAllRowsSql, where the key comes
// first.
void ReadRowColumns(sqlite3_stmt* stmt, int first, SqliteDatabase::Row& row) {
    row.typeTag = static_cast<std::uint8_t>(sqlite3_column_int(stmt, first));
    row.bytes = ColumnBytes(stmt, first + 1);
    row.macSize = ColumnMac(stmt, first + 2, row.mac);
    row.generation = ColumnNumber(stmt, first + 3);
}
}  // namespace

// A file with a saved_values table of another shape cannot serve the statements: it counts as corrupt.
SqliteDatabase::OpenResult SqliteDatabase::PrepareStatements() {
    // BEGIN IMMEDIATE takes the write lock at once, so no other process can change the manifest
    // between a transaction's reads and its writes.
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kSelectSql, &select_},     {kUpsertSql, &upsert_},     {kDeleteSql, &delete_},
        {kDeleteAllSql, &deleteAll_}, {kManifestSql, &manifest_}, {kWriteManifestSql, &writeManifest_},
        {"BEGIN IMMEDIATE", &begin_}, {"COMMIT", &commit_}};
    for (const auto& [sql, stmt] : statements) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            NoteFailure(rc);
            int primary = rc & 0xFF;
            // SQLITE_ERROR is what preparing gives for a missing table or column, hence the wrong
            // shape. Other codes, such as a busy or I/O error, say nothing about the shape and go
            // to Classify.
            return primary == SQLITE_ERROR ? OpenResult::Corrupt : Classify(rc);
        }
    }
    return OpenResult::Ok;
}

// Ends a statement after its step, whatever the result. The reset releases the locks it holds, and
// clearing the bindings drops pointers into the caller's memory. Only SQLITE_DONE counts as
// success.
bool SqliteDatabase::Finish(sqlite3_stmt* stmt, int rc) {
    sqlite3_clear_bindings(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE) return true;
    NoteFailure(rc);
    // Corruption found while running replaces the file: the connection must be closed before the
    // file is moved, and Open then prepares new statements. The result is still false, because the
    // requested step did not happen, and db_ may now be a different connection.
    if (IsCorruption(rc) && IsOnDisk() && mode_ == Mode::File) {
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Close();
        MoveAside();
        Open();
    }
    return false;
}

SqliteDatabase::ReadResult SqliteDatabase::Read(std::string_view key, Row& row) {
    if (db_ == nullptr) return ReadResult::Failed;
    // SQLITE_STATIC means SQLite keeps the caller's pointer without copying, so both ways out of
    // this method clear the binding before returning.
    sqlite3_bind_text(select_, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        // The columns must be copied before the reset, which invalidates them. `row` is written
        // only when the result is Found.
        ReadRowColumns(select_, 0, row);
        sqlite3_reset(select_);
        sqlite3_clear_bindings(select_);
        return ReadResult::Found;
    }
    return Finish(select_, rc) ? ReadResult::Absent : ReadResult::Failed;
}

// Uses a statement of its own, finalized after each scan. A false result can follow some visits,
// so whatever the visitor gathered must then be thrown away.
bool SqliteDatabase::ForEachRow(const std::function<void(std::string_view key, const Row& row)>& visit) {
    if (db_ == nullptr) return false;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, kAllRowsSql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        NoteFailure(rc);
        return false;
    }
    Row row;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string_view key(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        // The length comes from SQLite, so a key with an embedded zero byte stays whole. The key
        // and row passed to `visit` last only for that call.
        std::string keyCopy(key);
        ReadRowColumns(stmt, 1, row);
        visit(keyCopy, row);
    }
    if (rc != SQLITE_DONE) NoteFailure(rc);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// When there is no manifest row the argument keeps the values it came with, so a fresh Manifest
// still says generation 0.
SqliteDatabase::ReadResult SqliteDatabase::ReadManifest(Manifest& manifest) {
    if (db_ == nullptr) return ReadResult::Failed;
    int rc = sqlite3_step(manifest_);
    if (rc == SQLITE_ROW) {
        manifest.generation = ColumnNumber(manifest_, 0);
        manifest.rows = ColumnNumber(manifest_, 1);
        manifest.digestSize = ColumnMac(manifest_, 2, manifest.digest);
        manifest.macSize = ColumnMac(manifest_, 3, manifest.mac);
        sqlite3_reset(manifest_);
        return ReadResult::Found;
    }
    return Finish(manifest_, rc) ? ReadResult::Absent : ReadResult::Failed;
}

// SQLite refuses a BEGIN inside an open transaction, so transactions cannot be nested.
bool SqliteDatabase::Begin() { return db_ != nullptr && Finish(begin_, sqlite3_step(begin_)); }

bool SqliteDatabase::Commit() {
    if (db_ == nullptr) return false;
    if (Finish(commit_, sqlite3_step(commit_))) return true;
    // A COMMIT that fails, for instance because the file is busy, can leave the transaction open.
    // Callers may roll back once more: Rollback does nothing when no transaction is open.
    Rollback();
    return false;
}

// A failed statement may leave the transaction open; make sure nothing half-done stays.
void SqliteDatabase::Rollback() {
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Run this in the same transaction as WriteManifest; a row changed alone no longer matches the
// manifest's digest.
bool SqliteDatabase::Upsert(std::string_view key, std::uint8_t typeTag, std::uint64_t generation,
                            std::string_view bytes, std::string_view mac) {
    if (db_ == nullptr) return false;
    sqlite3_bind_text(upsert_, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, typeTag);
    sqlite3_bind_blob(upsert_, 3, NonNull(bytes), static_cast<int>(bytes.size()), SQLITE_STATIC);
    sqlite3_bind_blob(upsert_, 4, NonNull(mac), static_cast<int>(mac.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsert_, 5, static_cast<sqlite3_int64>(generation));
    return Finish(upsert_, sqlite3_step(upsert_));
}

// Deleting a key that is not there also succeeds, since the statement still ends with SQLITE_DONE.
bool SqliteDatabase::Delete(std::string_view key) {
    if (db_ == nullptr) return false;
    sqlite3_bind_text(delete_, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_STATIC);
    return Finish(delete_, sqlite3_step(delete_));
}

// Leaves the manifest row in place, so the caller must write one for zero rows before committing.
bool SqliteDatabase::DeleteAll() {
    if (db_ == nullptr) return false;
    return Finish(deleteAll_, sqlite3_step(deleteAll_));
}

// Stores what it is given without checking it; the caller computes `mac` over the same generation,
// rows and digest.
bool SqliteDatabase::WriteManifest(std::uint64_t generation, std::uint64_t rows, std::string_view digest,
                                   std::string_view mac) {
    if (db_ == nullptr) return false;
    sqlite3_bind_int64(writeManifest_, 1, static_cast<sqlite3_int64>(generation));
    sqlite3_bind_int64(writeManifest_, 2, static_cast<sqlite3_int64>(rows));
    sqlite3_bind_blob(writeManifest_, 3, NonNull(digest), static_cast<int>(digest.size()), SQLITE_STATIC);
    sqlite3_bind_blob(writeManifest_, 4, NonNull(mac), static_cast<int>(mac.size()), SQLITE_STATIC);
    return Finish(writeManifest_, sqlite3_step(writeManifest_));
}

}  // namespace smk
