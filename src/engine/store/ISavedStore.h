#pragma once
// The saved state: the one persisted key-value store that outlives scenes and runs.
// Keys are case-sensitive strings; a value is a 32-bit int, a 32-bit float, a string or a bool, and a key
// always holds one type. A read of an absent key (or of a key stored with another type, or of a value that
// failed its integrity check) returns the read's default and writes nothing.
// Every call happens on the main thread; there is no locking.
#include <string>
#include <string_view>

namespace smk {

class ISavedStore {
public:
    virtual ~ISavedStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;

    // Reads without a default give 0, 0.0, the empty string or false.
    int GetInt(std::string_view key) const { return GetInt(key, 0); }
    float GetFloat(std::string_view key) const { return GetFloat(key, 0.0f); }
    std::string GetString(std::string_view key) const { return GetString(key, std::string_view{}); }
    bool GetBool(std::string_view key) const { return GetBool(key, false); }

    // A write replaces the whole value (and its type) and is committed at once. It returns false when the
    // value could not be made durable; the value is still held so the game keeps going, the failure is
    // logged, and the write is tried again with the next write.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool SetBool(std::string_view key, bool value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;

    // How many stored values were found edited outside the game (each counted once until rewritten).
    virtual int TamperEvents() const = 0;

    // What the player is to be told about the saved state, each item once: that progress is not being
    // saved (once per run of failed writes), and how many tamper events were found since the last call.
    struct Notices {
        bool notSaving = false;
        int tampered = 0;
        bool Any() const { return notSaving || tampered > 0; }
    };
    virtual Notices TakeNotices() { return {}; }
    // True when `key` reads as absent although the store has reason to think it held a value: its row
    // failed its check, or rows of the store were found removed, replaced or rolled back. A reader whose
    // default would pay out (the menu's level-up test) must not treat such a key as never written.
    virtual bool LostToTamper(std::string_view key) const {
        (void)key;
        return false;
    }
    // True while changes are held in memory because they could not be saved.
    virtual bool SavingHeld() const { return false; }
    // How many writes of this run could not be saved when they were made (it only grows), so a scene can
    // tell the player that its own progress, a bank for one, is not saved either.
    virtual int UnsavedWrites() const { return 0; }

protected:
    ISavedStore() = default;
    ISavedStore(const ISavedStore&) = default;
    ISavedStore& operator=(const ISavedStore&) = default;
};

}  // namespace smk
