#pragma once
// Internal: the widgets of program-class windows. A top-level window has an optional menu
// bar above its client area; a child window may have a sunken edge around its client area.
// Close requests, client-area clicks and keys become messages to the window's procedure.

#include <QFrame>
#include <QMenuBar>
#include <QWidget>

#include "platform/window/window_types.h"

namespace bw {

inline constexpr int TOP_LEVEL_BORDER = 3;
inline constexpr int TOP_LEVEL_CAPTION = 23;
inline constexpr int MENU_BAR_HEIGHT = 21;

class ProgramClientArea final : public QWidget {
  public:
    ProgramClientArea(WindowHandle handle, QWidget* parent);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    WindowHandle handle;
};

// A top-level frame also gets the keys its widgets leave alone, as a dialog manager does:
// Enter clicks the push button that has the focus or, from a single-line edit, the enabled
// default push button (BS_DEFPUSHBUTTON) beside the edit; Escape in a window that has an owner
// (a dialog) is a close request.
class ProgramWindowFrame final : public QFrame {
  public:
    ProgramWindowFrame(WindowHandle handle, QWidget* parent, Qt::WindowFlags flags);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    WindowHandle handle;
};

struct ProgramWindowWidgets {
    QWidget* window = nullptr;
    QWidget* client = nullptr;
    QMenuBar* menuBar = nullptr;
};

// Builds the widgets: a top-level window when owner is null or isChild is false
// (then owner, if any, is the owner's top-level widget), else a child of parent.
ProgramWindowWidgets MakeProgramWindow(WindowHandle handle, bool isChild, QWidget* parent,
                                       std::uint32_t style, std::uint32_t exStyle, int menuId);
// Places the widgets for a window of width x height (a top-level window's outer size).
void PlaceProgramWindow(const ProgramWindowWidgets& widgets, bool isChild, int x, int y, int width,
                        int height);

}  // namespace bw
