#include "ftpcrawl/ftp_connection.h"

#include <algorithm>
#include <utility>

#include "content/utf8_text.h"
#include "ftpcrawl/ftp_listing.h"
#include "platform/services/sleep.h"
#include "reporting/processing_log.h"

namespace bw {
namespace {

// Why the session's last operation failed: its error's description and, when the server
// answered, the reply ("The server refused the request: 550 No such file or directory.").
std::u16string FailureReason(const FtpSession& session) {
    std::u16string reason(session.LastErrorText());
    const int code = session.LastReplyCode();
    if (code == 0) return reason;
    if (!reason.empty() && reason.back() == u'.') reason.pop_back();
    const std::string digits = std::to_string(code);
    reason += u": ";
    reason.append(digits.begin(), digits.end());
    if (!session.LastReplyText().empty()) {
        reason += u' ';
        reason += session.LastReplyText();
    }
    return reason;
}

}  // namespace

FtpConnection::FtpConnection(const FtpCrawlRequest& request, ProcessingLog& log,
                             const InternetLimits& limits, std::function<bool()> keepGoing)
    : request(request),
      log(log),
      keepGoing(std::move(keepGoing)),
      session(limits),
      internet(this->keepGoing) {
    session.SetKeepGoing(this->keepGoing);
}

bool FtpConnection::Open(FtpListingReply& rootListing) {
    for (int cycle = 0; cycle < FTP_CONNECT_CYCLES; ++cycle) {
        if (cycle > 0 && !Pause()) return false;
        bool lastChance = false;
        if (Cycle(rootListing, lastChance)) return true;
        if (lastChance) return false;
    }
    return false;
}

bool FtpConnection::Cycle(FtpListingReply& rootListing, bool& lastChance) {
    log.SelectStage(STAGE_FTP_ATTEMPT);
    if (!session.SetLogin(request.server, request.userName, request.password)) {
        // The field can never name a server; it is not shown, as it may hold a password.
        LogFailure();
        lastChance = true;
        return false;
    }
    log.LogStage(LOG_OK);

    log.SelectStage(STAGE_FTP_OPEN);
    if (std::string reason; !internet.Open(reason)) {
        (void)log.LogFailure({}, Utf8ToWide(reason));
        return false;
    }
    log.LogStage(LOG_OK);

    // A refused login is tried in no other mode or cycle: the password stays the same, and
    // every attempt brings the account nearer to being locked.
    const auto ends = [this] {
        return session.LastFailure() == FtpFailure::LOGIN_REFUSED ||
               session.LastFailure() == FtpFailure::STOPPED;
    };
    if (LogIn(FtpMode::PASSIVE, rootListing) || (!ends() && LogIn(FtpMode::ACTIVE, rootListing))) {
        return true;
    }
    lastChance = ends();
    return false;
}

bool FtpConnection::LogIn(FtpMode mode, FtpListingReply& rootListing) {
    log.SelectStage(mode == FtpMode::PASSIVE ? STAGE_FTP_PASSIVE : STAGE_FTP_ACTIVE);
    // One byte over the reader's cap, so that a longer listing shows as such.
    if (session.LogIn(mode, MAX_LISTING_BYTES + 1, rootListing)) {
        log.LogStage(LOG_OK, request.server);
        return true;
    }
    LogFailure(request.server);
    return false;
}

FtpStepEnd FtpConnection::RunStep(const std::function<bool()>& attempt) {
    int retries = FTP_RETRIES;
    int reconnects = FTP_RECONNECTS;
    for (;;) {
        if (attempt()) return FtpStepEnd::DONE;
        switch (session.LastFailure()) {
            case FtpFailure::STOPPED:
                return FtpStepEnd::STOPPED;
            case FtpFailure::LOGIN_REFUSED:
                return FtpStepEnd::CONNECTION_LOST;
            case FtpFailure::TRANSIENT:
                break;
            case FtpFailure::PERMANENT:
            case FtpFailure::NONE:
                return FtpStepEnd::GIVEN_UP;
        }
        if (retries > 0) {
            --retries;
            if (!Pause()) return FtpStepEnd::STOPPED;
            continue;
        }
        if (reconnects == 0) return FtpStepEnd::GIVEN_UP;
        FtpListingReply root;
        if (!Open(root)) {
            return session.LastFailure() == FtpFailure::STOPPED || !keepGoing()
                       ? FtpStepEnd::STOPPED
                       : FtpStepEnd::CONNECTION_LOST;
        }
        --reconnects;
        retries = FTP_RETRIES;
    }
}

void FtpConnection::LogFailure(std::u16string_view detail) {
    if (session.LastFailure() == FtpFailure::STOPPED) return;
    (void)log.LogFailure(detail, FailureReason(session));
}

bool FtpConnection::Pause() {
    for (std::uint32_t slept = 0; slept < FTP_RETRY_DELAY_MS; slept += FTP_PAUSE_SLICE_MS) {
        SleepMilliseconds(std::min(FTP_PAUSE_SLICE_MS, FTP_RETRY_DELAY_MS - slept));
        if (!keepGoing()) return false;
    }
    return true;
}

void FtpConnection::Close() { session.Close(); }

}  // namespace bw
