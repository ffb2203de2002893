#pragma once

#include <functional>
#include <string>

#include "platform/internet/curl_transfer.h"
#include "platform/internet/reply_headers.h"

namespace bw {

// Sends one GET for url through transfer (already prepared) and reads the reply
// up to the end of its headers; no body is read and the connection is dropped
// then. Interim 1xx replies are skipped. Success: headers of the reply. Failure:
// false with error (the reply did not arrive complete, a limit ran out, or keepGoing, asked
// while waiting as CurlTransfer::Perform does, stopped it).
[[nodiscard]] bool RequestReplyHeaders(CurlTransfer& transfer, ReplyHeaders& headers,
                                       InternetError& error,
                                       const std::function<bool()>& keepGoing = {});

}  // namespace bw
