/*
 * Measures single reads and writes of the preference store when it is backed by a real file. Each
 * benchmark owns a BenchStore, which opens the store and prepares fifty keys, and then walks round
 * those keys with a running index. The key strings are built ahead, so making them stays out of
 * the timings.
 */
#include "engine/platform/Preferences.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A file store in a fresh temporary directory, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "holvane-prefs-bench-XXXXXX").string();
        // mkdtemp overwrites the trailing X's in pattern itself, so afterwards pattern names the
        // created directory.
        if (mkdtemp(pattern.data())) _dir = pattern;
        store.OpenInDir(_dir);
        for (int i = 0; i < 50; ++i)
            keys.push_back("HV_BENCH_KEY_" + std::to_string(i) + "1");
    }
    ~BenchStore() {
        // The store is closed before its files are deleted; the error code overload keeps a failed
        // removal from throwing out of the destructor.
        store.Close();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    engine::Preferences store;
    std::vector<std::string> keys;

private:
    std::string _dir;
};

void BM_CommittedIntWrite(benchmark::State& state) {
    BenchStore bench;
    int i = 0;
    for (auto _ : state) {
        // A key never gets the same number twice: key 7 is given 7, then 57, then 107.
        bench.store.SetInt(bench.keys[i % 50], i);
        ++i;
    }
}
BENCHMARK(BM_CommittedIntWrite);

void BM_CommittedStringWrite(benchmark::State& state) {
    BenchStore bench;
    // SQLite skips rewriting a row whose bytes are unchanged, so every write carries a new value.
    std::string value(64, 'x');
    int i = 0;
    for (auto _ : state) {
        std::string counter = std::to_string(i);
        // The counter overwrites the leading characters, so the length stays 64: 123 gives "123"
        // and 61 x's.
        value.replace(0, counter.size(), counter);
        bench.store.SetString(bench.keys[i++ % 50], value);
    }
}
BENCHMARK(BM_CommittedStringWrite);

// Times each write alone: the frame loop feels the median and the rare journal checkpoints.
void BM_CommittedWriteLatency(benchmark::State& state) {
    BenchStore bench;
    std::vector<double> micros;
    // Room for 1,048,576 samples, so the vector does not regrow during a usual run.
    micros.reserve(1 << 20);
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bench.store.SetInt(bench.keys[i % 50], i);
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++i;
    }
    std::sort(micros.begin(), micros.end());
    // Picks the sample at rank q of the sorted list, rounding down: of 1001 samples, 0.5 takes
    // index 500.
    auto at = [&](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_CommittedWriteLatency);

void BM_IntRead(benchmark::State& state) {
    BenchStore bench;
    for (int i = 0; i < 50; ++i)
        bench.store.SetInt(bench.keys[i], i);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store.GetInt(bench.keys[i++ % 50]));
}
BENCHMARK(BM_IntRead);

} // namespace

BENCHMARK_MAIN();
