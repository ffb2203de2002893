// Decoding throughput of a 1 MB page beside a loop that only reads every byte
// of the same page, in the same run.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "content/charset_detection.h"
#include "content/page_decoding.h"

namespace {

constexpr std::size_t PAGE_BYTES = 1 << 20;

// Markup with links and, per line, a word in the page's own letters.
std::string MakePage(std::string_view declaration, std::string_view word) {
    std::string page = "<html><head>" + std::string(declaration) + "</head><body>\n";
    for (int line = 0; page.size() < PAGE_BYTES; ++line) {
        page += "<p><a href=\"/dir/page" + std::to_string(line) + ".html\">";
        page += word;
        page += "</a> text text text</p>\n";
    }
    return page;
}

const std::string& Utf8Page() {
    static const std::string page =
        MakePage("<meta charset=\"utf-8\">", "\xD0\xA1\xD1\x82\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8");
    return page;
}

const std::string& Windows1251Page() {
    static const std::string page =
        MakePage("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
                 "\xD1\xF2\xF0\xE0\xED\xE8");
    return page;
}

const std::string& UndeclaredPage() {
    static const std::string page = MakePage("", "caf\xE9");
    return page;
}

void ReadEveryByte(benchmark::State& state, const std::string& page) {
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (const char c : page) sum += static_cast<unsigned char>(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void DecodeForLinks(benchmark::State& state, const std::string& page) {
    std::u16string text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bw::DecodePageText(page, "", text));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

BENCHMARK_CAPTURE(ReadEveryByte, baseline, Utf8Page());
BENCHMARK_CAPTURE(DecodeForLinks, utf8_declared, Utf8Page());
BENCHMARK_CAPTURE(DecodeForLinks, windows1251_declared, Windows1251Page());
BENCHMARK_CAPTURE(DecodeForLinks, undeclared_windows1252, UndeclaredPage());

}  // namespace

BENCHMARK_MAIN();
