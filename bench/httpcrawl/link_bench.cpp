// ExtractLinks with AddAddress over a 1 MiB decoded page holding about 5,000 links (inner
// pages in 50 directories, relative and absolute, some nofollow, some to other hosts), each
// iteration into a fresh tree so that every inner link files a new page. Beside it, a loop
// that only reads every character of the same text. Bytes processed count characters of the
// page (it is ASCII), so both report MB/s of page text and their ratio is the cost of the
// scanner and the filing over reading the text once. Also resolving links alone.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "content/link_address.h"
#include "content/link_extraction.h"
#include "content/link_scan.h"
#include "reporting/progress_figures.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr std::size_t PAGE_CHARACTERS = 1 << 20;
constexpr char16_t HOST[] = u"www.example.test";
constexpr char16_t PAGE_ADDRESS[] = u"http://www.example.test/dir7/page.html";

std::u16string Number(unsigned value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string MakePage() {
    std::u16string page = u"<html><head><title>Links</title></head><body>\n";
    const std::u16string filler =
        u"<p class=\"text\">Some words of running text between the links of the page, as "
        u"an article or an index would have them.</p>\n";
    for (unsigned i = 0; page.size() < PAGE_CHARACTERS - 400; ++i) {
        const std::u16string directory = u"dir" + Number(i % 50);
        switch (i % 5) {
            case 0:
                page += u"<a href=\"../" + directory + u"/page" + Number(i) + u".html\">";
                break;
            case 1:
                page += u"<a class=\"nav\" href=\"/" + directory + u"/sub/item" + Number(i) +
                        u".html#top\">";
                break;
            case 2:
                page += u"<a href=\"http://www.example.test/" + directory + u"/caf%C3%A9" +
                        Number(i) + u".html?x=1\">";
                break;
            case 3:
                page += u"<a rel=\"nofollow\" href=\"p" + Number(i) + u".htm\">";
                break;
            default:
                page += u"<a href=\"http://elsewhere.test/" + Number(i) + u".html\">";
                break;
        }
        page += u"link " + Number(i) + u"</a>\n" + filler;
    }
    page += u"</body></html>\n";
    page.resize(PAGE_CHARACTERS, u' ');
    return page;
}

const std::u16string& Page() {
    static const std::u16string page = MakePage();
    return page;
}

void BM_ExtractLinks(benchmark::State& state) {
    const std::u16string& page = Page();
    ProgressFigures figures;
    LinkScan scan;
    std::uint32_t links = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SiteTree tree;
        if (!tree.CreateSite(HOST, false)) state.SkipWithError("CreateSite failed");
        const FilingResult filing = tree.AddAddress(PAGE_ADDRESS, AddressOrigin::FROM_SERVER);
        if (!filing.filed()) state.SkipWithError("the page was not filed");
        state.ResumeTiming();
        ExtractLinks({tree, figures, scan}, filing.page, PAGE_ADDRESS, page, LinkMode::COUNT_LINKS);
        links = tree.pageCount();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
    state.counters["pages_filed"] = links;
}
BENCHMARK(BM_ExtractLinks)->Unit(benchmark::kMillisecond);

// Resolving alone: the address and host of each link in the forms pages hold them (the same
// folder, up one or two folders, from the root, with a fragment, absolute, escaped, elsewhere),
// against the address of the page they are on. Items processed count links.
void BM_ResolveLinkAddressAndHost(benchmark::State& state) {
    const UrlParts base = SplitUrl(u"http://www.example.test/d03/s1/p00002.html");
    const std::u16string_view references[] = {u"p00017.html",
                                              u"../s4/p00018.html",
                                              u"../../d07/s2/p00019.html",
                                              u"/d07/s2/p00020.html",
                                              u"/d01/s0/p00021.html#part",
                                              u"http://www.example.test/d02/caf%C3%A9.html?x=1",
                                              u"http://www.elsewhere.test/"};
    std::u16string address;
    for (auto _ : state) {
        for (const std::u16string_view reference : references) {
            std::u16string_view host;
            benchmark::DoNotOptimize(ResolveLinkAddressAndHost(base, reference, address, host));
            benchmark::DoNotOptimize(host.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::size(references)));
}
BENCHMARK(BM_ResolveLinkAddressAndHost);

void BM_ReadEveryCharacter(benchmark::State& state) {
    const std::u16string& page = Page();
    for (auto _ : state) {
        std::uint32_t tags = 0;
        for (char16_t c : page) tags += c == u'<';
        benchmark::DoNotOptimize(tags);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_ReadEveryCharacter)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw

BENCHMARK_MAIN();
