#pragma once
// A saved state without a file, for unit tests of components that use the store. Same rules as the real
// store: typed values, a read of another type gives the read's default, writes replace the whole value.
// The store's own behaviour (durability, integrity tags) is tested on SqliteSavedStore, never on this.
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/ISavedStore.h"

namespace smk {

class MemorySavedStore final : public ISavedStore {
public:
    MemorySavedStore() = default;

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
    int TamperEvents() const override { return 0; }

    // For tests: how many keys are stored, and how many writes were made.
    std::size_t KeyCount() const { return values_.size(); }
    int WriteCount() const { return writes_; }

private:
    using Value = std::variant<int, float, std::string, bool>;
    template <typename T>
    const T* Find(std::string_view key) const;
    bool Put(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> values_;
    int writes_ = 0;
};

}  // namespace smk
