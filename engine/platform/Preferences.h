#pragma once
// The device key/value store: one SQLite table of typed values (int, float, string), each write
// its own commit, so a kill at any moment keeps every write that returned.
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Preferences {
public:
    static constexpr std::string_view FILE_NAME = "prefs.sqlite3";
    static constexpr std::string_view IN_MEMORY = ":memory:";

    Preferences() = default;
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // A file path or ":memory:". A damaged file is kept beside as <file>.damaged-<time> and a fresh
    // store takes its place; false when no file store could be had and the store runs in memory.
    bool Open(const std::string& path);
    // Opens <dir>/prefs.sqlite3, creating the directories.
    bool OpenInDir(const std::string& dir);
    void Close();
    bool IsOpen() const;
    // The file in use, ":memory:", or empty when closed.
    const std::string& Path() const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // A key that is absent or stored with another kind reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes are already committed; this checkpoints the journal so they also survive power loss.
    void Save();

    // The store the kit and the game use: an in-memory one until a store is set.
    static Preferences& Current();
    // nullptr goes back to the in-memory store, as does destroying the current store.
    static void SetCurrent(Preferences* store);

private:
    enum class OpenResult { Ok, Damaged, Unavailable };

    OpenResult OpenDatabase(const std::string& path, std::string& reason);
    bool PrepareStatements(std::string& reason);
    void CloseDatabase(bool keepJournal);
    void OpenInMemory();

    sqlite3_stmt* BindWrite(std::string_view key, const char* kind) const;
    void FinishWrite(sqlite3_stmt* statement, std::string_view key, std::string_view action) const;
    // Steps the read of key; true with the row ready when it is stored with the given kind.
    bool FindValue(std::string_view key, const char* kind) const;
    void LogValueError(std::string_view key, std::string_view what) const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _has = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::string _path;
};

} // namespace engine
