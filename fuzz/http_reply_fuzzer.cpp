// A reply as a server may send it, handed to the reply collector as libcurl hands it over:
// header lines (each with its line feed) up to the first empty one, then the rest as body
// blocks. Whatever the bytes, the response must keep to its contract; no value carries a CR,
// LF or NUL.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/internet/reply_collector.h"

namespace bw {
namespace {

constexpr std::size_t BODY_CAP = 4096;
constexpr TransferEnd ENDS[] = {TransferEnd::COMPLETE, TransferEnd::CUT_OFF,
                                TransferEnd::NO_CONNECTION};

void CheckHeaderValue(const std::optional<std::string>& value) {
    if (!value) return;
    BW_FUZZ_CHECK(!value->empty());
    BW_FUZZ_CHECK(value->size() <= MAX_HEADER_VALUE_BYTES);
    BW_FUZZ_CHECK(value->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
}

void Check(std::string_view reply, TransferEnd end) {
    ReplyCollector collector(BODY_CAP);
    std::size_t position = 0;
    bool headersEnded = false;
    while (position < reply.size() && !headersEnded) {
        const std::size_t lineFeed = reply.find('\n', position);
        const std::size_t length =
            lineFeed == std::string_view::npos ? reply.size() - position : lineFeed + 1 - position;
        const std::string_view line = reply.substr(position, length);
        position += length;
        if (!collector.AddHeaderLine(line)) break;
        // An interim reply's headers are followed by the next reply's.
        const bool interim = collector.Status() >= 100 && collector.Status() < 200;
        headersEnded = line.find_first_not_of("\r\n") == std::string_view::npos && !interim;
    }
    const long status = collector.Status();
    for (std::size_t at = position; at < reply.size(); at += 7) {
        if (!collector.AddBody(reply.substr(at, 7))) break;
    }
    HttpResponse response;
    collector.Finish(end, "why", response);

    // A final status whose headers never ended is no answer, whatever it said, and neither is
    // a success cut off before any of its body.
    const bool bodyArrived = position < reply.size();
    const bool cutBeforeBody = status == 200 && end == TransferEnd::CUT_OFF && !bodyArrived;
    const bool answered = status >= 200 && headersEnded && !cutBeforeBody;
    const bool broken = status >= 200 && !answered;
    BW_FUZZ_CHECK((response.outcome == FetchOutcome::SUCCESS) == (answered && status == 200));
    BW_FUZZ_CHECK((response.outcome == FetchOutcome::BROKEN_REPLY) == broken);
    BW_FUZZ_CHECK(response.status == (answered ? status : 0));
    for (const auto* value : {&response.location, &response.contentLocation, &response.retryAfter,
                              &response.lastModified, &response.contentType}) {
        CheckHeaderValue(*value);
    }
    if (response.outcome == FetchOutcome::SUCCESS) {
        BW_FUZZ_CHECK(response.body.has_value());
        BW_FUZZ_CHECK(response.bodyLength == response.body->size());
        BW_FUZZ_CHECK(response.body->size() <= BODY_CAP);
        BW_FUZZ_CHECK(reply.substr(position).starts_with(*response.body));
        BW_FUZZ_CHECK(!response.failureText.has_value());
        return;
    }
    BW_FUZZ_CHECK(!response.body.has_value());
    BW_FUZZ_CHECK(response.bodyLength == 0);
    if (response.outcome == FetchOutcome::BROKEN_REPLY) {
        BW_FUZZ_CHECK(response.failureText.has_value() && !response.failureText->empty());
        return;
    }
    if (response.outcome == FetchOutcome::NO_CONNECTION) {
        BW_FUZZ_CHECK(!response.failureText.has_value());
        return;
    }
    BW_FUZZ_CHECK(response.outcome == FetchOutcome::FAILURE_STATUS);
    BW_FUZZ_CHECK(response.failureText.has_value());
    BW_FUZZ_CHECK(response.failureText->size() <= MAX_FAILURE_TEXT_BYTES);
    // The text is the reply as it arrived (its final part), or the reason.
    BW_FUZZ_CHECK(*response.failureText == "why" ||
                  reply.find(*response.failureText) != std::string_view::npos);
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply = bw::fuzz::AsBytes(data, size);
    for (const bw::TransferEnd end : bw::ENDS) bw::Check(reply, end);
    return 0;
}
