#include "ftpcrawl/ftp_connection.h"

#include "ftpcrawl/ftp_listing.h"
#include "platform/files/format_system_error.h"
#include "platform/services/sleep.h"
#include "reporting/processing_log.h"

namespace bw {
namespace {

// The server's reply as a log detail: its code and text; empty when no reply came.
std::u16string ServerText(const FtpSession& session) {
    const int code = session.LastReplyCode();
    if (code == 0) return {};
    const std::string digits = std::to_string(code);
    std::u16string text(digits.begin(), digits.end());
    if (!session.LastReplyText().empty()) {
        text += u' ';
        text += session.LastReplyText();
    }
    return text;
}

}  // namespace

bool FtpConnection::Open(FtpListingReply& rootListing) {
    for (int cycle = 0; cycle < FTP_CONNECT_CYCLES; ++cycle) {
        if (cycle > 0) SleepMilliseconds(FTP_RETRY_DELAY_MS);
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
    internet.Close();
    if (!internet.Open()) {
        std::u16string systemText;
        FormatErrorText(static_cast<std::uint32_t>(internet.LastError()), internet.LastErrorText(),
                        systemText);
        log.LogStage(LOG_FAILED, systemText);
        return false;
    }
    log.LogStage(LOG_OK);

    // A refused login is tried in no other mode or cycle: the password stays the same, and
    // every attempt brings the account nearer to being locked.
    const auto refused = [this] { return session.LastFailure() == FtpFailure::LOGIN_REFUSED; };
    if (LogIn(FtpMode::PASSIVE, rootListing) ||
        (!refused() && LogIn(FtpMode::ACTIVE, rootListing))) {
        return true;
    }
    lastChance = refused();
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
            SleepMilliseconds(FTP_RETRY_DELAY_MS);
            continue;
        }
        if (reconnects == 0) return FtpStepEnd::GIVEN_UP;
        FtpListingReply root;
        if (!Open(root)) return FtpStepEnd::CONNECTION_LOST;
        --reconnects;
        retries = FTP_RETRIES;
    }
}

void FtpConnection::LogFailure(std::u16string_view detail) {
    std::u16string systemText;
    FormatErrorText(static_cast<std::uint32_t>(session.LastError()), session.LastErrorText(),
                    systemText);
    log.LogStage(LOG_FAILED, detail, systemText, ServerText(session));
}

void FtpConnection::Close() {
    session.Close();
    internet.Close();
}

}  // namespace bw
