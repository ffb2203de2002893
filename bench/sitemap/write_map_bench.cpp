// Writing the map of a 100,000-page tree (60 directories of 56 sub-directories of 30 pages):
// wall time per map, and the peak of the heap the writer uses on top of the tree, beside the
// size of the files it writes (at this size an index of three parts). Every allocation is
// counted by the operators below.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "reporting/processing_log.h"
#include "servers/temp_dir.h"
#include "sitemap/site_map_writer.h"
#include "sitetree/site_tree.h"

namespace {

std::atomic<std::size_t> heapInUse{0};
std::atomic<std::size_t> heapPeak{0};

void* CountedAllocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t now = heapInUse += malloc_usable_size(block);
    std::size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return block;
}

void CountedFree(void* block) {
    if (block != nullptr) {
        heapInUse -= malloc_usable_size(block);
        std::free(block);
    }
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
void operator delete(void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedFree(block); }

namespace bw {
namespace {

constexpr int TOP_DIRECTORIES = 60;
constexpr int SUB_DIRECTORIES = 56;
constexpr int PAGES_PER_DIRECTORY = 30;

std::u16string Name(std::string_view stem, int number, std::string_view extension) {
    const std::string text = std::string(stem) + std::to_string(number) + std::string(extension);
    return std::u16string(text.begin(), text.end());
}

bool AddChild(SiteTree& tree, std::u16string_view name, std::uint32_t parent, std::uint32_t after,
              ItemKind kind, std::uint32_t& index) {
    const ItemImage image =
        kind == ItemKind::PAGE ? ItemImage::IMAGE_PAGE_REACHED : ItemImage::IMAGE_BRANCH;
    return tree.AddItem({.name = name,
                         .parent = parent,
                         .after = after,
                         .kind = kind,
                         .state = kind == ItemKind::PAGE ? PageState::REACHED : PageState::NONE,
                         .image = image,
                         .inMap = 1},
                        index);
}

bool BuildTree(SiteTree& tree) {
    if (!tree.CreateSite(u"www.example.test", false)) {
        return false;
    }
    std::uint32_t lastTop = 0;
    for (int top = 0; top < TOP_DIRECTORIES; ++top) {
        if (!AddChild(tree, Name("section-", top, ""), tree.root(), lastTop, ItemKind::BRANCH,
                      lastTop)) {
            return false;
        }
        std::uint32_t lastSub = 0;
        for (int sub = 0; sub < SUB_DIRECTORIES; ++sub) {
            if (!AddChild(tree, Name("topic-", sub, ""), lastTop, lastSub, ItemKind::BRANCH,
                          lastSub)) {
                return false;
            }
            std::uint32_t lastPage = 0;
            for (int page = 0; page < PAGES_PER_DIRECTORY; ++page) {
                if (!AddChild(tree, Name("page-", page, ".html"), lastSub, lastPage, ItemKind::PAGE,
                              lastPage)) {
                    return false;
                }
                PageInfo& info = tree.page(lastPage);
                info.changeFrequency = ChangeFrequency::WEEKLY;
                info.priority = 0.5f;
                info.hasDate = 1;
                info.year = 2024;
                info.month = 5;
                info.day = 17;
            }
        }
    }
    return true;
}

void WriteMap(benchmark::State& state) {
    SiteTree tree;
    if (!BuildTree(tree)) {
        state.SkipWithError("the tree could not be built");
        return;
    }
    test::TempDir folder;
    const std::u16string chosen(folder.Path().begin(), folder.Path().end());
    ProcessingLog log;
    SiteMapContext context(tree, log);
    context.addLastModification = true;
    context.chooseFolder = [&](std::u16string& target, std::u16string_view) {
        target = chosen;
        return true;
    };
    context.showPageCounter = [](std::uint32_t, std::uint32_t) {};

    std::size_t extraPeak = 0;
    for (auto _ : state) {
        const std::size_t base = heapInUse.load();
        heapPeak = base;
        if (!GenerateSiteMap(context)) {
            state.SkipWithError("the map could not be written");
            return;
        }
        extraPeak = std::max(extraPeak, heapPeak.load() - base);
    }
    double fileBytes = 0;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        fileBytes += static_cast<double>(entry.file_size());
        ++files;
    }
    state.counters["pages"] = tree.pageCount();
    state.counters["files"] = static_cast<double>(files);
    state.counters["file_bytes"] = fileBytes;
    state.counters["peak_extra_heap_bytes"] = static_cast<double>(extraPeak);
    state.counters["heap_per_file_byte"] = static_cast<double>(extraPeak) / fileBytes;
}
BENCHMARK(WriteMap)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace bw

BENCHMARK_MAIN();
