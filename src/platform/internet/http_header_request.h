#pragma once

#include <string>

#include "platform/internet/curl_transfer.h"
#include "platform/internet/reply_headers.h"

namespace bw {

// Sends one GET for url through transfer (already prepared) and reads the reply
// up to the end of its headers; no body is read and the connection is dropped
// then. Interim 1xx replies are skipped. Success: headers of the reply. Failure:
// false with error (the reply did not arrive complete, or a limit ran out).
[[nodiscard]] bool RequestReplyHeaders(CurlTransfer& transfer, ReplyHeaders& headers,
                                       InternetError& error);

}  // namespace bw
