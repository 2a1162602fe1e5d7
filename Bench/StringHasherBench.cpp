// Name hashing throughput: the engine's byte-at-a-time FNV-1a against the standard
// library's string_view hash over the same texts. Both report bytes per second of text;
// compare the two rates of one run, not absolute numbers.
#include "foundation/StringHasher.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// 64 different NUL-terminated texts of one length, made of name-like characters.
std::vector<std::string> MakeTexts(size_t nLength) {
    std::vector<std::string> texts;
    uint32_t nSeed = 12345;
    for (int i = 0; i < 64; ++i) {
        std::string text(nLength, ' ');
        for (char& c : text) {
            nSeed = nSeed * 1664525u + 1013904223u;
            c = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./"[(nSeed >> 24) % 64];
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

void BM_StringHasher(benchmark::State& state) {
    const auto texts = MakeTexts(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (const std::string& text : texts) benchmark::DoNotOptimize(StringHasher(text.c_str()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(texts.size()) * state.range(0));
}

void BM_StdHashStringView(benchmark::State& state) {
    const auto texts = MakeTexts(static_cast<size_t>(state.range(0)));
    const std::hash<std::string_view> hasher;
    for (auto _ : state) {
        for (const std::string& text : texts) benchmark::DoNotOptimize(hasher(std::string_view(text)));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(texts.size()) * state.range(0));
}

// 8 and 24 bytes are typical object, tag and key names; 256 and 4096 are paths and
// long texts.
BENCHMARK(BM_StringHasher)->Arg(8)->Arg(24)->Arg(256)->Arg(4096);
BENCHMARK(BM_StdHashStringView)->Arg(8)->Arg(24)->Arg(256)->Arg(4096);

} // namespace
