/*
 * Backs the saved-state interface with an in-memory map of typed values. Typed reads go through
 * Find, which yields null for an absent key or a value of another type, and the read then returns
 * its default. Typed writes end in Put, which counts them and reports success.
 */
#include "engine/store/MemorySavedStore.h"

#include <utility>

namespace smk {

template <typename T>
const T* MemorySavedStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    // The pointer reaches into the map, so it holds only until that key is rewritten or deleted;
    // the getters copy the value at once.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

bool MemorySavedStore::Put(std::string_view key, Value value) {
    ++writes_;
    // Replaces the type along with the value: after SetInt 5 and SetFloat 1.5 on one key, GetInt
    // gives its default.
    values_.insert_or_assign(std::string(key), std::move(value));
    return true;
}

int MemorySavedStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = Find<int>(key);
    return v != nullptr ? *v : defaultValue;
}

float MemorySavedStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(key);
    return v != nullptr ? *v : defaultValue;
}

std::string MemorySavedStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(key);
    return v != nullptr ? *v : std::string(defaultValue);
}

bool MemorySavedStore::GetBool(std::string_view key, bool defaultValue) const {
    const bool* v = Find<bool>(key);
    return v != nullptr ? *v : defaultValue;
}

bool MemorySavedStore::SetInt(std::string_view key, int value) { return Put(key, value); }
bool MemorySavedStore::SetFloat(std::string_view key, float value) { return Put(key, value); }
bool MemorySavedStore::SetString(std::string_view key, std::string_view value) {
    return Put(key, std::string(value));
}
bool MemorySavedStore::SetBool(std::string_view key, bool value) { return Put(key, value); }

bool MemorySavedStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Deleting an absent key succeeds too, and deletions leave the write count alone.
bool MemorySavedStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return true;
}

bool MemorySavedStore::DeleteAll() {
    values_.clear();
    return true;
}

}  // namespace smk
