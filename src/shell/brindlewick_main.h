#pragma once
// The program's start-up and run: what the entry point does, for a QApplication that exists.

#include <functional>

#include "platform/window/window_types.h"

namespace bw {

class Application;

// Loads the title and class-name texts, registers the window classes (a failure shows
// "Fail Registering of Application Window Classes" and answers 0), loads the accelerators,
// builds the Application (a screen below 1024 x 768 ends here with 1 after a message saying
// what the program needs, on standard error and in a message box; a missing string with 0,
// showing nothing), creates the windows (a failure ends with 1) and runs the message loop
// until the main window is gone. started, when given, is called with the Application once
// its windows are up, before the loop runs (tests drive the program through it). Answers the
// exit code.
int RunBrindlewick(InstanceHandle instance,
                   const std::function<void(Application&)>& started = nullptr);

}  // namespace bw
