// Filing, walking and sorting a site of n pages, flat (one directory) and deep (four levels
// of directories holding about 30 pages each), plus the memory the filled tree holds, and
// the repeated links of a crawled site image.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr std::u16string_view HOST = u"www.example.test";
constexpr int PAGES_PER_DIRECTORY = 30;
constexpr int LEVELS = 4;

std::u16string Number(std::size_t n) {
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
}

// The directories of page i (empty for a flat site), as names from the top down.
std::vector<std::u16string> DirectoriesOf(std::size_t i, std::size_t pages, bool deep) {
    std::vector<std::u16string> dirs;
    if (!deep) return dirs;
    const std::size_t leaves = std::max<std::size_t>(1, pages / PAGES_PER_DIRECTORY);
    const auto fanout =
        static_cast<std::size_t>(std::ceil(std::pow(static_cast<double>(leaves), 1.0 / LEVELS)));
    std::size_t leaf = i / PAGES_PER_DIRECTORY;
    for (int level = 0; level < LEVELS; ++level) {
        dirs.insert(dirs.begin(), u"section-" + Number(leaf % fanout));
        leaf /= fanout;
    }
    return dirs;
}

std::u16string PageName(std::size_t i) { return u"page-" + Number(i) + u".html"; }

// Page addresses in site order, or shuffled: links in the worst order a crawl could meet
// them, which also scatters sibling items over memory.
std::vector<std::u16string> Addresses(std::size_t pages, bool deep, bool shuffled) {
    std::vector<std::u16string> addresses;
    addresses.reserve(pages);
    for (std::size_t i = 0; i < pages; ++i) {
        std::u16string address = u"http://" + std::u16string(HOST) + u"/";
        for (const std::u16string& dir : DirectoriesOf(i, pages, deep)) address += dir + u"/";
        addresses.push_back(address + PageName(i));
    }
    if (shuffled) std::shuffle(addresses.begin(), addresses.end(), std::mt19937(42));
    return addresses;
}

void FileAll(SiteTree& tree, const std::vector<std::u16string>& addresses) {
    if (!tree.CreateSite(HOST, false)) std::abort();
    for (const std::u16string& address : addresses)
        if (!tree.AddAddress(address, AddressOrigin::FROM_LINK).filed()) std::abort();
}

// A listing in reverse name order, the worst case for insertion into sorted lists.
void ListAll(SiteTree& tree, std::size_t pages, bool deep) {
    if (!tree.CreateSite(HOST, false)) std::abort();
    std::vector<std::u16string> path;
    std::vector<std::uint32_t> chain{tree.root()};
    for (std::size_t n = pages; n-- > 0;) {
        const std::vector<std::u16string> dirs = DirectoriesOf(n, pages, deep);
        std::size_t same = 0;
        while (same < dirs.size() && same < path.size() && dirs[same] == path[same]) ++same;
        path.resize(same);
        chain.resize(same + 1);
        for (std::size_t d = same; d < dirs.size(); ++d) {
            std::uint32_t added = 0;
            if (!tree.AddItem({.name = dirs[d], .parent = chain.back()}, added)) std::abort();
            path.push_back(dirs[d]);
            chain.push_back(added);
        }
        std::uint32_t added = 0;
        if (!tree.AddItem({.name = PageName(n),
                           .parent = chain.back(),
                           .kind = ItemKind::PAGE,
                           .state = PageState::LISTED,
                           .image = ItemImage::IMAGE_PAGE_LISTED},
                          added))
            std::abort();
    }
}

void SetPageCounter(benchmark::State& state, std::size_t pages) {
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["ns_per_page"] = benchmark::Counter(
        static_cast<double>(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FileAddresses(benchmark::State& state) {
    const auto pages = static_cast<std::size_t>(state.range(0));
    const bool deep = state.range(1) != 0;
    const std::vector<std::u16string> addresses = Addresses(pages, deep, state.range(2) != 0);
    for (auto _ : state) {
        SiteTree tree;
        const std::size_t before = bench::BytesInUse();
        FileAll(tree, addresses);
        state.PauseTiming();
        state.counters["bytes_per_page"] =
            static_cast<double>(bench::BytesInUse() - before) / static_cast<double>(pages);
        state.ResumeTiming();
    }
    SetPageCounter(state, pages);
}

// Filing the same addresses again: every page is known, as most links of a crawl are.
void BM_FileKnownAddresses(benchmark::State& state) {
    const auto pages = static_cast<std::size_t>(state.range(0));
    const std::vector<std::u16string> addresses =
        Addresses(pages, state.range(1) != 0, state.range(2) != 0);
    SiteTree tree;
    FileAll(tree, addresses);
    for (auto _ : state) {
        for (const std::u16string& address : addresses)
            if (tree.AddAddress(address, AddressOrigin::FROM_LINK).kind !=
                AddressResult::KNOWN_PAGE)
                std::abort();
    }
    SetPageCounter(state, pages);
}

// The links of a crawled site image: pages spread over 20 folders of 5 sub-folders each,
// every page filed, then 20 links per page to pages drawn at random, each address written
// afresh into one buffer as link extraction writes it ("/d03/s2/p01234.html").
constexpr std::u16string_view IMAGE_ADDRESS = u"http://www.example.test/d00/s0/p00000.html";

// Writes the last `digits` decimal digits of value into text, ending before `end`.
void WriteDigits(std::u16string& text, std::size_t end, int digits, std::uint32_t value) {
    for (int i = 1; i <= digits; ++i, value /= 10)
        text[end - i] = static_cast<char16_t>(u'0' + value % 10);
}

void WriteImageAddress(std::u16string& text, std::uint32_t page) {
    constexpr std::size_t SECTION_END = IMAGE_ADDRESS.find(u"/s");
    constexpr std::size_t SUBSECTION_END = IMAGE_ADDRESS.find(u"/p");
    constexpr std::size_t PAGE_END = IMAGE_ADDRESS.find(u".html");
    const std::uint32_t folder = page % 100;
    WriteDigits(text, SECTION_END, 2, folder / 5);
    WriteDigits(text, SUBSECTION_END, 1, folder % 5);
    WriteDigits(text, PAGE_END, 5, page);
}

void BM_FileRepeatedLinks(benchmark::State& state) {
    const auto pages = static_cast<std::uint32_t>(state.range(0));
    constexpr std::uint32_t LINKS_PER_PAGE = 20;
    SiteTree tree;
    if (!tree.CreateSite(HOST, false)) std::abort();
    std::u16string address(IMAGE_ADDRESS);
    for (std::uint32_t page = 0; page < pages; ++page) {
        WriteImageAddress(address, page);
        if (!tree.AddAddress(address, AddressOrigin::FROM_LINK).filed()) std::abort();
    }
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> target(0, pages - 1);
    for (auto _ : state) {
        for (std::uint32_t link = 0; link < pages * LINKS_PER_PAGE; ++link) {
            WriteImageAddress(address, target(rng));
            if (tree.AddAddress(address, AddressOrigin::FROM_LINK).kind !=
                AddressResult::KNOWN_PAGE)
                std::abort();
        }
    }
    state.counters["ns_per_link"] = benchmark::Counter(
        static_cast<double>(pages) * LINKS_PER_PAGE,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CrawlWalk(benchmark::State& state) {
    const auto pages = static_cast<std::size_t>(state.range(0));
    SiteTree tree;
    FileAll(tree, Addresses(pages, state.range(1) != 0, state.range(2) != 0));
    for (auto _ : state) {
        std::uint32_t page = 0;
        std::size_t handed = 0;
        while (tree.NextUnvisitedPage(page)) {
            (void)tree.SetVisited(page, true);
            ++handed;
        }
        if (handed != pages) std::abort();
        state.PauseTiming();
        tree.ClearVisited();
        state.ResumeTiming();
    }
    SetPageCounter(state, pages);
}

void BM_MapWalk(benchmark::State& state) {
    const auto pages = static_cast<std::size_t>(state.range(0));
    SiteTree tree;
    FileAll(tree, Addresses(pages, state.range(1) != 0, state.range(2) != 0));
    for (std::uint32_t i = 1; i <= tree.count(); ++i) (void)tree.SetInMap(i, true);
    for (auto _ : state) {
        tree.ClearVisited();
        std::uint32_t page = 0;
        std::size_t handed = 0;
        while (tree.NextMapPage(page)) {
            (void)tree.SetVisited(page, true);
            ++handed;
        }
        if (handed != pages) std::abort();
    }
    SetPageCounter(state, pages);
}

void BM_Sort(benchmark::State& state) {
    const auto pages = static_cast<std::size_t>(state.range(0));
    const bool deep = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        SiteTree tree;
        ListAll(tree, pages, deep);
        state.ResumeTiming();
        tree.Sort();
        state.PauseTiming();
        (void)tree.Reset();
        state.ResumeTiming();
    }
    SetPageCounter(state, pages);
}

// The least any walk does: follow the sibling links through every item once. A yardstick
// for the memory traffic of the tree, not an operation of its own.
void BM_LinkScan(benchmark::State& state) {
    const auto pages = static_cast<std::size_t>(state.range(0));
    SiteTree tree;
    FileAll(tree, Addresses(pages, state.range(1) != 0, state.range(2) != 0));
    for (auto _ : state) {
        std::size_t seen = 0;
        std::uint32_t x = tree.root();
        while (true) {
            const TreeItem& item = tree.item(x);
            seen += item.page.visited() + 1;
            if (item.hasChildren) {
                x = item.firstChild;
                continue;
            }
            while (x != tree.root() && !tree.item(x).hasNextSibling) x = tree.item(x).parent;
            if (x == tree.root()) break;
            x = tree.item(x).nextSibling;
        }
        benchmark::DoNotOptimize(seen);
    }
    SetPageCounter(state, pages);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const std::int64_t deep : {0, 1})
        for (const std::int64_t pages : {10'000, 100'000, 1'000'000}) b->Args({pages, deep});
    b->ArgNames({"pages", "deep"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

void SizesAndOrders(benchmark::internal::Benchmark* b) {
    for (const std::int64_t shuffled : {1, 0})
        for (const std::int64_t deep : {0, 1})
            for (const std::int64_t pages : {10'000, 100'000, 1'000'000})
                b->Args({pages, deep, shuffled});
    b->ArgNames({"pages", "deep", "shuffled"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_FileAddresses)->Apply(SizesAndOrders);
BENCHMARK(BM_FileKnownAddresses)->Apply(SizesAndOrders);
BENCHMARK(BM_FileRepeatedLinks)
    ->ArgName("pages")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CrawlWalk)->Apply(SizesAndOrders);
BENCHMARK(BM_MapWalk)->Apply(SizesAndOrders);
BENCHMARK(BM_Sort)->Apply(Sizes);
BENCHMARK(BM_LinkScan)->Apply(SizesAndOrders);

}  // namespace
}  // namespace bw

BENCHMARK_MAIN();
