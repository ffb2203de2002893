#include "platform/internet/ftp_reply.h"

#include <algorithm>
#include <utility>

namespace bw {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The code of a line that begins "DDD " (last line) or "DDD-" (first of several); 0 otherwise.
int CodeOf(std::string_view line, char separator) {
    if (line.size() < 4 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]) ||
        line[3] != separator) {
        return 0;
    }
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

}  // namespace

void FtpReplyCollector::Clear() { *this = FtpReplyCollector(); }

void FtpReplyCollector::AddLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (inMultiLine) {
        if (CodeOf(line, ' ') == pending.code) {
            AppendText(line.substr(4));
            Complete();
            return;
        }
        // Some servers repeat "DDD-" on every line of a multi-line reply.
        if (CodeOf(line, '-') == pending.code) line.remove_prefix(4);
        AppendText(line);
        return;
    }
    if (const int code = CodeOf(line, ' '); code != 0) {
        pending = FtpReply{code, {}};
        AppendText(line.substr(4));
        Complete();
    } else if (const int first = CodeOf(line, '-'); first != 0) {
        pending = FtpReply{first, {}};
        inMultiLine = true;
        AppendText(line.substr(4));
    }
}

void FtpReplyCollector::AppendText(std::string_view text) {
    std::string& kept = pending.text;
    if (inMultiLine && !kept.empty() && kept.size() < MAX_REPLY_BYTES) kept += '\n';
    kept.append(text.substr(0, MAX_REPLY_BYTES - std::min(kept.size(), MAX_REPLY_BYTES)));
}

void FtpReplyCollector::Complete() {
    inMultiLine = false;
    if (pending.code >= 400) lastRefusal = pending;
    last = std::move(pending);
    pending = {};
}

std::size_t FtpReplyCollector::OnHeaderLine(char* data, std::size_t size, std::size_t count,
                                            void* user) {
    static_cast<FtpReplyCollector*>(user)->AddLine(std::string_view(data, size * count));
    return size * count;
}

}  // namespace bw
