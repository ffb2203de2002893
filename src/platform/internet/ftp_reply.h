#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// One reply of an FTP server: its three-digit code and its text without the
// code; the lines of a multi-line reply are joined by line feeds.
struct FtpReply {
    int code = 0;  // 0: no reply
    std::string text;
};

// Collects the replies of an FTP server line by line, as libcurl's header
// callback hands over every line the control connection receives. Lines that
// belong to no reply (libcurl adds header-like lines of its own) are ignored.
class FtpReplyCollector {
  public:
    // Most text bytes kept of one reply; a longer reply is kept cut.
    static constexpr std::size_t MAX_REPLY_BYTES = 4096;

    // Forgets every reply, for the next operation.
    void Clear();

    // Takes one received line, with or without its line end.
    void AddLine(std::string_view line);

    // The last complete reply; code 0 when none arrived since Clear.
    [[nodiscard]] const FtpReply& Last() const { return last; }
    // The last complete reply with a code of 400 or more; code 0 when none.
    [[nodiscard]] const FtpReply& LastRefusal() const { return lastRefusal; }

    // A libcurl CURLOPT_HEADERFUNCTION that adds each line to the collector given as its
    // CURLOPT_HEADERDATA.
    static std::size_t OnHeaderLine(char* data, std::size_t size, std::size_t count, void* user);

  private:
    void AppendText(std::string_view text);
    void Complete();

    FtpReply pending;
    bool inMultiLine = false;
    FtpReply last;
    FtpReply lastRefusal;
};

}  // namespace bw
