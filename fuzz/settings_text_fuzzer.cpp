// The user's settings file as anything may have left it: the settings read from it are in
// their ranges, and written and read again they stay the same.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bw::CrawlOptions options = bw::ReadSettingsText(bw::fuzz::AsBytes(data, size));
    BW_FUZZ_CHECK(options.http == options.http.Clamped());
    BW_FUZZ_CHECK(bw::ReadSettingsText(bw::SettingsText(options)) == options);
    return 0;
}
