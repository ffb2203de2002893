// The control connection of an FTP session as a server may fill it: line 1 is the password
// the session sent, the rest are the lines received (each with its line feed), handed to the
// reply collector as libcurl hands them over. The replies stay within their limits, and the
// text a log entry or message shows of one is a single line of printable characters that
// never holds the password.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/internet/ftp_reply.h"
#include "platform/internet/ftp_reply_line.h"

namespace bw {
namespace {

void CheckReply(const FtpReply& reply) {
    BW_FUZZ_CHECK(reply.code >= 0 && reply.code <= 999);
    BW_FUZZ_CHECK(reply.text.size() <= FtpReplyCollector::MAX_REPLY_BYTES);
    BW_FUZZ_CHECK(reply.code != 0 || reply.text.empty());
}

void CheckShownLine(const FtpReply& reply, std::string_view secret) {
    const std::u16string line = FtpReplyLine(reply, secret);
    BW_FUZZ_CHECK(line.size() <= MAX_REPLY_TEXT_LENGTH);
    BW_FUZZ_CHECK(fuzz::SurrogatesPaired(line));
    for (const char16_t unit : line) {
        BW_FUZZ_CHECK(unit >= 0x20 && !(unit >= 0x7F && unit <= 0x9F));
    }
    if (!secret.empty() && reply.text.find(secret) != std::string::npos) {
        BW_FUZZ_CHECK(line.empty());
    }
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = bw::fuzz::AsBytes(data, size);
    const std::size_t firstEnd = input.find('\n');
    const std::string_view secret = input.substr(0, firstEnd);
    input.remove_prefix(firstEnd == std::string_view::npos ? input.size() : firstEnd + 1);

    bw::FtpReplyCollector collector;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::size_t length = end == std::string_view::npos ? input.size() : end + 1;
        collector.AddLine(input.substr(0, length));
        input.remove_prefix(length);
        bw::CheckReply(collector.Last());
        bw::CheckReply(collector.LastRefusal());
        BW_FUZZ_CHECK(collector.LastRefusal().code == 0 || collector.LastRefusal().code >= 400);
    }
    bw::CheckShownLine(collector.Last(), secret);
    bw::CheckShownLine(collector.LastRefusal(), secret);
    collector.Clear();
    BW_FUZZ_CHECK(collector.Last().code == 0 && collector.LastRefusal().code == 0);
    return 0;
}
