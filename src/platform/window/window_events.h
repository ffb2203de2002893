#pragma once
// Internal: the application-wide event filter of the window layer. It keeps the position
// of the last mouse button event and, while a message loop runs, translates accelerators.

#include <QPoint>

#include "platform/window/window_types.h"

namespace bw {

// Installs the filter once; a QApplication must exist.
void InstallWindowEvents();
void RecordMousePosition(const QPoint& globalPosition);
// The accelerator table that key presses are offered to; 0 for none.
void SetActiveAccelerators(AcceleratorHandle table);

}  // namespace bw
