#include "platform/internet/ftp_outcome.h"

#include "platform/internet/curl_transfer.h"

namespace bw {
namespace {

constexpr int LOGIN_REFUSED_REPLY = 530;
constexpr int TRANSFER_ABORTED_REPLY = 426;

// libcurl's codes for a command that the server answered with something other than the
// reply expected; the reply itself tells the kind of failure.
bool IsRefusal(CURLcode code) {
    switch (code) {
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_WEIRD_PASS_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_COULDNT_SET_TYPE:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_QUOTE_ERROR:
        case CURLE_FTP_PORT_FAILED:
        case CURLE_FTP_COULDNT_USE_REST:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_PRET_FAILED:
            return true;
        default:
            return false;
    }
}

}  // namespace

FtpOutcome FtpRefusalOutcome(int replyCode) {
    if (replyCode == LOGIN_REFUSED_REPLY) {
        return {InternetError::LOGIN_REFUSED, FtpFailure::LOGIN_REFUSED};
    }
    if (replyCode == TRANSFER_ABORTED_REPLY) {
        return {InternetError::TRANSFER_INCOMPLETE, FtpFailure::TRANSIENT};
    }
    if (replyCode >= 500 && replyCode <= 599) {
        return {InternetError::SERVER_REFUSED, FtpFailure::PERMANENT};
    }
    if (replyCode >= 400 && replyCode <= 499) {
        return {InternetError::SERVER_REFUSED, FtpFailure::TRANSIENT};
    }
    return {InternetError::CONNECTION_FAILED, FtpFailure::TRANSIENT};
}

FtpOutcome FtpOutcomeOf(CURLcode code, int lastReplyCode, int lastRefusalCode) {
    if (code == CURLE_OK) {
        return lastReplyCode >= 400 ? FtpRefusalOutcome(lastReplyCode) : FtpOutcome{};
    }
    if (code == CURLE_LOGIN_DENIED) {
        return {InternetError::LOGIN_REFUSED, FtpFailure::LOGIN_REFUSED};
    }
    if (IsRefusal(code)) return FtpRefusalOutcome(lastRefusalCode);
    switch (code) {
        case CURLE_URL_MALFORMAT:
            return {InternetError::INVALID_URL, FtpFailure::PERMANENT};
        case CURLE_PARTIAL_FILE:
            return {InternetError::TRANSFER_INCOMPLETE, FtpFailure::TRANSIENT};
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return {InternetError::TIMEOUT, FtpFailure::TRANSIENT};
        case CURLE_ABORTED_BY_CALLBACK:
            return {InternetError::STOPPED, FtpFailure::STOPPED};
        default:
            return {InternetErrorOfCurl(code), FtpFailure::TRANSIENT};
    }
}

}  // namespace bw
