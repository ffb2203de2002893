#include "generated_image.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "site_generator.h"

namespace bw::bench {

const GeneratedImage& GeneratedImage::OfSize(std::uint32_t pageCount, bool crawlerDirectives) {
    static std::map<std::pair<std::uint32_t, bool>, std::unique_ptr<GeneratedImage>> images;
    std::unique_ptr<GeneratedImage>& image = images[{pageCount, crawlerDirectives}];
    if (!image) image.reset(new GeneratedImage(pageCount, crawlerDirectives));
    return *image;
}

GeneratedImage::GeneratedImage(std::uint32_t pageCount, bool crawlerDirectives)
    : folder(temp.Path() + "/site"), pageList(temp.Path() + "/pages"), pageCount(pageCount) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    SiteShape shape;
    shape.pageCount = pageCount;
    shape.crawlerDirectives = crawlerDirectives;
    std::vector<std::string> pagePaths;
    if (error || !GenerateSite(folder, shape, pagePaths)) return;
    std::ofstream list(pageList, std::ios::binary);
    for (const std::string& path : pagePaths) list << folder << path << '\0';
    list.close();
    // The first reading brings the files into the page cache for every measurement after it.
    double seconds = 0;
    ready = list && CatAllPages(seconds);
}

bool GeneratedImage::CatAllPages(double& seconds) const {
    const std::string command = "xargs -0 cat < '" + pageList + "' > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const bool read = std::system(command.c_str()) == 0;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return read;
}

}  // namespace bw::bench
