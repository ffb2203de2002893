// A "Last-Modified:" value as a server may send it.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "httpcrawl/http_date.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::HttpDate date;
    (void)bw::ParseHttpDate(bw::fuzz::AsBytes(data, size), date);
    BW_FUZZ_CHECK(date.wMonth <= 12);
    BW_FUZZ_CHECK(date.wDayOfWeek <= 6);
    BW_FUZZ_CHECK(date.wMilliseconds == 0);
    if (bw::IsCalendarDate(date.wYear, date.wMonth, date.wDay)) {
        BW_FUZZ_CHECK(date.wYear >= 1 && date.wYear <= 9999);
        BW_FUZZ_CHECK(date.wMonth >= 1 && date.wDay >= 1 && date.wDay <= 31);
    }
    return 0;
}
