#include "platform/internet/ftp_outcome.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(FtpOutcomeTest, RepliesAndLibcurlCodesTellTheKindOfFailure) {
    struct Case {
        const char* label;
        CURLcode code;
        int lastReply;
        int lastRefusal;
        InternetError error;
        FtpFailure failure;
    };
    using E = InternetError;
    using F = FtpFailure;
    const Case cases[] = {
        {"done", CURLE_OK, 226, 0, E::NONE, F::NONE},
        {"done after a harmless refusal", CURLE_OK, 350, 502, E::NONE, F::NONE},
        {"libcurl's empty listing on 450", CURLE_OK, 450, 450, E::SERVER_REFUSED, F::TRANSIENT},
        {"login refused", CURLE_LOGIN_DENIED, 530, 530, E::LOGIN_REFUSED, F::LOGIN_REFUSED},
        {"530 to another command", CURLE_REMOTE_ACCESS_DENIED, 530, 530, E::LOGIN_REFUSED,
         F::LOGIN_REFUSED},
        {"listing refused for now", CURLE_FTP_COULDNT_RETR_FILE, 451, 451, E::SERVER_REFUSED,
         F::TRANSIENT},
        {"file refused for good", CURLE_FTP_COULDNT_RETR_FILE, 550, 550, E::SERVER_REFUSED,
         F::PERMANENT},
        {"directory refused", CURLE_REMOTE_ACCESS_DENIED, 550, 550, E::SERVER_REFUSED,
         F::PERMANENT},
        {"passive mode refused", CURLE_FTP_WEIRD_PASV_REPLY, 502, 502, E::SERVER_REFUSED,
         F::PERMANENT},
        {"active mode refused", CURLE_FTP_PORT_FAILED, 500, 500, E::SERVER_REFUSED, F::PERMANENT},
        {"greeting: too many users", CURLE_FTP_WEIRD_SERVER_REPLY, 421, 421, E::SERVER_REFUSED,
         F::TRANSIENT},
        {"greeting that is no FTP", CURLE_FTP_WEIRD_SERVER_REPLY, 0, 0, E::CONNECTION_FAILED,
         F::TRANSIENT},
        {"cut off", CURLE_PARTIAL_FILE, 426, 426, E::TRANSFER_INCOMPLETE, F::TRANSIENT},
        {"cut off before the server connected back", CURLE_FTP_ACCEPT_FAILED, 426, 426,
         E::TRANSFER_INCOMPLETE, F::TRANSIENT},
        {"timed out", CURLE_OPERATION_TIMEDOUT, 230, 0, E::TIMEOUT, F::TRANSIENT},
        {"no connection back", CURLE_FTP_ACCEPT_TIMEOUT, 150, 0, E::TIMEOUT, F::TRANSIENT},
        {"data connection failed", CURLE_FTP_CANT_GET_HOST, 229, 0, E::CONNECTION_FAILED,
         F::TRANSIENT},
        {"dropped", CURLE_RECV_ERROR, 150, 0, E::CONNECTION_FAILED, F::TRANSIENT},
        {"refused connection", CURLE_COULDNT_CONNECT, 0, 0, E::CANNOT_CONNECT, F::TRANSIENT},
        {"unknown host", CURLE_COULDNT_RESOLVE_HOST, 0, 0, E::NAME_NOT_RESOLVED, F::TRANSIENT},
        {"bad address", CURLE_URL_MALFORMAT, 0, 0, E::INVALID_URL, F::PERMANENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FtpOutcome outcome = FtpOutcomeOf(c.code, c.lastReply, c.lastRefusal);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.failure, c.failure);
    }
}

}  // namespace
}  // namespace bw
