#pragma once

namespace bw {

// Time limits of one Internet request. A request that exceeds any of them
// fails with InternetError::TIMEOUT.
struct InternetLimits {
    long connectMilliseconds = 15'000;  // to establish each connection
    long stallSeconds = 30;             // less than one byte per second for this long
    long totalMilliseconds = 120'000;   // the whole request, redirects included
};

}  // namespace bw
