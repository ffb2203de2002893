// The bytes of a project file, as any file at a project's path may hold them.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "project/project_file.h"
#include "sitetree/tree_rebuild.h"

namespace bw {
namespace {

// Every item depth first, with its depth and the record a project keeps of it.
struct KeptItem {
    std::uint32_t depth;
    std::u16string name;
    ItemKind kind;
    PageState state;
    ItemImage image;
    std::uint8_t inMap, visited, userChoices, hasDate, isNew, flags;
    ChangeFrequency changeFrequency;
    MapExclusion exclusion;
    float priority;
    std::uint64_t fileTime;
    std::uint16_t statusCode;
    std::u16string blockingRule, canonicalAddress, redirectTarget;

    bool operator==(const KeptItem&) const = default;
};

std::vector<KeptItem> KeptItems(const SiteTree& tree) {
    std::vector<KeptItem> items;
    (void)VisitDepthFirst(tree, [&](std::uint32_t index, std::uint32_t depth) {
        const ItemRecord r = ReadItemRecord(tree, index);
        items.push_back({depth, std::u16string(r.name), r.kind, r.state, r.image, r.inMap,
                         r.visited, r.facts.userChoices, r.facts.hasDate, r.facts.isNew,
                         r.facts.flags, r.facts.changeFrequency, r.facts.exclusion,
                         r.facts.priority, r.facts.fileTime, r.facts.statusCode,
                         std::u16string(r.blockingRule), std::u16string(r.canonicalAddress),
                         std::u16string(r.redirectTarget)});
        return true;
    });
    return items;
}

std::u16string ScratchProject() {
    static const std::string path = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "bw-fuzz-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) std::abort();
        return folder + "/again.bwproj";
    }();
    return {path.begin(), path.end()};
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bw;
    ProjectSettings settings;
    SiteTree tree;
    std::u16string reason;
    if (!ReadProjectImage({data, size}, settings, tree, reason)) {
        BW_FUZZ_CHECK(tree.count() == 0 && !reason.empty());
        return 0;
    }
    // What opens is a tree of named segments below a site of a real name...
    const std::vector<KeptItem> items = KeptItems(tree);
    BW_FUZZ_CHECK(items.size() == tree.count() && tree.siteName().size() >= 5);
    for (const KeptItem& item : items)
        BW_FUZZ_CHECK(!item.name.empty() && item.name.find(u'/') == std::u16string::npos);
    // ...and saves and opens again as itself.
    std::u16string problem;
    BW_FUZZ_CHECK(SaveProject(ScratchProject(), settings, tree, problem));
    ProjectSettings again;
    SiteTree reopened;
    BW_FUZZ_CHECK(OpenProject(ScratchProject(), again, reopened, problem));
    BW_FUZZ_CHECK(KeptItems(reopened) == items);
    BW_FUZZ_CHECK(again == settings);
    BW_FUZZ_CHECK(reopened.siteChangeFrequency() == tree.siteChangeFrequency());
    BW_FUZZ_CHECK(reopened.siteScheme() == tree.siteScheme());
    return 0;
}
