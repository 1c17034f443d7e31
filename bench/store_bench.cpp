// The saved state's cost per write and per read against raw SQLite doing the same upsert and select with
// prepared statements on the same kind of file (WAL, full sync, the same table layout without the type and
// integrity columns), in the same run. Argument 0 puts the files in the temp folder (a disk), 1 in
// /dev/shm (memory), where the commit's sync costs nothing and the store's own work shows plainly.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

// About the size of a played profile: the literal keys plus a few cars' liveries.
constexpr int kProfileKeys = 256;
constexpr const char* kMemoryFolder = "/dev/shm";

std::vector<std::string> ProfileKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kProfileKeys; ++i) keys.push_back("Car" + std::to_string(i % 9) + "_Key" + std::to_string(i));
    return keys;
}

class TempFolder {
public:
    explicit TempFolder(bool inMemory) {
        fs::path base = inMemory && fs::is_directory(kMemoryFolder) ? fs::path(kMemoryFolder) : fs::temp_directory_path();
        std::string pattern = (base / "smk-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Plain SQLite the way a careful developer would write a key-value table, with the store's settings.
class RawTable {
public:
    explicit RawTable(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_busy_timeout(db_, SqliteDatabase::kBusyTimeoutMs);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE IF NOT EXISTS raw_values (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
                     " WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_,
                           "INSERT INTO raw_values (key, value) VALUES (?1, ?2)"
                           " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        sqlite3_prepare_v3(db_, "SELECT value FROM raw_values WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &select_, nullptr);
    }
    ~RawTable() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(select_);
        sqlite3_close(db_);
    }
    bool Set(const std::string& key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        return rc == SQLITE_DONE;
    }
    bool QuickCheck() { return sqlite3_exec(db_, "PRAGMA quick_check", nullptr, nullptr, nullptr) == SQLITE_OK; }
    int Get(const std::string& key, int defaultValue) {
        sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int value = sqlite3_step(select_) == SQLITE_ROW ? sqlite3_column_int(select_, 0) : defaultValue;
        sqlite3_reset(select_);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

void BM_StoreSetInt(benchmark::State& state) {
    TempFolder folder(state.range(0) != 0);
    Log log;
    log.ClearSinks();
    log.SetKeepLines(false);
    SqliteSavedStore store(folder.Path() / "save.db", log);
    const std::vector<std::string> keys = ProfileKeys();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.SetInt(keys[n % kProfileKeys], n));
        ++n;
    }
}

void BM_RawSetInt(benchmark::State& state) {
    TempFolder folder(state.range(0) != 0);
    RawTable raw(folder.Path() / "raw.db");
    const std::vector<std::string> keys = ProfileKeys();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.Set(keys[n % kProfileKeys], n));
        ++n;
    }
}

void BM_StoreGetInt(benchmark::State& state) {
    TempFolder folder(state.range(0) != 0);
    Log log;
    log.ClearSinks();
    log.SetKeepLines(false);
    SqliteSavedStore store(folder.Path() / "save.db", log);
    const std::vector<std::string> keys = ProfileKeys();
    for (int i = 0; i < kProfileKeys; ++i) store.SetInt(keys[i], i);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[n % kProfileKeys], -1));
        ++n;
    }
}

void BM_RawGetInt(benchmark::State& state) {
    TempFolder folder(state.range(0) != 0);
    RawTable raw(folder.Path() / "raw.db");
    const std::vector<std::string> keys = ProfileKeys();
    for (int i = 0; i < kProfileKeys; ++i) raw.Set(keys[i], i);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.Get(keys[n % kProfileKeys], -1));
        ++n;
    }
}

// The first read of each key after the game starts: a fresh connection (cold page cache) for both; the
// store checks each row's tag and unmasks it, as on every read.
void BM_StoreFirstReads(benchmark::State& state) {
    TempFolder folder(state.range(0) != 0);
    Log log;
    log.ClearSinks();
    log.SetKeepLines(false);
    const fs::path file = folder.Path() / "save.db";
    const std::vector<std::string> keys = ProfileKeys();
    {
        SqliteSavedStore writer(file, log);
        for (int i = 0; i < kProfileKeys; ++i) writer.SetInt(keys[i], i);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<SqliteSavedStore>(file, log);
        state.ResumeTiming();
        for (const std::string& key : keys) benchmark::DoNotOptimize(store->GetInt(key, -1));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kProfileKeys);
}

void BM_RawFirstReads(benchmark::State& state) {
    TempFolder folder(state.range(0) != 0);
    const fs::path file = folder.Path() / "raw.db";
    const std::vector<std::string> keys = ProfileKeys();
    {
        RawTable writer(file);
        for (int i = 0; i < kProfileKeys; ++i) writer.Set(keys[i], i);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawTable>(file);
        state.ResumeTiming();
        for (const std::string& key : keys) benchmark::DoNotOptimize(raw->Get(key, -1));
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kProfileKeys);
}

// Opening a played profile: the store checks its integrity, every row's tag, the manifest and the
// generation file; raw SQLite opens the same settings and runs the same integrity check.
void BM_StoreOpen(benchmark::State& state) {
    TempFolder folder(state.range(0) != 0);
    Log log;
    log.ClearSinks();
    log.SetKeepLines(false);
    const fs::path file = folder.Path() / "save.db";
    const std::vector<std::string> keys = ProfileKeys();
    {
        SqliteSavedStore writer(file, log);
        for (int i = 0; i < kProfileKeys; ++i) writer.SetInt(keys[i], i);
    }
    for (auto _ : state) {
        auto store = std::make_unique<SqliteSavedStore>(file, log);
        benchmark::DoNotOptimize(store->TamperEvents());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

void BM_RawOpen(benchmark::State& state) {
    TempFolder folder(state.range(0) != 0);
    const fs::path file = folder.Path() / "raw.db";
    const std::vector<std::string> keys = ProfileKeys();
    {
        RawTable writer(file);
        for (int i = 0; i < kProfileKeys; ++i) writer.Set(keys[i], i);
    }
    for (auto _ : state) {
        auto raw = std::make_unique<RawTable>(file);
        benchmark::DoNotOptimize(raw->QuickCheck());
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StoreSetInt)->Arg(0)->Arg(1);
BENCHMARK(BM_RawSetInt)->Arg(0)->Arg(1);
BENCHMARK(BM_StoreGetInt)->Arg(0)->Arg(1);
BENCHMARK(BM_RawGetInt)->Arg(0)->Arg(1);
BENCHMARK(BM_StoreFirstReads)->Arg(0)->Arg(1);
BENCHMARK(BM_RawFirstReads)->Arg(0)->Arg(1);
BENCHMARK(BM_StoreOpen)->Arg(0)->Arg(1);
BENCHMARK(BM_RawOpen)->Arg(0)->Arg(1);

}  // namespace
}  // namespace smk
