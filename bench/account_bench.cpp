// What reading the account costs at each translation: no account file (the built-in default) and
// a per-user quorvane.ini saved by Notepad. And what the month's count adds: a piece counted on the
// worker (the lock, the read, the private write with its flushes), and the count read at a click.
// Run it from a folder on the disk the user's configuration is on: /tmp may be memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "account/account.h"
#include "service/usage.h"

namespace {

void BM_read_configuration(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorvane-account-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "quorvane");
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    if (state.range(0))
        std::ofstream(folder / "quorvane" / "quorvane.ini")
            << "\xEF\xBB\xBF; account\r\n[account]\r\nappid = 20240001\r\nkey = Second_Key_2\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(read_configuration());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_read_configuration)->ArgName("file")->Arg(0)->Arg(1);

void BM_count_piece(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::absolute("quorvane-usage-bench");
    std::filesystem::remove_all(folder);
    const std::string file = (folder / "quorvane-usage.ini").string();
    const Translation answered{.ok = true};
    for (auto _ : state) count_piece(file, "20240001", "hello", answered, wall_clock_ms());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_count_piece)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_month_usage(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::absolute("quorvane-usage-bench");
    std::filesystem::remove_all(folder);
    Configuration with;
    with.account.app_id = "20240001";
    with.usage_file = (folder / "quorvane-usage.ini").string();
    count_piece(with.usage_file, "20240001", "hello", {.ok = true}, wall_clock_ms());
    for (auto _ : state) benchmark::DoNotOptimize(usage_this_month(with));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_month_usage)->Unit(benchmark::kMicrosecond);

}  // namespace
