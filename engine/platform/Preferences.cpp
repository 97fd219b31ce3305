/*
 * Stores typed settings in one SQLite table, prefs, with a row per key holding a kind and a value.
 * Opening checks an existing database before changing it, sets a damaged one aside and starts
 * afresh, and otherwise falls back to an in-memory store. Five statements are prepared once per
 * connection and reused, so a use that steps one has to end in a reset. Setters go through
 * BindWrite and then FinishWrite; getters go through FindValue, which leaves its row current while
 * they take the value from it.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <sqlite3.h>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// These texts are stored in the kind column and compared on reading, so changing one makes
// existing rows of that kind read as the default.
constexpr const char* KIND_INT = "int";
constexpr const char* KIND_FLOAT = "float";
constexpr const char* KIND_STRING = "string";
// SQLite turns a NaN REAL into NULL, so a NaN float is kept as this text under kind 'float'.
constexpr std::string_view NAN_TEXT = "nan";
// Long enough for another instance to finish a commit, short enough not to stall a frame for long.
constexpr int BUSY_TIMEOUT_MS = 100;

// Not owned. The destructor clears it when the store it points to dies, and Current then goes back
// to the fallback store.
Preferences* sCurrent = nullptr;

// Resets a cached statement when its use ends, so no read keeps a snapshot or a lock open.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementReset() {
        // Null while the store is closed, since the getters create this object before FindValue
        // checks the connection.
        if (!_statement) return;
        sqlite3_reset(_statement);
        // A reset alone keeps the bindings, and these point into the caller's text, which may be
        // gone by the next use.
        sqlite3_clear_bindings(_statement);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* _statement;
};

// SQLITE_STATIC makes no copy, so the text must stay alive until the statement has been stepped
// and its bindings cleared.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, which is SQLITE_CORRUPT.
bool IsDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The connection's message describes its most recent call, so this must run before anything else
// uses or closes the connection.
std::string ErrorText(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (code " + std::to_string(code) + ")";
}

// Runs a statement of constant text and collects the first column of every row.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    // Ends on SQLITE_DONE or on an error. Rows read before an error stay in `rows`, so callers
    // look at the returned code first.
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

struct Column {
    const char* name;
    const char* type;
    bool primaryKey;
    const char* declaration;
};

// CheckShape compares by position, so the order must match the CREATE TABLE statement in
// OpenDatabase. The value column has no declared type, which keeps SQLite from converting the
// integers, reals and texts put there.
constexpr Column PREFS_COLUMNS[] = {{"key", "TEXT", true, "key TEXT PRIMARY KEY NOT NULL"},
                                    {"kind", "TEXT", false, "kind TEXT NOT NULL"},
                                    {"value", "", false, "value NOT NULL"}};

// The check's report runs over many lines; one short line is enough to say what broke.
std::string OneLine(std::string text) {
    constexpr size_t LIMIT = 160;
    for (char& c : text)
        if (c == '\n') c = ' ';
    // A 200-character report becomes its first 160 characters plus "...".
    if (text.size() > LIMIT) text = text.substr(0, LIMIT) + "...";
    return text;
}

// Fills problem when prefs exists without exactly our columns; an absent table is created later.
int CheckShape(sqlite3* db, std::string& problem) {
    std::vector<std::string> kinds;
    int code = QueryColumn(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", kinds);
    if (code != SQLITE_OK || kinds.empty()) return code;
    if (kinds.size() != 1 || kinds[0] != "table") {
        problem = "'prefs' is not a table";
        return SQLITE_OK;
    }
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    size_t index = 0;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW && problem.empty()) {
        auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(statement, column);
            return std::string(value ? reinterpret_cast<const char*>(value) : "");
        };
        if (index >= std::size(PREFS_COLUMNS)) {
            problem = "unexpected column '" + text(1) + "'";
            break;
        }
        const Column& want = PREFS_COLUMNS[index++];
        // In table_info, column 1 is the name, 2 the declared type, 3 the not-null flag and 5 the
        // place in the primary key, counted from 1 and 0 for a column outside it. Types compare
        // without regard to case, so "text" passes for TEXT.
        bool same = text(1) == want.name && sqlite3_stricmp(text(2).c_str(), want.type) == 0 &&
                    sqlite3_column_int(statement, 3) == 1 &&
                    (sqlite3_column_int(statement, 5) == 1) == want.primaryKey;
        if (!same)
            problem = "column " + std::to_string(index) + " ('" + text(1) + "') is not " + want.declaration;
    }
    sqlite3_finalize(statement);
    // SQLITE_ROW means the loop stopped early at a problem, which is this function's answer and
    // not a failed query.
    if (code != SQLITE_DONE && code != SQLITE_ROW) return code;
    // Catches a table that ends too soon: with only key and kind, both match but index is 2, not
    // 3.
    if (problem.empty() && index != std::size(PREFS_COLUMNS)) problem = "missing columns";
    return SQLITE_OK;
}

// UTC with a resolution of one second, so two calls can give the same text; SetAside adds a number
// in that case.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

// Moves the store and its side files to <path>.damaged-<time>, keeping SQLite's naming so the copy
// opens with its journal. Side files go first: a journal left beside a fresh store would be replayed.
bool SetAside(const std::string& path, std::string& keptAs, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string base = path + ".damaged-" + TimeStamp();
    keptAs = base;
    // A second copy within the same second gets "-2", the next "-3". The "-wal" test also avoids a
    // name under which only a journal was kept.
    for (int n = 2; fs::exists(keptAs, ec) || fs::exists(keptAs + "-wal", ec); ++n)
        keptAs = base + "-" + std::to_string(n);
    for (const char* side : SIDE_FILES) {
        if (!fs::exists(path + side, ec)) continue;
        fs::rename(path + side, keptAs + side, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    fs::rename(path, keptAs, ec);
    // A main file that is already gone is no failure: nothing is left in the way of a fresh store.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        error = ec.message();
        return false;
    }
    return true;
}

Preferences& Fallback() {
    // Never destroyed, so code running in static destructors still finds a store.
    static Preferences* store = [] {
        auto* created = new Preferences();
        created->Open(std::string(Preferences::IN_MEMORY));
        return created;
    }();
    return *store;
}

} // namespace

Preferences::~Preferences() {
    Close();
    if (sCurrent == this) sCurrent = nullptr;
}

// True means values go to `path`, also when a damaged file there was replaced by a fresh one.
// False means the in-memory store was tried in its place, so callers can normally go on reading
// and writing.
bool Preferences::Open(const std::string& path) {
    Close();
    if (path.empty()) {
        Log::Error("[Prefs] no store path given; using an in-memory store, nothing is kept after this run");
        OpenInMemory();
        return false;
    }
    std::string reason;
    OpenResult result = OpenDatabase(path, reason);
    if (result == OpenResult::Ok) return true;
    if (result == OpenResult::Damaged) {
        std::string keptAs, error;
        if (!SetAside(path, keptAs, error)) {
            Log::Error("[Prefs] " + path + " is damaged (" + reason + ") and could not be set aside (" +
                       error + "); using an in-memory store, nothing is kept after this run");
            OpenInMemory();
            return false;
        }
        Log::Error("[Prefs] " + path + " is damaged (" + reason + "); kept it as " + keptAs +
                   " and started a fresh store");
        // Tried once more only. If this fails for whatever reason, even damage again, the
        // in-memory store takes over.
        result = OpenDatabase(path, reason);
        if (result == OpenResult::Ok) return true;
    }
    Log::Error("[Prefs] cannot open " + path + " (" + reason +
               "); using an in-memory store, nothing is kept after this run");
    OpenInMemory();
    return false;
}

bool Preferences::OpenInDir(const std::string& dir) {
    return Open((std::filesystem::path(dir) / FILE_NAME).string());
}

void Preferences::Close() { CloseDatabase(false); }

bool Preferences::IsOpen() const { return _db != nullptr; }

const std::string& Preferences::Path() const { return _path; }

// If even this fails the connection stays null: getters then return their defaults, and setters
// log that nothing was written.
void Preferences::OpenInMemory() {
    std::string reason;
    if (OpenDatabase(std::string(IN_MEMORY), reason) != OpenResult::Ok)
        Log::Error("[Prefs] cannot open an in-memory store (" + reason + "); values will not be kept");
}

// Needs the previous connection closed, as `_db` is overwritten. The order is to check, then
// switch the journal mode, create the table and prepare the statements. Failures after the open
// call close the connection again, so it stays open only when the result is Ok, and `_path` is set
// last.
Preferences::OpenResult Preferences::OpenDatabase(const std::string& path, std::string& reason) {
    bool inMemory = path == IN_MEMORY;
    if (!inMemory) {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        if (ec) {
            reason = "cannot create " + parent.string() + ": " + ec.message();
            return OpenResult::Unavailable;
        }
    }
    // SQLite can hand back a connection even when opening fails, so `fail` has to close it. A file
    // that is not a database is usually noticed only when the first query reads it.
    int code = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto damaged = [&](std::string what) {
        reason = std::move(what);
        // Closing normally would checkpoint the journal into the damaged file; keep both as found.
        CloseDatabase(true);
        return OpenResult::Damaged;
    };
    auto fail = [&](int failed) {
        if (IsDamageCode(failed)) return damaged(ErrorText(_db, failed));
        // Built before closing, because the message is read from the connection.
        reason = ErrorText(_db, failed);
        CloseDatabase(false);
        return OpenResult::Unavailable;
    };
    if (code != SQLITE_OK) return fail(code);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);

    // Checks read only, so a damaged file is set aside exactly as it was found. The full check, as
    // the quicker one does not compare the key index with the table: a store whose index lost a
    // key reads that key as absent and then takes a second row for it. The store is a few pages.
    std::vector<std::string> check;
    if ((code = QueryColumn(_db, "PRAGMA integrity_check", check)) != SQLITE_OK) return fail(code);
    // A sound database answers with the single row "ok"; otherwise the rows describe problems, and
    // the first one goes into the reason.
    if (check.size() != 1 || check[0] != "ok")
        return damaged("integrity check: " + (check.empty() ? std::string("no answer") : OneLine(check[0])));
    std::string problem;
    if ((code = CheckShape(_db, problem)) != SQLITE_OK) return fail(code);
    if (!problem.empty()) return damaged("wrong table shape: " + problem);

    // An in-memory database cannot use a write-ahead journal, so asking would only produce the
    // warning below.
    if (!inMemory) {
        std::vector<std::string> mode;
        if ((code = QueryColumn(_db, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(code);
        if (mode.empty() || sqlite3_stricmp(mode[0].c_str(), "wal") != 0)
            Log::Warning("[Prefs] " + path + " cannot use a write-ahead journal; using '" +
                         (mode.empty() ? std::string("?") : mode[0]) + "'");
    }
    // NORMAL: a WAL commit is in the OS once it returns, so a process kill loses nothing; Save() syncs.
    code = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(_db,
                            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT "
                            "NULL, value NOT NULL)",
                            nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(code);
    // Has to follow the table's creation, since SQLite resolves table and column names while
    // preparing.
    if (!PrepareStatements(reason)) {
        CloseDatabase(false);
        return OpenResult::Unavailable;
    }
    _path = path;
    return OpenResult::Ok;
}

bool Preferences::PrepareStatements(std::string& reason) {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    // The insert replaces kind and value together when the key exists. After SetInt("level", 3)
    // and SetString("level", "x") there is one row of kind string, and GetInt("level", 0) returns
    // 0.
    const Entry entries[] = {
        {&_set, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&_get, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&_has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&_deleteAll, "DELETE FROM prefs"},
    };
    for (const Entry& entry : entries) {
        int code =
            sqlite3_prepare_v3(_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
        // Statements prepared before the failing one are left for the caller's CloseDatabase to
        // finalize.
        if (code != SQLITE_OK) {
            reason = ErrorText(_db, code);
            return false;
        }
    }
    return true;
}

// Works in any state, also half opened or already closed, as SQLite ignores null statements and a
// null connection. Statements are finalized first because sqlite3_close_v2 keeps a connection
// alive while any remain.
void Preferences::CloseDatabase(bool keepJournal) {
    for (sqlite3_stmt** statement : {&_set, &_get, &_has, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db && keepJournal) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(_db);
    _db = nullptr;
    _path.clear();
}

// Binds key and kind to the shared insert statement and leaves the value, parameter 3, to the
// setter. Null means the failure is already logged and the setter should just return. The key is
// not copied, so FinishWrite must run while it is still valid.
sqlite3_stmt* Preferences::BindWrite(std::string_view key, const char* kind) const {
    if (!_db) {
        Log::Error("[Prefs] store is closed; '" + std::string(key) + "' was not written");
        return nullptr;
    }
    int code = BindText(_set, 1, key);
    if (code == SQLITE_OK) code = sqlite3_bind_text(_set, 2, kind, -1, SQLITE_STATIC);
    if (code != SQLITE_OK) {
        Log::Error("[Prefs] could not write '" + std::string(key) + "': " + ErrorText(_db, code));
        sqlite3_clear_bindings(_set);
        return nullptr;
    }
    return _set;
}

// Steps the statement once, which completes a write as it returns no rows. The reset runs on
// leaving, after the error text has been read. A failure is only logged, so callers are not told
// of it.
void Preferences::FinishWrite(sqlite3_stmt* statement, std::string_view key, std::string_view action) const {
    StatementReset reset(statement);
    int code = sqlite3_step(statement);
    if (code != SQLITE_DONE)
        Log::Error("[Prefs] could not " + std::string(action) + " '" + std::string(key) +
                   "': " + ErrorText(_db, code));
}

void Preferences::SetInt(std::string_view key, int value) {
    sqlite3_stmt* statement = BindWrite(key, KIND_INT);
    if (!statement) return;
    sqlite3_bind_int64(statement, 3, value);
    FinishWrite(statement, key, "write");
}

// A float widens to SQLite's 8-byte real without loss, so GetFloat narrows it back to the same
// value: 0.1f returns as exactly 0.1f.
void Preferences::SetFloat(std::string_view key, float value) {
    sqlite3_stmt* statement = BindWrite(key, KIND_FLOAT);
    if (!statement) return;
    if (std::isnan(value))
        BindText(statement, 3, NAN_TEXT);
    else
        sqlite3_bind_double(statement, 3, value);
    FinishWrite(statement, key, "write");
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* statement = BindWrite(key, KIND_STRING);
    if (!statement) return;
    int code = BindText(statement, 3, value);
    // Binding fails when the text is longer than SQLite's length limit. The statement already
    // holds key and kind, so it is cleared here, as FinishWrite will not run.
    if (code != SQLITE_OK) {
        StatementReset reset(statement);
        Log::Error("[Prefs] could not write '" + std::string(key) + "': " + ErrorText(_db, code));
        return;
    }
    FinishWrite(statement, key, "write");
}

// On true, `_get` stays on the found row so that the getter can read column 1; the getter must
// hold a StatementReset for it. A row of another kind returns false without a log line, just like
// a missing key.
bool Preferences::FindValue(std::string_view key, const char* kind) const {
    if (!_db) return false;
    if (BindText(_get, 1, key) != SQLITE_OK) return false;
    int code = sqlite3_step(_get);
    if (code == SQLITE_ROW) {
        auto stored = reinterpret_cast<const char*>(sqlite3_column_text(_get, 0));
        return stored && std::string_view(stored) == kind;
    }
    if (code != SQLITE_DONE)
        Log::Error("[Prefs] could not read '" + std::string(key) + "': " + ErrorText(_db, code));
    return false;
}

void Preferences::LogValueError(std::string_view key, std::string_view what) const {
    Log::Warning("[Prefs] '" + std::string(key) + "' holds " + std::string(what) + "; using the default");
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    // Created before the lookup so that every return below resets the statement, whether a row was
    // found or not.
    StatementReset reset(_get);
    if (!FindValue(key, KIND_INT)) return defaultValue;
    if (sqlite3_column_type(_get, 1) != SQLITE_INTEGER) {
        LogValueError(key, "a value that is not an integer");
        return defaultValue;
    }
    sqlite3_int64 value = sqlite3_column_int64(_get, 1);
    // SQLite integers have 64 bits: 2147483648, one above the largest 32-bit int, gives the
    // default instead of wrapping to a negative number.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        LogValueError(key, "an integer out of range");
        return defaultValue;
    }
    return static_cast<int>(value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    StatementReset reset(_get);
    if (!FindValue(key, KIND_FLOAT)) return defaultValue;
    int type = sqlite3_column_type(_get, 1);
    if (type == SQLITE_TEXT) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 1));
        // Any other text falls through to the type check below and is reported as not a number.
        if (text && std::string_view(text) == NAN_TEXT) return std::numeric_limits<float>::quiet_NaN();
    }
    if (type != SQLITE_FLOAT) {
        LogValueError(key, "a value that is not a number");
        return defaultValue;
    }
    double value = sqlite3_column_double(_get, 1);
    // Narrowing a finite double beyond the float range is undefined, and we never write one.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        LogValueError(key, "a number out of range");
        return defaultValue;
    }
    return static_cast<float>(value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    StatementReset reset(_get);
    if (!FindValue(key, KIND_STRING)) return std::string(defaultValue);
    if (sqlite3_column_type(_get, 1) != SQLITE_TEXT) {
        LogValueError(key, "a value that is not text");
        return std::string(defaultValue);
    }
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 1));
    // Taking the length from SQLite keeps zero bytes inside the text: "a", a zero byte and "b"
    // come back as 3 bytes. The copy is made before the reset, which ends the life of SQLite's
    // pointer.
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(_get, 1)));
}

// Ignores the kind, so it can be true for a key whose GetInt returns the default because a string
// is stored. A failed read is logged and counts as absent.
bool Preferences::HasKey(std::string_view key) const {
    if (!_db) return false;
    StatementReset reset(_has);
    if (BindText(_has, 1, key) != SQLITE_OK) return false;
    int code = sqlite3_step(_has);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        Log::Error("[Prefs] could not read '" + std::string(key) + "': " + ErrorText(_db, code));
    return code == SQLITE_ROW;
}

void Preferences::DeleteKey(std::string_view key) {
    if (!_db) return;
    if (BindText(_delete, 1, key) != SQLITE_OK) {
        sqlite3_clear_bindings(_delete);
        return;
    }
    // Deleting a key that is not there also ends in SQLITE_DONE, so it logs nothing.
    FinishWrite(_delete, key, "delete");
}

void Preferences::DeleteAll() {
    if (!_db) return;
    // There is nothing to bind here, but the statement still needs its reset before it can run
    // again.
    StatementReset reset(_deleteAll);
    int code = sqlite3_step(_deleteAll);
    if (code != SQLITE_DONE) Log::Error("[Prefs] could not delete all keys: " + ErrorText(_db, code));
}

void Preferences::Save() {
    // An in-memory store has no file to bring up to date.
    if (!_db || _path == IN_MEMORY) return;
    // Each write was committed when its setter stepped it; this copies the journal into the main
    // file and syncs it. A passive checkpoint does not wait for other connections, so with a
    // reader active some pages may stay in the journal until a later one.
    int code = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (code != SQLITE_OK) Log::Error("[Prefs] could not save " + _path + ": " + ErrorText(_db, code));
}

// The fallback store is created only when this is first called with no store set, and it is kept
// for later calls.
Preferences& Preferences::Current() { return sCurrent ? *sCurrent : Fallback(); }

void Preferences::SetCurrent(Preferences* store) { sCurrent = store; }

} // namespace engine
