#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

#include "platform/internet/fetch_settings.h"
#include "platform/internet/http_response.h"
#include "platform/internet/http_transfer.h"

namespace bw {

// Names one fetch of a pool; never 0.
using FetchId = std::uint32_t;

// The HTTP client of a crawl, on libcurl's multi interface: fetches are queued and run up to
// settings.connections at once over kept connections (HTTP/1.1 keep-alive, or streams of one
// HTTP/2 connection where the server offers it), sharing DNS answers and TLS sessions. Every
// fetch gets FetchLimits: a transfer that receives nothing for idleTimeoutMs ends TIMED_OUT,
// one that stays under the speed floor ends TOO_SLOW.
//
// Politeness: starts are spaced by settings.pauseMs; a 429 or 503 reply with a readable
// Retry-After is tried once more after the wait it asks for (at most MAX_RETRY_WAIT_MS),
// and no fetch starts before then.
//
// Transfers move only inside Wait and Pump. Waits are served in slices of at most
// WAIT_SLICE_MS, asking settings.keepGoing between them; when it answers false, every fetch
// ends STOPPED, and so does every fetch added later. One thread.
class FetchPool {
  public:
    explicit FetchPool(FetchSettings settings);
    ~FetchPool();
    FetchPool(const FetchPool&) = delete;
    FetchPool& operator=(const FetchPool&) = delete;

    // Makes the multi and share handles. False (reason says why) when libcurl cannot.
    [[nodiscard]] bool Open(std::string& reason);
    [[nodiscard]] const FetchSettings& Settings() const { return settings; }

    // Queues a GET of url (absolute, UTF-8, encoded). An address that cannot be asked for
    // (IsRequestableUrl), or any address while the pool is closed, ends at once REFUSED with
    // nothing sent.
    [[nodiscard]] FetchId Add(std::string url);
    // Queues a connection to the host of url (with the TLS handshake for https), which is
    // closed again: SUCCESS, NAME_NOT_FOUND, NO_CONNECTION (systemError why), TIMED_OUT,
    // INSECURE (failureText why) or STOPPED.
    [[nodiscard]] FetchId AddConnectionTest(std::string url);

    // Runs the pool until fetch id has ended (a queued id goes to the front of the queue).
    void Wait(FetchId id);
    // Runs whatever is ready without waiting.
    void Pump();

    [[nodiscard]] bool IsDone(FetchId id) const;
    // The response of an ended fetch (Wait for it first); the pool forgets the fetch.
    [[nodiscard]] HttpResponse Take(FetchId id);
    // Add, Wait and Take in one.
    [[nodiscard]] HttpResponse Fetch(std::string url);

    [[nodiscard]] bool Stopped() const { return stopped; }

  private:
    struct Entry {
        std::unique_ptr<HttpTransfer> transfer;
        HttpResponse response;
        bool done = false;
        bool retried = false;
    };

    FetchId Queue(std::unique_ptr<HttpTransfer> transfer);
    void EndAt(FetchId id, Entry& entry);
    // Starts queued fetches while a connection is free and the pause and any Retry-After
    // wait allow. Answers how long until the next one may start (0: none waiting for time).
    std::uint32_t StartReady(std::uint64_t nowMs);
    void CollectEnded(std::uint64_t nowMs);
    // Ends the transfers idle for longer than the limits allow (TIMED_OUT) or below their
    // speed floor (TOO_SLOW).
    void EndIdleAndSlow(std::uint64_t nowMs);
    void Remove(FetchId id);
    // Runs the transfers once; answers the longest wait before something needs the pool.
    std::uint32_t Step();
    // Time in which nobody drove the pool (the crawl was busy elsewhere) moved no transfer,
    // so it counts against none of them: neither as idle time nor against the speed floor.
    void ExcuseUndrivenTime(std::uint64_t nowMs);
    void Stop();

    FetchSettings settings;
    TrustedCertificates certificates;
    CURLM* multi = nullptr;
    CURLSH* share = nullptr;
    std::unordered_map<FetchId, Entry> entries;
    std::deque<FetchId> queue;
    std::vector<FetchId> running;
    FetchId lastId = 0;
    std::uint64_t lastStartMs = 0;
    std::uint64_t lastStepMs = 0;  // when the transfers last moved (0: never)
    bool anyStarted = false;
    std::uint64_t holdUntilMs = 0;
    bool stopped = false;
};

}  // namespace bw
