// Long texts: cutting into pieces and rejoining on 1 KiB and 1 MiB (the cost should grow with the
// size, no faster), and the client-side cost of a 50 KB translation in pieces: signing each piece
// and reading its reply, with replies made ahead so that neither the network nor a wait counts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "advice/failure_text.h"
#include "service/pieces.h"
#include "service/signing.h"
#include "service/translate_pieces.h"
#include "text/charset.h"

namespace {

// Lines of Chinese and English of every length, sentences in some, one far longer than a piece.
Text document(std::size_t size) {
    const std::string_view units[] = {"翻译 hello, 世界! ", "这是一个句子。", "A sentence. ", "第十行文字"};
    std::string s;
    for (int line = 0; s.size() < size; ++line) {
        const int repeat = line % 7 == 6 ? 900 : 1 + line % 13;
        for (int k = 0; k < repeat && s.size() < size; ++k) s += units[(line + k) % 4];
        s += "\r\n";
    }
    s.resize(size);
    while (!s.empty() && static_cast<unsigned char>(s.back()) >= 0x80) s.pop_back();  // no half character
    return Text(std::move(s));
}

void BM_cut_and_rejoin(benchmark::State& state) {
    const Text text = document(state.range(0));
    for (auto _ : state) {
        const std::vector<Piece> pieces = cut_into_pieces(text);
        std::vector<Text> translations;
        translations.reserve(pieces.size());
        for (const Piece& p : pieces) translations.emplace_back(p.text);
        benchmark::DoNotOptimize(rejoin_pieces(pieces, translations));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_cut_and_rejoin)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// The service's reply for a piece: one entry a non-blank line, every non-ASCII character escaped.
Text reply_for(std::string_view piece) {
    std::string json = R"({"from":"zh","to":"en","trans_result":[)";
    bool first = true;
    for (std::size_t from = 0; from <= piece.size();) {
        std::size_t end = piece.find("\r\n", from);
        if (end == std::string_view::npos) end = piece.size();
        const Text line(piece.substr(from, end - from));
        from = end + 2;
        if (is_blank(line.view())) continue;
        std::string dst;
        for (char16_t unit : ansi_to_utf16(line)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
            dst += unit < 0x80 && unit != '"' && unit != '\\' ? std::string(1, static_cast<char>(unit)) : escaped;
        }
        json += std::string(first ? "" : ",") + R"({"src":"x","dst":")" + dst + "\"}";
        first = false;
    }
    return Text(json + "]}");
}

void BM_translate_50kb_client_side(benchmark::State& state) {
    const Text text = document(50 * 1000);
    std::vector<Text> replies;
    for (const Piece& p : cut_into_pieces(text)) replies.push_back(reply_for(p.text));
    const Account account{"52718364950127384", "Hq7ZrW2mTfo9YcNp_Lx3", {}, {}};
    for (auto _ : state) {
        std::size_t next = 0;
        const Translation t = translate_in_pieces(
            text,
            [&](const Text& piece) {
                benchmark::DoNotOptimize(sign_request(account, Text(default_service_url), piece, fresh_salt(), "zh").url);
                return translation_from_reply({ByteBuffer(replies[next++ % replies.size()].str()), std::nullopt, 200}, piece);
            },
            CancelToken{}, {});
        if (!t.ok) state.SkipWithError(failure_text(t.failure).c_str());
        benchmark::DoNotOptimize(t);
    }
    state.counters["pieces"] = static_cast<double>(replies.size());
}
BENCHMARK(BM_translate_50kb_client_side)->Unit(benchmark::kMillisecond);

}  // namespace
