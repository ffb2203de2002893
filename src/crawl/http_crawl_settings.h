#pragma once

#include <cstdint>

namespace bw {

// How the HTTP crawl treats the servers it reads: the user's choice, kept between runs.
struct HttpCrawlSettings {
    static constexpr std::uint32_t MIN_CONNECTIONS = 1;
    static constexpr std::uint32_t MAX_CONNECTIONS = 16;
    static constexpr std::uint32_t DEFAULT_CONNECTIONS = 4;
    // The longest pause between two requests that can be chosen.
    static constexpr std::uint32_t MAX_PAUSE_MS = 60'000;

    // Fetches that run at once (MIN_CONNECTIONS..MAX_CONNECTIONS).
    std::uint32_t connections = DEFAULT_CONNECTIONS;
    // The least time between the starts of two requests to the site (0..MAX_PAUSE_MS).
    std::uint32_t pauseMs = 0;
    // Certificates of https sites are verified; false only for a staging site whose
    // certificate the user chose not to check.
    bool verifyCertificates = true;

    bool operator==(const HttpCrawlSettings&) const = default;

    // The settings with every value brought into its range.
    [[nodiscard]] HttpCrawlSettings Clamped() const {
        HttpCrawlSettings clamped = *this;
        if (clamped.connections < MIN_CONNECTIONS) clamped.connections = MIN_CONNECTIONS;
        if (clamped.connections > MAX_CONNECTIONS) clamped.connections = MAX_CONNECTIONS;
        if (clamped.pauseMs > MAX_PAUSE_MS) clamped.pauseMs = MAX_PAUSE_MS;
        return clamped;
    }
};

}  // namespace bw
