#pragma once
// The program's start-up and run: what the entry point does, for a QApplication that exists.

#include "platform/window/window_types.h"

namespace bw {

// Loads the title and class-name texts, registers the window classes (a failure shows
// "Fail Registering of Application Window Classes" and answers 0), loads the accelerators,
// builds the Application (a screen below 1024 x 768 or a missing string ends here with 0,
// showing nothing), creates the windows (a failure ends with 1) and runs the message loop
// until the main window is gone. Answers the exit code.
int RunBrindlewick(InstanceHandle instance);

// Start-up step 1 alone: the window title and class-name texts from the string table.
void LoadProgramTexts(InstanceHandle instance);

}  // namespace bw
