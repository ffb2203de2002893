// A reply as a server may send it: the split, the status check, the headers, the chunked
// body and the numbers in them must stay inside the bytes and keep their outputs consistent.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "httpcrawl/chunked_body.h"
#include "httpcrawl/header_value.h"
#include "httpcrawl/http_reply.h"
#include "httpcrawl/number_text.h"

namespace bw {
namespace {

bool Within(std::string_view part, std::string_view whole) {
    return part.empty() || (part.data() >= whole.data() &&
                            part.data() + part.size() <= whole.data() + whole.size());
}

void CheckSplit(std::string_view reply) {
    const ReplyParts parts = SplitReply(reply);
    BW_FUZZ_CHECK(Within(parts.statusLine, reply));
    BW_FUZZ_CHECK(Within(parts.headerBlock, reply));
    BW_FUZZ_CHECK(Within(parts.body, reply));
    BW_FUZZ_CHECK(parts.statusLine.size() + parts.headerBlock.size() + parts.body.size() <=
                  reply.size());
}

void CheckInterpretation(std::string_view reply) {
    HttpResponse response;
    const bool success = InterpretReply(reply, response);
    BW_FUZZ_CHECK(success == IsSuccessStatus(reply));
    if (success) {
        BW_FUZZ_CHECK(response.body.has_value());
        BW_FUZZ_CHECK(response.bodyLength == response.body->size());
        BW_FUZZ_CHECK(!response.failureText.has_value());
    } else {
        BW_FUZZ_CHECK(response.failureText.has_value());
        BW_FUZZ_CHECK(response.failureText->size() <= MAX_FAILURE_TEXT_BYTES);
        BW_FUZZ_CHECK(reply.starts_with(*response.failureText));
        BW_FUZZ_CHECK(!response.body.has_value());
    }
}

void CheckHeaders(std::string_view reply) {
    const std::string_view headers = SplitReply(reply).headerBlock;
    for (const std::string_view name :
         {"Content-Length:", "Transfer-Encoding:", "Content-Type:", "Last-Modified:"}) {
        std::string value;
        if (FindHeaderValue(headers, name, value)) {
            BW_FUZZ_CHECK(!value.empty());
            BW_FUZZ_CHECK(value.size() <= MAX_HEADER_VALUE_BYTES);
            BW_FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
        }
    }
    // A few starting points, among them the edges of the text.
    for (const std::size_t start :
         {std::size_t{0}, std::size_t{1}, reply.size() / 2, reply.size(), reply.size() + 1}) {
        std::string value;
        std::size_t end = 0;
        if (ReadHeaderValue(reply, start, value, end)) {
            BW_FUZZ_CHECK(start >= 1 && end >= start && end <= reply.size());
            BW_FUZZ_CHECK(reply[end - 1] == '\r' || reply[end - 1] == '\n');
            BW_FUZZ_CHECK(value.size() <= MAX_HEADER_VALUE_BYTES);
        }
    }
}

void CheckChunkedBody(std::string_view reply) {
    const std::string_view body = SplitReply(reply).body;
    std::string decoded;
    (void)DecodeChunkedBody(body, decoded);
    BW_FUZZ_CHECK(decoded.size() <= body.size());
}

// The input sent as a chunked body, cut into chunks whose sizes its own bytes give, with
// sizes in either letter case and some with extensions, decodes to the input itself.
void CheckChunkedRoundTrip(std::string_view data) {
    static constexpr char LOWER[] = "0123456789abcdef";
    static constexpr char UPPER[] = "0123456789ABCDEF";
    std::string encoded;
    std::size_t chunk = 0;
    for (std::size_t at = 0; at < data.size(); ++chunk) {
        const std::size_t size =
            std::min<std::size_t>(1 + static_cast<unsigned char>(data[at]) % 300, data.size() - at);
        const char* digits = chunk % 2 ? UPPER : LOWER;
        std::string hex;
        for (std::size_t rest = size; rest > 0; rest /= 16)
            hex.insert(hex.begin(), digits[rest % 16]);
        encoded += hex;
        if (chunk % 3 == 2) encoded += ";name=value";
        encoded += chunk % 4 == 3 ? "\n" : "\r\n";
        encoded.append(data.substr(at, size));
        encoded += "\r\n";
        at += size;
    }
    encoded += "0\r\n\r\n";
    std::string decoded;
    BW_FUZZ_CHECK(DecodeChunkedBody(encoded, decoded));
    BW_FUZZ_CHECK(decoded == data);
}

void CheckNumber(std::string_view reply) {
    const std::string_view text = reply.substr(0, 12);
    std::uint32_t wide = 7;
    std::uint16_t narrow = 7;
    const bool read = ParseNumber(text, 10, wide);
    BW_FUZZ_CHECK(read == ParseNumber(text, 10, narrow));
    BW_FUZZ_CHECK(static_cast<std::uint16_t>(wide) == narrow);
    if (text.size() > 10) BW_FUZZ_CHECK(!read && wide == 0);
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply = bw::fuzz::AsBytes(data, size);
    bw::CheckSplit(reply);
    bw::CheckInterpretation(reply);
    bw::CheckHeaders(reply);
    bw::CheckChunkedBody(reply);
    bw::CheckNumber(reply);
    bw::CheckChunkedRoundTrip(reply);
    return 0;
}
