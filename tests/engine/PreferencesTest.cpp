/*
 * Tests a key-value preference store backed by SQLite, from plain round trips to damaged files and
 * a writer killed in mid-write. Tests work through the store's own interface and then look at the
 * same file from outside, with raw SQL and raw bytes, so a wrong answer cannot hide behind the
 * store's own reading. File-based tests get their own temporary directory; others use a memory
 * database. The crash test carries counters from one round to the next, so its rounds depend on
 * their order. The last test covers the choice of the data directory from environment variables.
 */
#include "engine/platform/Preferences.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed with everything in it.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the chosen name over the X characters in this buffer, so the pattern must
        // be a writable string. It is copied to _path only on success; after a failure _path stays
        // empty and the destructor removes nothing.
        std::string pattern = (fs::temp_directory_path() / "holvane-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempDir() {
        // The error_code overload reports a failed removal in ec, which is ignored, instead of
        // throwing a filesystem error out of the destructor.
        std::error_code ec;
        if (!_path.empty()) fs::remove_all(_path, ec);
    }
    const std::string& Path() const { return _path; }
    // The same path that OpenInDir(Path()) opens, so tests can reach the store's file behind its
    // back.
    std::string File() const { return _path + "/" + std::string(Preferences::FILE_NAME); }

private:
    std::string _path;
};

std::string ReadBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty string. The damage test relies on this when a
    // store has no "-wal" file beside it.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff at = 0) {
    // Opening with both in and out keeps the existing content, so bytes can be patched in place at
    // an offset. That mode fails when the file does not exist, and the second open then creates
    // it.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(path, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file directly, as a second program would; the first column of the first row.
std::string RawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Doubles as the marker for "nothing read yet". Failures come back as text starting with
    // "<error>", so a comparison with an expected value fails and shows SQLite's message.
    std::string answer = "<no row>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            answer = std::string("<error> ") + sqlite3_errmsg(db);
        } else {
            // Steps to the end even after the first row is taken, so an error that appears later
            // still replaces the answer. A NULL in the first column leaves "<no row>" in place.
            for (int code; (code = sqlite3_step(statement)) != SQLITE_DONE;) {
                if (code != SQLITE_ROW) {
                    answer = std::string("<error> ") + sqlite3_errmsg(db);
                    break;
                }
                if (answer == "<no row>" && sqlite3_column_text(statement, 0))
                    answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
        }
        // Finalizing a null statement is a no-op in SQLite, so this also covers a failed prepare.
        // The handle below is closed after a failed open too, because SQLite may hand one out even
        // then.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

// Lists the stores that were set aside. The "-wal" and "-shm" companions are left out so that one
// damaged store counts once.
std::vector<std::string> DamagedCopies(const std::string& dir) {
    std::vector<std::string> found;
    for (auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite3.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path().string());
    }
    return found;
}

// A tagged value for the test tables: kind says which one of the three fields counts. It stays an
// aggregate so that a row can be written as {Value::Float, 0, 0.1f}, with a filler for the unused
// int.
struct Value {
    enum Kind { Int, Float, String } kind;
    int i = 0;
    float f = 0;
    std::string s;
};

void Write(Preferences& store, const std::string& key, const Value& value) {
    switch (value.kind) {
    case Value::Int:
        store.SetInt(key, value.i);
        break;
    case Value::Float:
        store.SetFloat(key, value.f);
        break;
    case Value::String:
        store.SetString(key, value.s);
        break;
    }
}

// The defaults passed here, -7 and "<default>", do not occur in the test table, so a missing key
// or a value of another kind fails instead of passing by chance.
void ExpectStored(const Preferences& store, const std::string& key, const Value& value) {
    SCOPED_TRACE("key '" + key + "'");
    switch (value.kind) {
    case Value::Int:
        EXPECT_EQ(store.GetInt(key, -7), value.i);
        break;
    case Value::Float: {
        float read = store.GetFloat(key, -7);
        // NaN compares unequal even to itself, so it gets its own check. Other floats are compared
        // by their bits, because -0.0f == 0.0f would hide a lost sign.
        if (std::isnan(value.f))
            EXPECT_TRUE(std::isnan(read));
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(value.f)) << read;
        break;
    }
    case Value::String:
        EXPECT_EQ(store.GetString(key, "<default>"), value.s);
        break;
    }
}

} // namespace

TEST(Preferences, EveryKindRoundTripsExactlyAndSurvivesReopening) {
    using F = std::numeric_limits<float>;
    // Strings with an inner zero byte are built with an explicit length, since a plain literal
    // would end at that byte. The empty string appears both as a value and as a key.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"zero", {Value::Int, 0}},
        {"negative", {Value::Int, -42}},
        {"int min", {Value::Int, std::numeric_limits<int>::min()}},
        {"int max", {Value::Int, std::numeric_limits<int>::max()}},
        {"float one", {Value::Float, 0, 1.0f}},
        {"float fraction", {Value::Float, 0, 0.1f}},
        {"negative zero", {Value::Float, 0, -0.0f}},
        {"float max", {Value::Float, 0, F::max()}},
        {"float lowest", {Value::Float, 0, F::lowest()}},
        {"denormal", {Value::Float, 0, F::denorm_min()}},
        {"infinity", {Value::Float, 0, F::infinity()}},
        {"minus infinity", {Value::Float, 0, -F::infinity()}},
        {"nan", {Value::Float, 0, F::quiet_NaN()}},
        {"empty text", {Value::String, 0, 0, ""}},
        {"quotes", {Value::String, 0, 0, "it's \"quoted\"'); DROP TABLE prefs; --"}},
        {"unicode", {Value::String, 0, 0, "Größe 日本語 🎮"}},
        {"inner nul", {Value::String, 0, 0, std::string("a\0b", 3)}},
        {"json", {Value::String, 0, 0, R"({"a":[1,2],"b":null})"}},
        {"", {Value::String, 0, 0, "the empty key"}},
        {"clé 'quoted' 🔑", {Value::Int, 7}},
        {std::string("nul\0key", 7), {Value::Int, 8}},
    };
    TempDir dir;
    {
        Preferences store;
        ASSERT_TRUE(store.OpenInDir(dir.Path()));
        // Everything is written before anything is read, so two keys that the store mixed up would
        // show as an overwritten value.
        for (auto& [key, value] : cases)
            Write(store, key, value);
        for (auto& [key, value] : cases)
            ExpectStored(store, key, value);
    }
    // The first store has left its scope, so these values come from the file. It was opened by
    // directory and this one by file path, and both must reach the same database.
    Preferences reopened;
    ASSERT_TRUE(reopened.Open(dir.File()));
    for (auto& [key, value] : cases)
        ExpectStored(reopened, key, value);
    // Would be found if "nul\0key" had been cut at its zero byte when it was stored.
    EXPECT_FALSE(reopened.HasKey("nul"));
    // One row for each case shows that no two keys fell together and that the quoted text was
    // stored as data, with the table still there.
    EXPECT_EQ(RawQuery(dir.File(), "SELECT count(*) FROM prefs"), std::to_string(cases.size()));
    // The float sits in the file as a number, not as text.
    EXPECT_EQ(RawQuery(dir.File(), "SELECT typeof(value) FROM prefs WHERE key = 'float fraction'"), "real");
}

TEST(Preferences, ReadOfAnotherKindGivesTheDefaultAndRewritingChangesKind) {
    Preferences store;
    ASSERT_TRUE(store.Open(":memory:"));
    store.SetInt("n", 5);
    // A getter answers only for the kind that was stored: the int 5 is not converted to 5.0f or
    // "5", and further down the text "5" is not parsed as a number.
    EXPECT_EQ(store.GetFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("n", "d"), "d");
    store.SetString("n", "5");
    EXPECT_EQ(store.GetInt("n", -1), -1);
    EXPECT_EQ(store.GetString("n"), "5");
    // A key holds one value of one kind, so this replaces the string instead of adding a float
    // beside it.
    store.SetFloat("n", 2.5f);
    EXPECT_EQ(store.GetInt("n", -1), -1);
    EXPECT_EQ(store.GetFloat("n"), 2.5f);
    EXPECT_EQ(store.GetInt("absent", 9), 9);
}

TEST(Preferences, HasDeleteAndDeleteAll) {
    TempDir dir;
    Preferences store;
    ASSERT_TRUE(store.OpenInDir(dir.Path()));
    store.SetInt("a", 1);
    store.SetFloat("b", 2);
    // An empty string still counts as stored, which HasKey confirms below.
    store.SetString("c", "");
    EXPECT_TRUE(store.HasKey("a") && store.HasKey("b") && store.HasKey("c"));
    EXPECT_FALSE(store.HasKey("A"));

    store.DeleteKey("a");
    // Deleting an absent key is allowed and leaves the other keys alone.
    store.DeleteKey("never stored");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 3), 3);
    EXPECT_TRUE(store.HasKey("b"));

    store.DeleteAll();
    store.Save();
    EXPECT_FALSE(store.HasKey("b") || store.HasKey("c"));
    store.SetInt("a", 4);
    // Reopening the same object makes the next checks read what reached the file: the write made
    // after DeleteAll is kept, and the deleted keys do not return.
    store.Close();
    ASSERT_TRUE(store.OpenInDir(dir.Path()));
    EXPECT_EQ(store.GetInt("a"), 4);
    EXPECT_FALSE(store.HasKey("b"));
}

TEST(Preferences, CurrentIsAWorkingMemoryStoreUntilOneIsSet) {
    // Relies on no store being set as current when this test starts.
    Preferences& fallback = Preferences::Current();
    EXPECT_TRUE(fallback.IsOpen());
    fallback.SetInt("current.fallback", 3);
    EXPECT_EQ(fallback.GetInt("current.fallback"), 3);
    {
        Preferences mine;
        mine.Open(":memory:");
        Preferences::SetCurrent(&mine);
        EXPECT_EQ(&Preferences::Current(), &mine);
        // Two memory databases are separate, so the fallback's key must not be visible through the
        // store set here.
        EXPECT_FALSE(Preferences::Current().HasKey("current.fallback"));
    }
    // Nothing unset the current store by hand: the end of its scope alone brings the fallback
    // back, so Current() does not refer to a destroyed object.
    EXPECT_EQ(&Preferences::Current(), &fallback);
    // The fallback outlives this test, so its key is removed to keep it from showing up in later
    // ones.
    fallback.DeleteKey("current.fallback");
}

TEST(Preferences, FailedWriteIsLoggedAndTheStoreStaysUsable) {
    TempDir dir;
    Preferences store;
    ASSERT_TRUE(store.OpenInDir(dir.Path()));
    store.SetInt("score", 1);

    // Another connection holding the write lock makes our commit fail after its busy wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture capture;
        store.SetInt("score", 2);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "[Prefs] could not write 'score'"));
    }
    // Read while the other connection still holds its lock: reads go on working, and they show the
    // committed 1, not the 2 that failed to be written.
    EXPECT_EQ(store.GetInt("score"), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.SetInt("score", 3);
    EXPECT_EQ(store.GetInt("score"), 3);
}

// One way to damage a store: make leaves a bad file in the directory. GoogleTest finds PrintTo by
// its name and uses it to show the case in messages.
struct Damage {
    const char* name;
    void (*make)(const TempDir& dir);
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

class DamagedStore : public testing::TestWithParam<Damage> {};

// Writes about 40,000 bytes of values, enough to reach past the fourth 4096-byte page that two of
// the damage cases overwrite. The store is gone on return, before the caller patches the file.
void FillStore(const TempDir& dir) {
    Preferences store;
    store.OpenInDir(dir.Path());
    for (int i = 0; i < 400; ++i)
        store.SetString("old" + std::to_string(i), std::string(100, 'v'));
}

TEST_P(DamagedStore, IsKeptBesideAndReplacedByAFreshStore) {
    TempDir dir;
    GetParam().make(dir);
    // Taken before the store opens, because opening moves the damaged file away and puts a new one
    // at this path.
    const std::string original = ReadBytes(dir.File());
    const std::string originalWal = ReadBytes(dir.File() + "-wal");
    ASSERT_FALSE(original.empty());

    {
        LogCapture capture;
        Preferences store;
        EXPECT_TRUE(store.OpenInDir(dir.Path()));
        EXPECT_EQ(store.Path(), dir.File());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "[Prefs] " + dir.File() + " is damaged"));
        // The WrongTableShape case stores a row under exactly this key, so a store that kept the
        // old table would be noticed.
        EXPECT_FALSE(store.HasKey("old"));
        store.SetString("new", "works");
    }

    std::vector<std::string> kept = DamagedCopies(dir.Path());
    ASSERT_EQ(kept.size(), 1u);
    // The damaged store must be kept byte for byte, with its log beside it under the matching
    // name. Without a log both sides read as empty and agree.
    EXPECT_EQ(ReadBytes(kept[0]), original);
    EXPECT_EQ(ReadBytes(kept[0] + "-wal"), originalWal);

    // A second opening must be quiet: the replacement is a whole store, so there is no new message
    // and no second copy.
    LogCapture capture;
    Preferences reopened;
    EXPECT_TRUE(reopened.OpenInDir(dir.Path()));
    EXPECT_EQ(reopened.GetString("new"), "works");
    EXPECT_FALSE(capture.Contains("[Prefs]"));
    EXPECT_EQ(DamagedCopies(dir.Path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, DamagedStore,
    testing::Values(
        Damage{"GarbageBytes",
               [](const TempDir& dir) {
                   // A fixed seed gives the same junk in each run.
                   std::mt19937 random(7);
                   std::string junk(10000, '\0');
                   for (char& c : junk)
                       c = static_cast<char>(random());
                   WriteBytes(dir.File(), junk);
                   WriteBytes(dir.File() + "-wal", junk.substr(0, 3000));
               }},
        Damage{"WrongTableShape",
               [](const TempDir& dir) {
                   // SQLite sees nothing wrong with this file; it is the table definition that
                   // does not fit the store. RawQuery creates the database on its first call.
                   RawQuery(dir.File(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)");
                   RawQuery(dir.File(), "INSERT INTO prefs VALUES('old', 'x')");
               }},
        Damage{"BrokenPage",
               [](const TempDir& dir) {
                   FillStore(dir);
                   // Replaces the fourth page completely, bytes 12288 to 16383.
                   WriteBytes(dir.File(), std::string(4096, '\x5a'), 3 * 4096);
               }},
        // The key index names LEVEL0 where the table holds LEVEL1: LEVEL1 would read as absent and a
        // second LEVEL1 row would go in beside the first. Only the full integrity check sees it.
        Damage{"IndexDisagreesWithTable",
               [](const TempDir& dir) {
                   {
                       Preferences store;
                       store.OpenInDir(dir.Path());
                       store.SetInt("LEVEL1", 3);
                   }
                   // Page size and root page are asked from the file so that the search lands in
                   // the index. Pages count from 1: with 4096-byte pages, root 3 would cover bytes
                   // 8192 up to, not including, 12288.
                   const long page = std::stol(RawQuery(dir.File(), "PRAGMA page_size"));
                   const long root = std::stol(RawQuery(
                       dir.File(),
                       "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'"));
                   const std::string bytes = ReadBytes(dir.File());
                   const size_t at = bytes.find("LEVEL1", static_cast<size_t>((root - 1) * page));
                   // A match beyond the index page would belong to something else. A failed search
                   // gives npos, the largest size_t, and fails here as well.
                   ASSERT_LT(at, static_cast<size_t>(root * page));
                   // The replacement has the same length, so the record around it keeps its layout
                   // and only the key differs.
                   WriteBytes(dir.File(), "LEVEL0", static_cast<std::streamoff>(at));
                   // Proves that the quick check misses this damage, so the test fails if the
                   // store relies on that check alone.
                   ASSERT_EQ(RawQuery(dir.File(), "PRAGMA quick_check"), "ok");
               }},
        // Reads still work here; only the integrity check sees the bad free-space pointer of a page.
        Damage{"BrokenFreeSpaceList",
               [](const TempDir& dir) {
                   FillStore(dir);
                   // Overwrites two bytes just after the fourth page's first byte. The literal has
                   // no zero byte, so both reach the string.
                   WriteBytes(dir.File(), "\x0f\xff", 3 * 4096 + 1);
               }}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(Preferences, UnreachableDirectoryFallsBackToMemory) {
    TempDir dir;
    // A regular file cannot have a folder below it, so the directory asked for next cannot be
    // created.
    WriteBytes(dir.Path() + "/blocker", "a file where a folder should be");
    LogCapture capture;
    Preferences store;
    // False reports that the requested place was not used. The store is open all the same, in
    // memory, and callers can go on reading and writing.
    EXPECT_FALSE(store.OpenInDir(dir.Path() + "/blocker/holvane"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "[Prefs] cannot open"));
    EXPECT_EQ(store.Path(), ":memory:");
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k"), 1);
}

namespace {

// Counters share this many slots, so keys are overwritten again and again and a kill can hit
// updates as well as inserts. The slot can be recomputed from a value: 57 belongs to slot 7.
constexpr int CRASH_KEYS = 50;

std::string CrashKey(int slot) { return "k" + std::to_string(slot); }

// The child: writes every kind for key k<i % 50> with the counter i, then reports i down the pipe.
[[noreturn]] void WriteUntilKilled(const std::string& dir, int first, int reportFd) {
    Preferences store;
    store.OpenInDir(dir);
    for (int i = first;; ++i) {
        std::string key = CrashKey(i % CRASH_KEYS);
        store.SetInt(key + ".i", i);
        store.SetFloat(key + ".f", static_cast<float>(i));
        store.SetString(key + ".s", key + "=" + std::to_string(i));
        // Sent after the three setters have returned, so a number in the pipe means that its
        // writes were finished. _exit leaves at once, without running the exit handlers inherited
        // from the test process.
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(1);
    }
}

// The counter each kind of key holds, or nullopt when absent; -1 when the value is not one the child writes.
std::optional<int> ReadCounter(const Preferences& store, int slot, char kind) {
    std::string key = CrashKey(slot) + "." + kind;
    // Separates a key that is absent, which can be fine, from one that holds something wrong,
    // which gives -1 and fails the slot check in the test.
    if (!store.HasKey(key)) return std::nullopt;
    if (kind == 'i') return store.GetInt(key, -1);
    if (kind == 'f') {
        float value = store.GetFloat(key, -1);
        return value == std::floor(value) ? static_cast<int>(value) : -1;
    }
    std::string text = store.GetString(key);
    std::string prefix = CrashKey(slot) + "=";
    // The text must name its own slot: slot 7 holding 57 reads "k7=57". A text that stops after
    // the "=" counts as wrong.
    if (!text.starts_with(prefix) || text.size() == prefix.size()) return -1;
    return std::atoi(text.c_str() + prefix.size());
}

} // namespace

TEST(Preferences, KilledWriterLosesNoCommittedWriteAndLeavesAWholeStore) {
    // A new seed for each run varies the moments of the kill; the trace shows it when a check
    // fails.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(1000, 20000);
    TempDir dir;
    // The value read for each key in the latest round that found it. A later round may not find an
    // older one.
    std::map<std::string, int> lastSeen;
    // The counter the next child starts from, kept above what has been stored or reported so far
    // so that newer values are larger.
    int next = 0;
    int totalWrites = 0;

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.Path(), next, fds[1]);
        }
        // The parent must drop its copy of the write end. Otherwise the read loop below would
        // never see the end of the pipe and would block.
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that left by itself, for instance through _exit(1), fails the round here.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const int first = next;
        // One below the start means that nothing was finished, which adds 0 to the total. With
        // first 100 and a last report of 130, 31 counters were finished.
        int reported = first - 1;
        // Numbers sent before the kill stay in the pipe after the child is gone, and the last one
        // read is the newest.
        for (int i; read(fds[0], &i, sizeof i) == sizeof i;)
            reported = i;
        close(fds[0]);
        totalWrites += reported - first + 1;

        // The kill may come before the child has created the file, which leaves nothing to check.
        if (!fs::exists(dir.File())) continue;
        // Checked before the store opens the file, so the result shows the state left by the kill,
        // not by a repair.
        ASSERT_EQ(RawQuery(dir.File(), "PRAGMA integrity_check"), "ok");
        LogCapture capture;
        Preferences store;
        ASSERT_TRUE(store.OpenInDir(dir.Path()));
        for (int slot = 0; slot < CRASH_KEYS; ++slot) {
            // The last write to this slot that this round's child finished before the kill; earlier
            // rounds are covered by what was seen then.
            int committed = reported - ((reported - slot) % CRASH_KEYS + CRASH_KEYS) % CRASH_KEYS;
            if (committed < first) committed = -1;
            for (char kind : {'i', 'f', 's'}) {
                std::string key = CrashKey(slot) + "." + kind;
                SCOPED_TRACE(key);
                std::optional<int> value = ReadCounter(store, slot, kind);
                // The value may not be older than what an earlier round saw or this round's child
                // finished. At -1 neither exists, and the key may be absent.
                int floor = std::max(lastSeen.count(key) ? lastSeen[key] : -1, committed);
                if (!value) {
                    EXPECT_EQ(floor, -1) << "a committed write is missing";
                    continue;
                }
                EXPECT_EQ(*value % CRASH_KEYS, slot) << "value " << *value << " was never written here";
                EXPECT_GE(*value, floor) << "a committed write was lost or a value went back";
                // One above the last report is possible, because the kill can fall between a
                // setter and the report that follows it.
                EXPECT_LE(*value, reported + 1) << "a value that the child never wrote";
                lastSeen[key] = *value;
                next = std::max(next, *value + 1);
            }
        }
        next = std::max(next, reported + 1);
        EXPECT_FALSE(capture.Contains("[Prefs]"));
    }
    EXPECT_TRUE(DamagedCopies(dir.Path()).empty());
    // Keeps the test from passing when each child was killed before it finished a single counter.
    EXPECT_GT(totalWrites, 0);
}

TEST(DataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An unset, empty or relative XDG_DATA_HOME falls back to HOME; an absolute one wins.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/holvane"},
        {nullptr, "/home/p", "/home/p/.local/share/holvane"},
        {"", "/home/p", "/home/p/.local/share/holvane"},
        {"relative/dir", "/home/p", "/home/p/.local/share/holvane"},
    };
    // Copies the text, because the pointer from getenv may no longer be valid once setenv changes
    // the variable. An unset variable is kept apart from an empty one.
    auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        setenv("HOME", c.home, 1);
        EXPECT_EQ(DataDir::Default(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment belongs to the whole process, so later tests must find it as it was.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}
