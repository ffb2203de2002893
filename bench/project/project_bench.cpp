// Saving and opening a project: a crawled site of n pages in four levels of directories of
// about 30 pages each (names as a crawl files them, each page read over https: reached, in
// the map, dated, with its status and link counts), every tenth page with a choice of the
// user's and every hundredth a redirect with its target. Wall time per save
// and per open (the tree built anew, its teardown not counted), and the file's bytes per
// page. The file is written in the system's temporary folder (TMPDIR), synced as every save is.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "project/project_file.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr int PAGES_PER_DIRECTORY = 30;
constexpr int LEVELS = 4;

std::u16string Name(std::string_view stem, std::size_t number, std::string_view extension) {
    const std::string text = std::string(stem) + std::to_string(number) + std::string(extension);
    return {text.begin(), text.end()};
}

// The site as a crawl leaves it, directories and pages in sorted order.
void BuildCrawledSite(SiteTree& tree, std::size_t pages) {
    if (!tree.CreateSite(u"www.example.test", false, SiteScheme::HTTPS)) std::abort();
    const std::size_t leaves = std::max<std::size_t>(1, pages / PAGES_PER_DIRECTORY);
    const auto fanout =
        static_cast<std::size_t>(std::ceil(std::pow(static_cast<double>(leaves), 1.0 / LEVELS)));
    std::vector<std::uint32_t> chain{tree.root()};
    std::vector<std::size_t> path;
    for (std::size_t page = 0; page < pages; ++page) {
        std::vector<std::size_t> wanted(LEVELS);
        std::size_t leaf = page / PAGES_PER_DIRECTORY;
        for (int level = LEVELS - 1; level >= 0; --level, leaf /= fanout)
            wanted[level] = leaf % fanout;
        std::size_t same = 0;
        while (same < path.size() && path[same] == wanted[same]) ++same;
        path.resize(same);
        chain.resize(same + 1);
        for (std::size_t level = same; level < LEVELS; ++level) {
            std::uint32_t branch = 0;
            const std::u16string name = Name("section-", wanted[level], "");
            if (!tree.AddItem(
                    {.name = name, .parent = chain.back(), .state = PageState::REACHED, .inMap = 1},
                    branch))
                std::abort();
            path.push_back(wanted[level]);
            chain.push_back(branch);
        }
        std::uint32_t added = 0;
        const std::u16string name = Name("page-", page, ".html");
        if (!tree.AddItem({.name = name,
                           .parent = chain.back(),
                           .kind = ItemKind::PAGE,
                           .state = PageState::REACHED,
                           .image = ItemImage::IMAGE_PAGE_REACHED,
                           .inMap = 1},
                          added))
            std::abort();
        PageInfo& info = tree.page(added);
        info.innerLinks = static_cast<std::int32_t>(10 + page % 40);
        info.outerLinks = static_cast<std::int32_t>(page % 5);
        info.hasDate = 1;
        info.year = static_cast<std::uint16_t>(2015 + page % 10);
        info.month = static_cast<std::uint8_t>(1 + page % 12);
        info.day = static_cast<std::uint8_t>(1 + page % 28);
        info.changeFrequency = ChangeFrequency::WEEKLY;
        info.priority = 0.5f;
        info.statusCode = 200;
        (void)tree.SetVisited(added, true);
        if (page % 10 == 0) (void)tree.ApplyToBranch(added, EditKind::PRIORITY, 80);
        if (page % 100 == 1) {
            info.statusCode = 301;
            (void)tree.MarkRedirect(added, Name("/moved/page-", page, ".html"));
        }
    }
}

std::u16string ProjectPath() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "project-bench.bwproj").string();
    return {path.begin(), path.end()};
}

void SetCounters(benchmark::State& state, std::size_t pages, const std::u16string& path) {
    const auto bytes = std::filesystem::file_size(std::string(path.begin(), path.end()));
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["file_bytes_per_page"] = static_cast<double>(bytes) / static_cast<double>(pages);
}

const ProjectSettings SETTINGS{{.address = u"www.example.test"}, true};

void BM_SaveProject(benchmark::State& state) {
    const auto pages = static_cast<std::size_t>(state.range(0));
    SiteTree tree;
    BuildCrawledSite(tree, pages);
    const std::u16string path = ProjectPath();
    std::u16string problem;
    for (auto _ : state) {
        if (!SaveProject(path, SETTINGS, tree, problem)) std::abort();
    }
    SetCounters(state, pages, path);
}

void BM_OpenProject(benchmark::State& state) {
    const auto pages = static_cast<std::size_t>(state.range(0));
    const std::u16string path = ProjectPath();
    std::u16string problem;
    {
        SiteTree tree;
        BuildCrawledSite(tree, pages);
        if (!SaveProject(path, SETTINGS, tree, problem)) std::abort();
    }
    for (auto _ : state) {
        SiteTree tree;
        ProjectSettings settings;
        if (!OpenProject(path, settings, tree, problem) || tree.pageCount() != pages) std::abort();
        state.PauseTiming();
        (void)tree.Reset();
        state.ResumeTiming();
    }
    SetCounters(state, pages, path);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("pages")->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_SaveProject)->Apply(Sizes);
BENCHMARK(BM_OpenProject)->Apply(Sizes);

}  // namespace
}  // namespace bw

BENCHMARK_MAIN();
