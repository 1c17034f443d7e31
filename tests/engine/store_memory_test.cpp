// What a memory scanner finds: the coin balance searched for as a plain 32-bit number in every writable
// mapping of the process (the heap, SQLite's page cache, the store's own caches and held writes) after
// the game wrote it, read it back and held it. The test never keeps the number in memory itself: it holds
// it masked and compares masked, so every hit is a copy the store or SQLite left behind.
// (The running thread's own stack is left out: the words below its top are overwritten by every call.)
#include <gtest/gtest.h>
#include <sodium.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

namespace fs = std::filesystem;

struct Region {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

std::vector<Region> WritableRegions() {
    std::vector<Region> regions;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::string range, perms, offset, device, inode, name;
        in >> range >> perms >> offset >> device >> inode >> name;
        if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w') continue;
        if (name == "[stack]" || name == "[vvar]" || name == "[vsyscall]") continue;
        const auto dash = range.find('-');
        regions.push_back({std::stoull(range.substr(0, dash), nullptr, 16),
                           std::stoull(range.substr(dash + 1), nullptr, 16)});
    }
    return regions;
}

// Counts the places whose four bytes, XOR-ed with `mask`, give `masked`: the plain value, found without
// the scanner ever storing it. Memory is read through /proc/self/mem, as a scanner in another process
// would, so pages that cannot be read are skipped instead of faulting; reservations larger than any heap
// (a sanitizer's shadow memory) are left out.
int CountCleartext(std::uint32_t masked, std::uint32_t mask) {
    constexpr std::uintptr_t kLargestRegion = std::uintptr_t{1} << 32;
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    const int fd = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    std::vector<unsigned char> buffer(kChunk + sizeof(std::uint32_t));
    int found = 0;
    for (const Region& region : WritableRegions()) {
        if (region.end - region.begin > kLargestRegion) continue;
        for (std::uintptr_t at = region.begin; at < region.end; at += kChunk) {
            const std::size_t want = std::min<std::uintptr_t>(kChunk + sizeof(std::uint32_t) - 1, region.end - at);
            const ssize_t got = ::pread(fd, buffer.data(), want, static_cast<off_t>(at));
            if (got < static_cast<ssize_t>(sizeof(std::uint32_t))) continue;
            for (std::size_t i = 0; i + sizeof(std::uint32_t) <= static_cast<std::size_t>(got) && i < kChunk; ++i) {
                std::uint32_t word;
                std::memcpy(&word, buffer.data() + i, sizeof(word));
                found += (word ^ mask) == masked ? 1 : 0;
            }
        }
    }
    ::close(fd);
    sodium_memzero(buffer.data(), buffer.size());
    return found;
}

[[gnu::noinline]] int Unmasked(std::uint32_t masked, std::uint32_t mask) { return static_cast<int>(masked ^ mask); }

class StoreMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.ClearSinks();
        ASSERT_GE(sodium_init(), 0);
        std::string pattern = (fs::temp_directory_path() / "smk-memory-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ / "save.db";
        // A balance with four distinct non-zero bytes, different every run.
        std::uint32_t value = 0;
        do {
            value = randombytes_random();
        } while ((value & 0xFF) == 0 || ((value >> 8) & 0xFF) == 0 || ((value >> 16) & 0xFF) == 0 || (value >> 24) == 0);
        mask_ = randombytes_random();
        masked_ = value ^ mask_;
        value = 0;
    }
    void TearDown() override { fs::remove_all(folder_); }

    Log log_;
    fs::path folder_;
    fs::path path_;
    std::uint32_t mask_ = 0;
    std::uint32_t masked_ = 0;
};

// The scanner itself finds a plain copy, so a clean result means something.
TEST_F(StoreMemoryTest, ScannerFindsAPlainCopy) {
    auto* copy = new std::uint32_t(masked_ ^ mask_);
    EXPECT_GE(CountCleartext(masked_, mask_), 1);
    sodium_memzero(copy, sizeof(*copy));
    delete copy;
}

TEST_F(StoreMemoryTest, NoCopyOfTheBalanceAfterWritesAndReads) {
    {
        SqliteSavedStore store(path_, log_);
        ASSERT_TRUE(store.SetInt("Coins", Unmasked(masked_, mask_)));
        ASSERT_TRUE(store.SetInt("MisteryBox", 3));
    }
    SqliteSavedStore store(path_, log_);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(static_cast<std::uint32_t>(store.GetInt("Coins", 0)) ^ mask_, masked_);
        EXPECT_TRUE(store.HasKey("Coins"));
    }
    ASSERT_TRUE(store.SetInt("Coins", Unmasked(masked_, mask_)));
    EXPECT_EQ(CountCleartext(masked_, mask_), 0) << "the balance lies in memory in the clear";
}

TEST_F(StoreMemoryTest, NoCopyOfAHeldBalance) {
    SqliteSavedStore store("/proc/smokeline-no-such-folder/save.db", log_);
    EXPECT_FALSE(store.SetInt("Coins", Unmasked(masked_, mask_)));
    EXPECT_EQ(static_cast<std::uint32_t>(store.GetInt("Coins", 0)) ^ mask_, masked_);
    EXPECT_EQ(CountCleartext(masked_, mask_), 0) << "the held balance lies in memory in the clear";
}

}  // namespace
}  // namespace smk
