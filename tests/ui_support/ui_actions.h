#pragma once
// Driving windows by handle in UI tests: clicks, keys, typing, waiting, pictures.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/window/window_types.h"

class QImage;
class QWidget;

namespace bw::test {

// A left click in the middle of the window's client area (or at point, client coordinates).
void Click(WindowHandle window);
void ClickAt(WindowHandle window, Point point);
// Types the text into the window that has the widget, one key per character.
void TypeText(WindowHandle window, std::u16string_view text);
// One key press and release (Qt key code and modifiers) sent to the window's focus widget
// (or the window's widget itself).
void PressKey(WindowHandle window, int qtKey, int qtModifiers = 0);
// Processes events until condition holds or the timeout passes; answers condition().
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
// Handles the events queued so far (posted messages, deferred deletes).
void ProcessEvents();

// Saves a picture of a top-level window (its frame and all its children) as <name>.png in
// the folder named by BW_SCREENSHOT_DIR; does nothing when that variable is not set.
// Answers the file written, or an empty string.
std::string SaveScreenshot(WindowHandle window, const std::string& name);
// The same for a popup that has no handle (an open menu), without a caption.
std::string SavePopupScreenshot(QWidget* popup, const std::string& name);

// What the screen holds for a top-level widget (its backing store), and a fresh picture of
// it, both as RGB32: equal when the last paint left the screen showing the current state.
QImage ScreenImage(const QWidget* window);
QImage RenderedImage(QWidget* window);

}  // namespace bw::test
