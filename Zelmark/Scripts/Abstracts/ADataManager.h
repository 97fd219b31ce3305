/*
 * Turns typed values into stored text and back. Writers encode through HvJson and store only when
 * the whole value has a JSON form, so a failed write leaves the earlier entry in place. Readers
 * fetch the text, parse it and decode it, and on failure start over from the default. Objects and
 * arrays share Decode and Encode; dictionaries have their own path through ReadPairs, because
 * their keys may be of types that JSON cannot use as member names.
 */
#pragma once
// The device key/value store as the kit and the game use it: every key is stored as
// prefix + key + version, booleans as 1 or 0, objects, arrays and dictionaries as JSON text.
#include "Zelmark/Scripts/Utils/HvJson.h"

#include "engine/core/Log.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Holvane {

class ADataManager {
public:
    static std::string GetKey(std::string_view key);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Only with forceDeletion: erases the whole store, other owners' entries included.
    static void DeleteAll(bool forceDeletion = false);
    // Asks the store to save now; the setters here do not call it themselves.
    static void ForceSave();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // True only when the stored integer is 1.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    // The stored text, or defaultValue when absent, decoded as T. Text that does not decode
    // (a damaged store) reads as defaultValue decoded, and the stored text is left alone.
    template <class T> static T GetObject(std::string_view key, std::string_view defaultValue = "{}");
    template <class T> static void SetObject(std::string_view key, const T& value);
    template <class T>
    static std::vector<T> GetArray(std::string_view key, std::string_view defaultValue = "[]");
    template <class T> static void SetArray(std::string_view key, const std::vector<T>& array);
    // Stored as an array of {"key": ..., "value": ...} records, in the dictionary's order.
    template <class K, class V>
    static std::map<K, V> GetDictionary(std::string_view key, std::string_view defaultValue = "[]");
    template <class K, class V>
    static void SetDictionary(std::string_view key, const std::map<K, V>& dictionary);

private:
    // Part of every stored key: raising it makes entries written under the old number invisible to
    // these methods, without deleting them.
    static constexpr int _version = 1;
    static constexpr std::string_view _prefix = "";

    // T must be default-constructible, as decoding fills an existing object. The default is JSON
    // text, parsed like stored text.
    template <class T> static T Decode(std::string_view key, std::string_view defaultValue);
    template <class T> static void Encode(std::string_view key, const T& value);
    // Replaces out only when every record decodes; on false it is untouched.
    template <class K, class V> static bool ReadPairs(const engine::Json& json, std::map<K, V>& out);
    static std::optional<engine::Json> ParseStored(std::string_view key, const std::string& text);
};

template <class T> T ADataManager::GetObject(std::string_view key, std::string_view defaultValue) {
    return Decode<T>(key, defaultValue);
}

template <class T> void ADataManager::SetObject(std::string_view key, const T& value) { Encode(key, value); }

template <class T>
std::vector<T> ADataManager::GetArray(std::string_view key, std::string_view defaultValue) {
    return Decode<std::vector<T>>(key, defaultValue);
}

template <class T> void ADataManager::SetArray(std::string_view key, const std::vector<T>& array) {
    Encode(key, array);
}

template <class K, class V>
std::map<K, V> ADataManager::GetDictionary(std::string_view key, std::string_view defaultValue) {
    std::map<K, V> out;
    // An absent key yields defaultValue here, so a valid default takes the normal path and logs
    // nothing.
    auto json = ParseStored(key, GetString(key, defaultValue));
    if (json && ReadPairs(*json, out)) return out;
    // Text that failed to parse was already logged by ParseStored; this reports the other case,
    // valid JSON of the wrong shape.
    if (json)
        engine::Log::Error("[ADataManager] " + GetKey(key) +
                           " does not hold a dictionary; using the default");
    out.clear();
    // A default that does not parse or is not a list of pairs leaves the dictionary empty.
    if (auto fallback = engine::Parse(defaultValue)) ReadPairs(*fallback, out);
    return out;
}

template <class K, class V>
void ADataManager::SetDictionary(std::string_view key, const std::map<K, V>& dictionary) {
    // Created as an array explicitly, so an empty dictionary is still stored as the array that
    // ReadPairs demands.
    engine::Json pairs = engine::Json::array();
    for (const auto& [k, v] : dictionary) {
        auto jk = Zelmark::HvJson::Write(k);
        auto jv = Zelmark::HvJson::Write(v);
        if (!jk || !jv) {
            engine::Log::Error("[ADataManager] " + GetKey(key) +
                               ": an entry has no JSON form; nothing stored");
            // One entry without a JSON form abandons the whole write, since the text is stored
            // only after the loop.
            return;
        }
        pairs.push_back(engine::Json{{"key", std::move(*jk)}, {"value", std::move(*jv)}});
    }
    SetString(key, engine::Dump(pairs));
}

template <class K, class V> bool ADataManager::ReadPairs(const engine::Json& json, std::map<K, V>& out) {
    if (!json.is_array()) return false;
    // Collected apart from out, so a bad record halfway through cannot leave the caller with part
    // of the data.
    std::map<K, V> items;
    for (const auto& pair : json) {
        K k{};
        V v{};
        if (!pair.is_object() || !pair.contains("key") || !pair.contains("value")) return false;
        if (!Zelmark::HvJson::Read(pair["key"], k) || !Zelmark::HvJson::Read(pair["value"], v)) return false;
        // With a repeated key the last record wins: records 1 to 5 and then 1 to 7 give a single
        // entry, 1 to 7.
        items[std::move(k)] = std::move(v);
    }
    out = std::move(items);
    return true;
}

template <class T> T ADataManager::Decode(std::string_view key, std::string_view defaultValue) {
    T out{};
    auto json = ParseStored(key, GetString(key, defaultValue));
    if (json && Zelmark::HvJson::Read(*json, out)) return out;
    if (json)
        engine::Log::Error("[ADataManager] " + GetKey(key) +
                           " does not hold the value's kind; using the default");
    // A failed read may have filled some of the value already, so the default starts from a fresh
    // one.
    out = T{};
    // The result of this read is not checked; if the default does not parse, the caller gets a
    // plain T{}.
    if (auto fallback = engine::Parse(defaultValue)) Zelmark::HvJson::Read(*fallback, out);
    return out;
}

// Serves single values and whole vectors alike, so one element without a JSON form can keep an
// entire array from being stored.
template <class T> void ADataManager::Encode(std::string_view key, const T& value) {
    auto json = Zelmark::HvJson::Write(value);
    if (!json) {
        engine::Log::Error("[ADataManager] " + GetKey(key) + ": the value has no JSON form; nothing stored");
        return;
    }
    SetString(key, engine::Dump(*json));
}

} // namespace Holvane
