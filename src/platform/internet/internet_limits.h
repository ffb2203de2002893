#pragma once

#include <cstddef>

namespace bw {

// The most bytes of one file that an FTP download reads; a larger file fails.
inline constexpr std::size_t MAX_FTP_FILE_BYTES = 64 * 1024 * 1024;

// Time limits of one Internet request. A request that exceeds any of them
// fails with InternetError::TIMEOUT.
struct InternetLimits {
    long connectMilliseconds = 15'000;  // to establish each connection
    long stallSeconds = 30;             // less than one byte per second for this long
    long totalMilliseconds = 120'000;   // the whole request, redirects included
    long replySeconds = 30;             // for each FTP reply, from the greeting on
    long acceptMilliseconds = 15'000;   // for an FTP server to connect back in active mode
};

}  // namespace bw
