#include "platform/internet/ftp_session.h"

#include <utility>

#include "platform/codepage/utf8.h"
#include "platform/codepage/wipe_text.h"
#include "platform/internet/ftp_reply_line.h"
#include "platform/internet/ftp_url.h"

namespace bw {
namespace {

// MLSD answered with one of these: the server does not know the command.
bool MeansCommandUnknown(int replyCode) {
    return replyCode == 500 || replyCode == 501 || replyCode == 502 || replyCode == 504;
}

bool IsRefusalError(InternetError error) {
    return error == InternetError::SERVER_REFUSED || error == InternetError::LOGIN_REFUSED;
}

std::size_t DropData(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

std::size_t FtpSession::DataSink::Collect(char* data, std::size_t size, std::size_t count,
                                          void* user) {
    auto& sink = *static_cast<DataSink*>(user);
    const std::size_t received = size * count;
    const std::size_t room = sink.maxBytes - sink.bytes.size();
    if (received > room) {
        sink.bytes.append(data, room);
        sink.overflowed = true;
        return CURL_WRITEFUNC_ERROR;
    }
    sink.bytes.append(data, received);
    return received;
}

FtpSession::~FtpSession() {
    transfer.reset();
    WipeText(password);
}

bool FtpSession::SetLogin(std::u16string_view server, std::u16string_view userName,
                          std::u16string_view userPassword) {
    Close();
    replies.Clear();
    serverUrl.clear();
    user.clear();
    WipeText(password);
    listingCommand = FtpListingCommand::MLSD;
    std::string url;
    if (!FtpServerUrl(server, url)) {
        return Fail({InternetError::INVALID_URL, FtpFailure::PERMANENT}, {});
    }
    serverUrl = std::move(url);
    AppendUtf16AsUtf8(userName, user);
    AppendUtf16AsUtf8(userPassword, password);
    return Succeed();
}

bool FtpSession::LogIn(FtpMode dataMode, std::size_t maxListingBytes,
                       FtpListingReply& rootListing) {
    rootListing = {};
    replies.Clear();
    loggedIn = false;
    if (serverUrl.empty()) return Fail({InternetError::INVALID_HANDLE, FtpFailure::PERMANENT}, {});
    if (!transfer) {
        transfer.emplace();
        if (!transfer->IsValid()) {
            transfer.reset();
            return Fail({InternetError::OUT_OF_MEMORY, FtpFailure::TRANSIENT}, {});
        }
        // Given once per handle, so libcurl holds one copy of the password, not one per
        // transfer.
        curl_easy_setopt(transfer->Handle(), CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(transfer->Handle(), CURLOPT_PASSWORD, password.c_str());
    }
    mode = dataMode;
    std::string url;
    loggedIn = RemoteUrl({}, true, url) && List(url, maxListingBytes, true, rootListing);
    return loggedIn;
}

bool FtpSession::ListDirectory(std::span<const std::string> directory, std::size_t maxBytes,
                               FtpListingReply& listing) {
    listing = {};
    std::string url;
    return StartOperation() && RemoteUrl(directory, true, url) &&
           List(url, maxBytes, false, listing);
}

bool FtpSession::ReadFile(std::span<const std::string> file, std::string& content) {
    content.clear();
    std::string url;
    if (!StartOperation() || !RemoteUrl(file, false, url)) return false;
    DataSink sink{{}, MAX_FTP_FILE_BYTES};
    CURLcode code = CURLE_OK;
    if (!Run(url, {}, &sink, code)) return false;
    if (sink.overflowed) {
        return Fail({InternetError::FILE_TOO_LARGE, FtpFailure::PERMANENT}, replies.Last());
    }
    if (code != CURLE_OK || replies.Last().code >= 400) return FailTransfer(code);
    content = std::move(sink.bytes);
    return Succeed();
}

bool FtpSession::ModificationTime(std::span<const std::string> file, std::int64_t& seconds) {
    std::string url;
    if (!StartOperation() || !RemoteUrl(file, false, url)) return false;
    Request request;
    request.timeOnly = true;
    CURLcode code = CURLE_OK;
    if (!Run(url, request, nullptr, code)) return false;
    if (code != CURLE_OK) return FailTransfer(code);
    // Commands after MDTM may be refused harmlessly; only the time tells whether MDTM worked.
    curl_off_t time = -1;
    if (curl_easy_getinfo(transfer->Handle(), CURLINFO_FILETIME_T, &time) != CURLE_OK || time < 0) {
        const FtpReply& refusal = replies.LastRefusal();
        if (refusal.code != 0) return Fail(FtpRefusalOutcome(refusal.code), refusal);
        return Fail({InternetError::CONNECTION_FAILED, FtpFailure::PERMANENT}, replies.Last());
    }
    seconds = static_cast<std::int64_t>(time);
    return Succeed();
}

void FtpSession::Close() {
    transfer.reset();
    loggedIn = false;
}

std::u16string_view FtpSession::LastErrorText() const {
    return InternetErrorText(lastOutcome.error);
}

bool FtpSession::StartOperation() {
    replies.Clear();
    if (!loggedIn || !transfer) {
        return Fail({InternetError::INVALID_HANDLE, FtpFailure::PERMANENT}, {});
    }
    return true;
}

bool FtpSession::RemoteUrl(std::span<const std::string> names, bool directory, std::string& url) {
    url = serverUrl;
    if ((directory || !names.empty()) && AppendFtpPath(names, directory, url)) return true;
    return Fail({InternetError::INVALID_URL, FtpFailure::PERMANENT}, {});
}

bool FtpSession::List(const std::string& url, std::size_t maxBytes, bool freshConnection,
                      FtpListingReply& listing) {
    for (;;) {
        const FtpListingCommand command = listingCommand;
        Request request;
        request.listingCommand = command == FtpListingCommand::MLSD ? "MLSD" : nullptr;
        request.freshConnection = freshConnection;
        DataSink sink{{}, maxBytes};
        CURLcode code = CURLE_OK;
        if (!Run(url, request, &sink, code)) return false;
        if (sink.overflowed) {
            listing = {std::move(sink.bytes), command, true};
            return Succeed();
        }
        if (command == FtpListingCommand::MLSD && code == CURLE_FTP_COULDNT_RETR_FILE &&
            MeansCommandUnknown(replies.LastRefusal().code)) {
            listingCommand = FtpListingCommand::LIST;
            freshConnection = false;  // the refusal left the connection logged in
            continue;
        }
        if (code != CURLE_OK || replies.Last().code >= 400) return FailTransfer(code);
        listing = {std::move(sink.bytes), command, false};
        return Succeed();
    }
}

bool FtpSession::Run(const std::string& url, const Request& request, DataSink* sink,
                     CURLcode& code) {
    InternetError error = InternetError::NONE;
    if (!transfer->Prepare(url, "ftp", limits, limits.totalMilliseconds, error)) {
        return Fail({error, FtpFailure::PERMANENT}, {});
    }
    CURL* handle = transfer->Handle();
    curl_easy_setopt(handle, CURLOPT_FTPPORT, mode == FtpMode::ACTIVE ? "-" : nullptr);
    curl_easy_setopt(handle, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(handle, CURLOPT_FTP_USE_EPRT, 1L);
    curl_easy_setopt(handle, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(handle, CURLOPT_MAXCONNECTS, 1L);
    // libcurl files the address of every passive data connection, port and all, in its name
    // cache, and sweeps the whole cache before each lookup: n downloads would cost n squared.
    // Nothing is lost without it, as the control connection is kept.
    curl_easy_setopt(handle, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, request.freshConnection ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(handle, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    curl_easy_setopt(handle, CURLOPT_DIRLISTONLY, 0L);
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.listingCommand);
    curl_easy_setopt(handle, CURLOPT_NOBODY, request.timeOnly ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_FILETIME, request.timeOnly ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, FtpReplyCollector::OnHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &replies);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, sink != nullptr ? DataSink::Collect : DropData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, sink);
    code = transfer->Perform(keepGoing);
    // The sink goes when this returns; anything the connection still delivers is dropped.
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, DropData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
    return true;
}

bool FtpSession::Fail(FtpOutcome outcome, const FtpReply& reply) {
    lastOutcome = outcome;
    lastReplyCode = reply.code;
    lastReplyText = FtpReplyLine(reply, password);
    return false;
}

bool FtpSession::FailTransfer(CURLcode code) {
    const FtpOutcome outcome = FtpOutcomeOf(code, replies.Last().code, replies.LastRefusal().code);
    const bool refused = IsRefusalError(outcome.error) && replies.LastRefusal().code != 0;
    return Fail(outcome, refused ? replies.LastRefusal() : replies.Last());
}

bool FtpSession::Succeed() {
    lastOutcome = {};
    lastReplyCode = replies.Last().code;
    lastReplyText = FtpReplyLine(replies.Last(), password);
    return true;
}

}  // namespace bw
