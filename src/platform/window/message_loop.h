#pragma once
// The message loop and accelerator tables.

#include <cstdint>
#include <vector>

#include "platform/window/window_types.h"

namespace bw {

// A key: the character (as on the key, e.g. u'?' or u'/') with Alt held (Shift may be
// needed to type it and is not compared).
struct Accelerator {
    char16_t key = 0;
    bool alt = false;
    std::uint16_t command = 0;
};

// Answers a table handle (never 0); tables live for the run.
AcceleratorHandle CreateAcceleratorTable(std::vector<Accelerator> accelerators);

// Runs the event loop until PostQuitMessage; answers its exit code. While it runs, a key
// press that matches an entry of accelerators is not delivered: instead the window the key
// is addressed to (the one with the focus) gets WM_COMMAND (MakeWParam(command, 1), 0).
int RunMessageLoop(AcceleratorHandle accelerators);
// Ends the running (or the next) message loop with exitCode once queued events are done.
void PostQuitMessage(int exitCode);
// Handles the events waiting now (input, paints, the window manager's requests, posted
// messages) and returns without waiting for more: a long task on the window thread calls it
// now and then so that its windows stay live. A quit posted meanwhile still ends the loop
// that runs around the task, once the task has returned.
void ServeWaitingMessages();

// For the event filter: the command of a key press in the table, or false.
[[nodiscard]] bool FindAccelerator(AcceleratorHandle table, int qtKey, bool alt,
                                   std::uint16_t& command);

}  // namespace bw
