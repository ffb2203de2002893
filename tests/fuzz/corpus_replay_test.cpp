// Runs one fuzz target over every file of its seed corpus, so that the targets build with
// every compiler and their invariants hold on the seeds in the normal test suite. A broken
// invariant aborts the run with its message.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace bw {
namespace {

// BW_FUZZ_TARGET names the target, so that each replay has a test name of its own.
TEST(FuzzCorpusReplay, BW_FUZZ_TARGET) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BW_FUZZ_CORPUS_DIR)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size()),
                  0);
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

}  // namespace
}  // namespace bw
