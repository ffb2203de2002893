#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bw {

// How asking on the terminal ended.
enum class TerminalAnswer : std::uint8_t {
    TYPED,        // the line typed is in the password
    NO_TERMINAL,  // the process has no controlling terminal to ask on
    REFUSED,      // nothing usable was typed, or the terminal failed; problem says why
    INTERRUPTED,  // stopRequested said so while waiting for the line
};

// Asks for a password on the process's controlling terminal (/dev/tty, whatever standard
// input and output are): writes prompt, reads one line with echo off and appends it to
// password, then gives the terminal back its settings and ends the line the user could not
// see. Input typed before the prompt is discarded, as it was echoed. While it waits,
// stopRequested is asked at least every 100 ms and whenever a signal interrupts the wait, so
// a stop signal is heard even when it comes just before the wait begins. Every byte read is
// overwritten before it returns.
[[nodiscard]] TerminalAnswer AskPasswordOnTerminal(std::string_view prompt,
                                                   std::u16string& password, std::string& problem,
                                                   const std::function<bool()>& stopRequested);

}  // namespace bw
