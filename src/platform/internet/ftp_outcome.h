#pragma once

#include <curl/curl.h>

#include "platform/internet/internet_error.h"

namespace bw {

// How an FTP operation failed, which tells the crawl whether trying again can help.
enum class FtpFailure {
    NONE,
    TRANSIENT,      // may work later: 4xx replies, time-outs, lost, refused or cut-off connections
    PERMANENT,      // refused for good: 5xx replies, a file over the cap, an unusable address
    LOGIN_REFUSED,  // the login was refused (530): never retried with the same password
    STOPPED,        // the session's keep-going hook ended it: the caller is stopping
};

// What an FTP operation came to: the session's error code and the kind of failure.
struct FtpOutcome {
    InternetError error = InternetError::NONE;
    FtpFailure failure = FtpFailure::NONE;
};

// The outcome of one libcurl FTP transfer that ended with code, where lastReplyCode is the
// server's last reply and lastRefusalCode its last reply of 400 or more (0: none arrived). A
// transfer whose last reply is a refusal has failed even when libcurl reports success (libcurl
// takes a 450 to a listing command for an empty listing). A transfer that the keep-going
// hook aborted is STOPPED.
[[nodiscard]] FtpOutcome FtpOutcomeOf(CURLcode code, int lastReplyCode, int lastRefusalCode);

// The outcome of a refusal with the reply code: 530 refuses the login, other 5xx codes refuse
// for good, 4xx codes for now (426 reports a transfer cut off). A code below 400 (an
// unexpected reply) fails for now.
[[nodiscard]] FtpOutcome FtpRefusalOutcome(int replyCode);

}  // namespace bw
