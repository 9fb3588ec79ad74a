// What reading the account costs at each translation: no account file (the built-in default) and
// a per-user quorvane.ini saved by Notepad.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "account/account.h"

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

}  // namespace
