#include "platform/internet/http_transfer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/internet/curl_transfer.h"
#include "platform/services/clock.h"

namespace bw {
namespace {

bool IsUnsafeByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

bool IsSecureChannelFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
            return true;
        default:
            return false;
    }
}

// Codes that say only that the connection ended or broke; no more is worth telling.
bool MeansConnectionEnded(CURLcode code) {
    return code == CURLE_GOT_NOTHING || code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR ||
           code == CURLE_PARTIAL_FILE;
}

TransferEnd EndOf(CURLcode code, bool collectorFull) {
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && collectorFull)) {
        return TransferEnd::COMPLETE;
    }
    if (code == CURLE_OPERATION_TIMEDOUT) return TransferEnd::TIMED_OUT;
    if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY ||
        code == CURLE_COULDNT_CONNECT) {
        return TransferEnd::NO_CONNECTION;
    }
    if (IsSecureChannelFailure(code)) return TransferEnd::INSECURE;
    return TransferEnd::CUT_OFF;
}

}  // namespace

bool IsRequestableUrl(std::string_view url) {
    std::size_t schemeLength = 0;
    if (url.starts_with("http://")) {
        schemeLength = 7;
    } else if (url.starts_with("https://")) {
        schemeLength = 8;
    } else {
        return false;
    }
    const std::string_view rest = url.substr(schemeLength);
    return !rest.empty() && rest.front() != '/' && rest.size() <= MAX_HOST_AND_PATH_BYTES &&
           std::none_of(rest.begin(), rest.end(), IsUnsafeByte);
}

TrustedCertificates TrustedCertificates::FromEnvironment() {
    TrustedCertificates certificates;
    if (const char* file = std::getenv("SSL_CERT_FILE"); file != nullptr) {
        certificates.file = file;
    }
    if (const char* folder = std::getenv("SSL_CERT_DIR"); folder != nullptr) {
        certificates.folder = folder;
    }
    return certificates;
}

HttpTransfer::HttpTransfer(std::string url, Kind kind, std::size_t maxBodyBytes)
    : url(std::move(url)), kind(kind), maxBodyBytes(maxBodyBytes), collector(maxBodyBytes) {
    InitialiseCurlOnce();
    handle = curl_easy_init();
}

HttpTransfer::~HttpTransfer() {
    if (handle != nullptr) curl_easy_cleanup(handle);
}

bool HttpTransfer::Prepare(const FetchSettings& settings, CURLSH* share,
                           const TrustedCertificates& certificates) {
    if (handle == nullptr || !IsRequestableUrl(url)) return false;
    InternetError ignored = InternetError::NONE;
    if (!route.Apply(handle, url, ignored)) return false;
    const FetchLimits& limits = settings.limits;
    curl_easy_setopt(handle, CURLOPT_PRIVATE, this);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    // Over TLS, where HTTP/2 may be offered, a fetch waits for a connection that may carry
    // several streams rather than opening another; plain HTTP is HTTP/1.1 and never does.
    curl_easy_setopt(handle, CURLOPT_PIPEWAIT, url.starts_with("https://") ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(handle, CURLOPT_SHARE, share);
    const long verify = settings.verifyCertificates ? 1L : 0L;
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, verify);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, verify * 2);
    if (!certificates.file.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, certificates.file.c_str());
    }
    if (!certificates.folder.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAPATH, certificates.folder.c_str());
    }
    if (!settings.userAgent.empty()) {
        curl_easy_setopt(handle, CURLOPT_USERAGENT, settings.userAgent.c_str());
    }
    if (kind == Kind::CONNECT) {
        curl_easy_setopt(handle, CURLOPT_CONNECT_ONLY, 1L);
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        // Every coding libcurl can undo.
        curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    }
    return curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK;
}

void HttpTransfer::Started(std::uint64_t nowMs) {
    lastProgressMs = nowMs;
    receivedBytes = 0;
    windowStartMs = nowMs;
    windowStartBytes = 0;
    errorBuffer[0] = '\0';
}

bool HttpTransfer::BelowSpeedFloor(std::uint64_t nowMs, const FetchLimits& limits) {
    if (kind == Kind::CONNECT || limits.minBytesPerSecond == 0 || limits.slowWindowMs == 0) {
        return false;
    }
    const std::uint64_t elapsedMs = nowMs - windowStartMs;
    if (elapsedMs < limits.slowWindowMs) return false;
    const std::uint64_t wanted = std::uint64_t{limits.minBytesPerSecond} * elapsedMs / 1000;
    if (receivedBytes - windowStartBytes < wanted) return true;
    windowStartMs = nowMs;
    windowStartBytes = receivedBytes;
    return false;
}

void HttpTransfer::Restart() { collector = ReplyCollector(maxBodyBytes); }

void HttpTransfer::Excuse(std::uint64_t gapMs, std::uint64_t nowMs) {
    lastProgressMs = std::min(lastProgressMs + gapMs, nowMs);
    windowStartMs = std::min(windowStartMs + gapMs, nowMs);
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    transfer.lastProgressMs = ClockMilliseconds();
    const std::size_t bytes = size * count;
    transfer.receivedBytes += bytes;
    return transfer.collector.AddHeaderLine({data, bytes}) ? bytes : 0;
}

std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    transfer.lastProgressMs = ClockMilliseconds();
    const std::size_t bytes = size * count;
    transfer.receivedBytes += bytes;
    return transfer.collector.AddBody({data, bytes}) ? bytes : CURL_WRITEFUNC_ERROR;
}

void HttpTransfer::Finish(CURLcode code, HttpResponse& response) {
    const TransferEnd end = EndOf(code, collector.IsFull());
    std::string detail;
    if (code == CURLE_OUT_OF_MEMORY && collector.Status() != 0 && !collector.HeadersEnded()) {
        // libcurl's way of refusing a header line beyond its own limit.
        detail = "a header line is longer than 100 KiB";
    } else if (code != CURLE_OK && !MeansConnectionEnded(code)) {
        detail = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    }
    if (kind == Kind::CONNECT) {
        response = HttpResponse{};
        response.outcome = code == CURLE_OK                ? FetchOutcome::SUCCESS
                           : end == TransferEnd::INSECURE  ? FetchOutcome::INSECURE
                           : end == TransferEnd::TIMED_OUT ? FetchOutcome::TIMED_OUT
                                                           : FetchOutcome::NO_CONNECTION;
        if (end == TransferEnd::INSECURE) response.failureText = detail;
    } else {
        collector.Finish(end, detail, response);
    }
    NoteConnectionFailure(code, response);
}

void HttpTransfer::NoteConnectionFailure(CURLcode code, HttpResponse& response) const {
    if (response.outcome != FetchOutcome::NO_CONNECTION) return;
    if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY) {
        response.outcome = FetchOutcome::NAME_NOT_FOUND;
        return;
    }
    long error = 0;
    if (curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &error) == CURLE_OK) {
        response.systemError = static_cast<int>(error);
    }
}

void HttpTransfer::FinishAs(TransferEnd end, HttpResponse& response, std::string_view detail) {
    collector.Finish(end, detail, response);
}

}  // namespace bw
