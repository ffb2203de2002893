#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/internet/http_response.h"
#include "platform/internet/reply_headers.h"

namespace bw {

// How a transfer ended, as far as its response is concerned.
enum class TransferEnd : std::uint8_t {
    COMPLETE,       // the reply ended as its server framed it, or the collector was full
    CUT_OFF,        // the connection ended or broke before the reply was whole
    TIMED_OUT,      // a time limit ran out
    TOO_SLOW,       // the reply came slower than the least speed allowed
    NO_CONNECTION,  // no connection could be made
    INSECURE,       // the secure channel failed
    STOPPED,        // the caller stopped it
};

// What arrives of one HTTP reply as libcurl hands it over, header line by header line (the
// status lines of interim 1xx replies included) and body block by body block, and the
// response made of it when the transfer ends. A status line starts a new reply, so only the
// final one is kept. Pure: no I/O.
class ReplyCollector {
  public:
    // More header bytes than this in one reply is not a server to read on.
    static constexpr std::size_t MAX_HEADER_BYTES = 256 * 1024;

    explicit ReplyCollector(std::size_t maxBodyBytes) : maxBodyBytes(maxBodyBytes) {}

    // One header line exactly as received, its line end included. False once the headers
    // pass MAX_HEADER_BYTES: the transfer should stop.
    [[nodiscard]] bool AddHeaderLine(std::string_view line);
    // A block of the body, its codings undone. A 200 reply keeps up to maxBodyBytes, any
    // other up to MAX_FAILURE_TEXT_BYTES with its headers. False once the reply is full (the
    // bytes that fit are kept): the transfer should stop, and its end counts as COMPLETE.
    [[nodiscard]] bool AddBody(std::string_view bytes);

    // The status code of the reply in hand; 0 before any status line.
    [[nodiscard]] long Status() const { return headers.status; }
    [[nodiscard]] bool IsFull() const { return full; }
    // The final reply's headers have ended (its empty line came).
    [[nodiscard]] bool HeadersEnded() const { return headersEnded; }

    // The response: a final status (200 or more) whose headers ended makes SUCCESS (200,
    // whatever the end, with the body that arrived; cut off before any of it, BROKEN_REPLY)
    // or FAILURE_STATUS (the reply text); one whose headers never ended (cut off or too long)
    // makes BROKEN_REPLY with why (detail when it says more); TIMED_OUT, TOO_SLOW (detail: the
    // floor), INSECURE and STOPPED win over what arrived; otherwise an end without a final status
    // is NO_CONNECTION, or FAILURE_STATUS with the header bytes that arrived or else detail (why
    // the reply could not be read; empty when the connection merely ended). The collector hands its
    // body over: call once.
    void Finish(TransferEnd end, std::string_view detail, HttpResponse& response);

  private:
    [[nodiscard]] std::optional<std::string> Header(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Headers(std::string_view name) const;

    std::size_t maxBodyBytes;
    ReplyHeaders headers;
    std::string head;  // the reply's status line and header lines as received
    std::string body;
    bool full = false;
    bool headersEnded = false;    // the final reply's empty line came
    bool headersTooLong = false;  // AddHeaderLine refused a line
};

}  // namespace bw
