// Signing and conversions on 1 KiB, 64 KiB and 1 MiB of mixed Chinese and ASCII text, and the
// conversions on text with characters code page 936 lacks (four-byte sequences).
#include <benchmark/benchmark.h>

#include "service/signing.h"
#include "tests/standin.h"
#include "text/charset.h"

namespace {

// "翻译 hello, 世界! " in code page 936.
constexpr std::string_view kChinese = "\xB7\xAD\xD2\xEB hello, \xCA\xC0\xBD\xE7! ";
// "Straße café 한국어 😀 € 翻译 " in GB18030.
constexpr std::string_view kWorld =
    "Stra\x81\x30\x89\x38"
    "e caf\xA8\xA6 \x83\x36\x84\x33\x82\x37\xF4\x30\x83\x32\xEB\x35 \x94\x39\xFC\x36 \x80 \xB7\xAD\xD2\xEB ";

// Repeats `unit` as many whole times as fit, then pads with 'x' to exactly `size` bytes, so no
// multi-byte character is cut. For example, kChinese is 18 bytes, so 1024 gives 56 units (1008
// bytes) and 16 'x'.
Text mixed_text(std::size_t size, std::string_view unit = kChinese) {
    std::string s;
    while (s.size() + unit.size() <= size) s += unit;
    s.append(size - s.size(), 'x');
    return Text(std::move(s));
}

// Each benchmark that applies this runs once per size, which it reads back as state.range(0).
void sizes(benchmark::internal::Benchmark* b) { b->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20); }

void BM_signed_url(benchmark::State& state) {
    Text q = mixed_text(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(signed_url(q));
    // Throughput counts the input size in bytes, not what the call returns.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_signed_url)->Apply(sizes);

void BM_ansi_to_utf8(benchmark::State& state) {
    Text text = mixed_text(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ansi_to_utf8(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ansi_to_utf8)->Apply(sizes);

void BM_utf8_to_ansi(benchmark::State& state) {
    // The UTF-8 input is made once, outside the timed loop, so only utf8_to_ansi is timed; the
    // bytes reported stay the code page 936 size.
    ByteBuffer utf8 = ansi_to_utf8(mixed_text(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(utf8_to_ansi(utf8));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_utf8_to_ansi)->Apply(sizes);

void BM_ansi_to_utf8_four_byte(benchmark::State& state) {
    Text text = mixed_text(state.range(0), kWorld);
    for (auto _ : state) benchmark::DoNotOptimize(ansi_to_utf8(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// Only the 1 MiB size is run for text outside code page 936.
BENCHMARK(BM_ansi_to_utf8_four_byte)->Arg(1 << 20);

void BM_utf8_to_ansi_four_byte(benchmark::State& state) {
    ByteBuffer utf8 = ansi_to_utf8(mixed_text(state.range(0), kWorld));
    for (auto _ : state) benchmark::DoNotOptimize(utf8_to_ansi(utf8));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_utf8_to_ansi_four_byte)->Arg(1 << 20);

}  // namespace
