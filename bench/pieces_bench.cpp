// Long texts: joining hard-wrapped lines into paragraphs, cutting into pieces and rejoining, on
// 1 KiB and 1 MiB (the cost should grow with the size, no faster), and the client-side cost of a 50 KB translation in pieces: signing each piece
// and reading its reply, with replies made ahead so that neither the network nor a wait counts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "advice/failure_text.h"
#include "service/paragraphs.h"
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

// What a PDF viewer gives: English paragraphs wrapped at 72 columns, Chinese ones at 24
// characters, a short list between them, blank lines after each.
Text wrapped_document(std::size_t size) {
    const std::string_view words[] = {"translation ", "of ", "the ", "service ", "line ", "paragraph ", "viewer "};
    std::string s, line;
    for (int paragraph = 0; s.size() < size; ++paragraph) {
        if (paragraph % 4 == 3) {
            s += "- one item\r\n- another item\r\n\r\n";
            continue;
        }
        const bool chinese = paragraph % 4 == 2;
        for (int k = 0; k < 60; ++k) {
            const std::string_view word = chinese ? std::string_view("翻译") : words[(paragraph + k) % 7];
            if (line.size() + word.size() > (chinese ? 48u : 72u)) {
                s += line + "\r\n";
                line.clear();
            }
            line += word;
        }
        s += line + (chinese ? "。\r\n\r\n" : "end.\r\n\r\n");
        line.clear();
    }
    s.resize(size);
    while (!s.empty() && static_cast<unsigned char>(s.back()) >= 0x80) s.pop_back();  // no half character
    return Text(std::move(s));
}

void BM_join_lines(benchmark::State& state) {
    const Text text = state.range(1) ? wrapped_document(state.range(0)) : document(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(join_lines(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// Hard-wrapped paragraphs (1), and lines of every length that mostly stay apart (0).
BENCHMARK(BM_join_lines)->Args({1 << 10, 1})->Args({1 << 20, 1})->Args({1 << 20, 0})->Unit(benchmark::kMicrosecond);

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
