#include "platform/internet/fetch_pool.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "platform/internet/curl_transfer.h"
#include "platform/internet/retry_after.h"
#include "platform/services/clock.h"

namespace bw {
namespace {

bool AsksToComeBack(const HttpResponse& response) {
    return (response.status == 429 || response.status == 503) && response.retryAfter;
}

// "under 1024 bytes a second for 15 s": the floor a reply too slow fell under.
std::string SpeedFloorText(const FetchLimits& limits) {
    const std::uint32_t windowMs = limits.slowWindowMs;
    const std::string window = windowMs % 1000 == 0 ? std::to_string(windowMs / 1000) + " s"
                                                    : std::to_string(windowMs) + " ms";
    return "under " + std::to_string(limits.minBytesPerSecond) + " bytes a second for " + window;
}

}  // namespace

FetchPool::FetchPool(FetchSettings newSettings) : settings(std::move(newSettings)) {
    settings.connections = std::clamp(settings.connections, FetchSettings::MIN_CONNECTIONS,
                                      FetchSettings::MAX_CONNECTIONS);
}

FetchPool::~FetchPool() {
    for (const FetchId id : running) {
        curl_multi_remove_handle(multi, entries.at(id).transfer->Handle());
    }
    entries.clear();
    if (multi != nullptr) curl_multi_cleanup(multi);
    if (share != nullptr) curl_share_cleanup(share);
}

bool FetchPool::Open(std::string& reason) {
    if (multi != nullptr) return true;
    InitialiseCurlOnce();
    certificates = TrustedCertificates::FromEnvironment();
    share = curl_share_init();
    multi = curl_multi_init();
    if (share == nullptr || multi == nullptr) {
        reason = "libcurl cannot make its handles";
        if (multi != nullptr) curl_multi_cleanup(multi);
        multi = nullptr;
        return false;
    }
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    const long connections = settings.connections;
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    curl_multi_setopt(multi, CURLMOPT_MAX_CONCURRENT_STREAMS, connections);
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, connections + 1);
    return true;
}

FetchId FetchPool::Add(std::string url) {
    return Queue(std::make_unique<HttpTransfer>(std::move(url), HttpTransfer::Kind::GET,
                                                settings.limits.maxBodyBytes));
}

FetchId FetchPool::AddConnectionTest(std::string url) {
    return Queue(std::make_unique<HttpTransfer>(std::move(url), HttpTransfer::Kind::CONNECT,
                                                settings.limits.maxBodyBytes));
}

FetchId FetchPool::Queue(std::unique_ptr<HttpTransfer> transfer) {
    const FetchId id = ++lastId;
    Entry& entry = entries[id];
    const bool ready = multi != nullptr && transfer->Prepare(settings, share, certificates);
    entry.transfer = std::move(transfer);
    if (stopped) {
        entry.transfer->FinishAs(TransferEnd::STOPPED, entry.response);
        entry.done = true;
    } else if (!ready) {
        entry.response = HttpResponse{};
        entry.response.outcome = FetchOutcome::REFUSED;
        entry.done = true;
    } else {
        queue.push_back(id);
    }
    return id;
}

bool FetchPool::IsDone(FetchId id) const {
    const auto found = entries.find(id);
    return found == entries.end() || found->second.done;
}

HttpResponse FetchPool::Take(FetchId id) {
    const auto found = entries.find(id);
    if (found == entries.end() || !found->second.done) return {};
    HttpResponse response = std::move(found->second.response);
    entries.erase(found);
    return response;
}

HttpResponse FetchPool::Fetch(std::string url) {
    const FetchId id = Add(std::move(url));
    Wait(id);
    return Take(id);
}

void FetchPool::Wait(FetchId id) {
    if (IsDone(id)) return;
    const auto queued = std::find(queue.begin(), queue.end(), id);
    if (queued != queue.end()) {
        queue.erase(queued);
        queue.push_front(id);
    }
    while (!IsDone(id)) {
        if (settings.keepGoing && !settings.keepGoing()) {
            Stop();
            return;
        }
        const std::uint32_t wait = std::min(Step(), FetchSettings::WAIT_SLICE_MS);
        if (IsDone(id)) return;
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait), nullptr);
    }
}

void FetchPool::Pump() {
    if (multi != nullptr && !stopped) (void)Step();
}

std::uint32_t FetchPool::Step() {
    std::uint64_t now = ClockMilliseconds();
    ExcuseUndrivenTime(now);
    (void)StartReady(now);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    now = ClockMilliseconds();
    lastStepMs = now;
    CollectEnded(now);
    EndIdleAndSlow(now);
    const std::uint32_t untilStart = StartReady(now);
    return untilStart == 0 ? FetchSettings::WAIT_SLICE_MS : untilStart;
}

std::uint32_t FetchPool::StartReady(std::uint64_t nowMs) {
    while (!queue.empty() && running.size() < settings.connections) {
        std::uint64_t due = holdUntilMs;
        if (anyStarted) due = std::max(due, lastStartMs + settings.pauseMs);
        if (nowMs < due) return static_cast<std::uint32_t>(std::max<std::uint64_t>(1, due - nowMs));
        const FetchId id = queue.front();
        queue.pop_front();
        Entry& entry = entries.at(id);
        entry.transfer->Started(nowMs);
        if (curl_multi_add_handle(multi, entry.transfer->Handle()) != CURLM_OK) {
            entry.response = HttpResponse{};
            entry.response.outcome = FetchOutcome::REFUSED;
            entry.done = true;
            continue;
        }
        running.push_back(id);
        lastStartMs = nowMs;
        anyStarted = true;
    }
    return 0;
}

void FetchPool::CollectEnded(std::uint64_t nowMs) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        const CURLcode code = message->data.result;
        const auto found = std::find_if(running.begin(), running.end(), [&](FetchId id) {
            return entries.at(id).transfer.get() == transfer;
        });
        if (found == running.end()) continue;
        const FetchId id = *found;
        Remove(id);
        Entry& entry = entries.at(id);
        transfer->Finish(code, entry.response);
        std::uint32_t delayMs = 0;
        if (!entry.retried && AsksToComeBack(entry.response) &&
            RetryAfterDelay(*entry.response.retryAfter, std::time(nullptr),
                            FetchSettings::MAX_RETRY_WAIT_MS, delayMs)) {
            entry.retried = true;
            entry.response = HttpResponse{};
            transfer->Restart();
            holdUntilMs = std::max(holdUntilMs, nowMs + delayMs);
            queue.push_front(id);
            continue;
        }
        entry.done = true;
    }
}

void FetchPool::ExcuseUndrivenTime(std::uint64_t nowMs) {
    // Waits come in slices, so a longer gap between two steps is time the pool was not driven.
    constexpr std::uint64_t DRIVEN_GAP_MS = 4 * FetchSettings::WAIT_SLICE_MS;
    if (lastStepMs != 0 && nowMs - lastStepMs > DRIVEN_GAP_MS) {
        for (const FetchId id : running) entries.at(id).transfer->Excuse(nowMs - lastStepMs, nowMs);
    }
}

void FetchPool::EndIdleAndSlow(std::uint64_t nowMs) {
    const FetchLimits& limits = settings.limits;
    for (std::size_t i = 0; i < running.size();) {
        const FetchId id = running[i];
        Entry& entry = entries.at(id);
        if (nowMs - entry.transfer->LastProgressMs() > limits.idleTimeoutMs) {
            Remove(id);
            entry.transfer->FinishAs(TransferEnd::TIMED_OUT, entry.response);
            entry.done = true;
        } else if (entry.transfer->BelowSpeedFloor(nowMs, limits)) {
            Remove(id);
            entry.transfer->FinishAs(TransferEnd::TOO_SLOW, entry.response, SpeedFloorText(limits));
            entry.done = true;
        } else {
            ++i;
        }
    }
}

void FetchPool::Remove(FetchId id) {
    curl_multi_remove_handle(multi, entries.at(id).transfer->Handle());
    running.erase(std::find(running.begin(), running.end(), id));
}

void FetchPool::Stop() {
    stopped = true;
    while (!running.empty()) {
        const FetchId id = running.back();
        Remove(id);
        Entry& entry = entries.at(id);
        entry.transfer->FinishAs(TransferEnd::STOPPED, entry.response);
        entry.done = true;
    }
    for (const FetchId id : queue) {
        Entry& entry = entries.at(id);
        entry.transfer->FinishAs(TransferEnd::STOPPED, entry.response);
        entry.done = true;
    }
    queue.clear();
}

}  // namespace bw
