#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "platform/internet/connect_route.h"
#include "platform/internet/fetch_settings.h"
#include "platform/internet/http_response.h"
#include "platform/internet/reply_collector.h"

namespace bw {

// Host and path of an address asked for may have at most this many bytes together.
inline constexpr std::size_t MAX_HOST_AND_PATH_BYTES = 979;

// True when url can be asked for: "http://" or "https://", then a host and path of at most
// MAX_HOST_AND_PATH_BYTES without spaces or control bytes (which would end the request line
// early or add header lines).
[[nodiscard]] bool IsRequestableUrl(std::string_view url);

// Where a pool's transfers find the certificates they trust, read from the environment
// once: SSL_CERT_FILE and SSL_CERT_DIR replace the system's file and folder, as they do for
// the tools built on OpenSSL. Empty: the system's.
struct TrustedCertificates {
    std::string file;
    std::string folder;

    [[nodiscard]] static TrustedCertificates FromEnvironment();
};

// One request of a FetchPool on a libcurl easy handle of its own: a GET of an http or https
// address, its reply collected as it arrives, or (CONNECT) a connection alone, with the TLS
// handshake for https. Keep-alive, HTTP/2 over TLS and every content coding libcurl knows
// are asked for; redirects are not followed. Not copyable; the handle is cleaned up with the
// object, which must have left its multi handle by then.
class HttpTransfer {
  public:
    enum class Kind : std::uint8_t { GET, CONNECT };

    HttpTransfer(std::string url, Kind kind, std::size_t maxBodyBytes);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Sets the handle up for the url with settings, share (connections' DNS answers and TLS
    // sessions; may be null) and the certificates. False when the address cannot be asked
    // for (IsRequestableUrl) or libcurl refuses it: the transfer then must not run.
    [[nodiscard]] bool Prepare(const FetchSettings& settings, CURLSH* share,
                               const TrustedCertificates& certificates);

    [[nodiscard]] CURL* Handle() const { return handle; }

    // Marks the start of a run (ClockMilliseconds); the idle time counts from here and from
    // every byte of the reply, and the first window of the speed floor starts here.
    void Started(std::uint64_t nowMs);
    [[nodiscard]] std::uint64_t LastProgressMs() const { return lastProgressMs; }
    // True when the window of the speed floor that limits sets has passed by nowMs with fewer
    // bytes than the floor asks; a window that met it is followed by the next one. Never for a
    // CONNECT, which its connection time limit bounds.
    [[nodiscard]] bool BelowSpeedFloor(std::uint64_t nowMs, const FetchLimits& limits);
    // Leaves gapMs, which ended at nowMs, out of the idle time and the speed floor's window:
    // time in which the transfer could not move.
    void Excuse(std::uint64_t gapMs, std::uint64_t nowMs);

    // The response of a run that libcurl ended with code.
    void Finish(CURLcode code, HttpResponse& response);
    // The response of a run ended by the pool (STOPPED, TIMED_OUT when idle too long,
    // TOO_SLOW under the speed floor), with detail to say why.
    void FinishAs(TransferEnd end, HttpResponse& response, std::string_view detail = {});

    // Prepares a second run of the same request (after a Retry-After); the reply so far is
    // dropped.
    void Restart();

  private:
    // A NO_CONNECTION that libcurl ended with code becomes NAME_NOT_FOUND when a name did not
    // resolve, else gets the system's error of the last attempt.
    void NoteConnectionFailure(CURLcode code, HttpResponse& response) const;
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

    std::string url;
    Kind kind;
    std::size_t maxBodyBytes;
    CURL* handle = nullptr;
    ConnectRoute route;
    ReplyCollector collector;
    std::uint64_t lastProgressMs = 0;
    std::uint64_t receivedBytes = 0;  // of the reply, headers and body, since Started
    std::uint64_t windowStartMs = 0;
    std::uint64_t windowStartBytes = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace bw
