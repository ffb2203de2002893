#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bw::test {

// What the fault HTTP server does after it has read a request, step by step; built fluently:
//   ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\n").Drip("slow", 50).Reset()
// After the last step the server closes the connection in order.
class ReplyScript {
  public:
    // Sends the bytes exactly.
    ReplyScript& Send(std::string_view bytes);
    // Sends bytesPerStep bytes at a time, pausing everyMs after each piece.
    ReplyScript& Drip(std::string_view bytes, std::uint32_t everyMs, std::size_t bytesPerStep = 1);
    // Sends the bytes count times (large replies without a large script).
    ReplyScript& Repeat(std::string_view bytes, std::size_t count);
    // Sends nothing for a while.
    ReplyScript& Pause(std::uint32_t milliseconds);
    // Sends nothing until the client closes the connection.
    ReplyScript& Hold();
    // Aborts the connection with a TCP reset; later steps are not played.
    ReplyScript& Reset();

    // The steps in the server's script format (JSON).
    [[nodiscard]] std::string ToJson() const;

  private:
    std::vector<std::string> steps;
};

// Bytes as lower-case hexadecimal, the script format's way of writing bytes.
[[nodiscard]] std::string ToHex(std::string_view bytes);

}  // namespace bw::test
