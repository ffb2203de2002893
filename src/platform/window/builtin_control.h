#pragma once
// Internal: the behaviour behind a built-in control class, and the helpers with which
// controls report to their parent's procedure.

#include <memory>
#include <string_view>

#include <QString>
#include <QWidget>

#include "platform/window/window_types.h"

namespace bw {

struct NotifyHeader;

struct ControlContext {
    WindowHandle handle = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    QWidget* parentWidget = nullptr;
};

class BuiltinControl {
  public:
    virtual ~BuiltinControl() = default;
    virtual QWidget* Widget() = 0;
    // A control message; true with result when this control handles it.
    virtual bool Handle(MessageId message, WParam wParam, LParam lParam, LResult& result) = 0;
    virtual void SetText(const QString& text) = 0;
    // WM_SETTEXT: as SetText; a control whose text changes often may keep the units as
    // they come and convert them only when shown or read.
    virtual void SetTextUnits(std::u16string_view text);
    // The text given at creation; reports nothing.
    virtual void SetInitialText(const QString& text) { SetText(text); }
    virtual QString Text() const = 0;
    // The geometry the caller asked for; a control may adjust it (a combo box keeps its
    // closed height).
    virtual void Place(int x, int y, int width, int height) {
        Widget()->setGeometry(x, y, width, height);
    }
    // UpdateWindow: paint now.
    virtual void PaintNow() { Widget()->repaint(); }
};

// A control that shows no window text: setting one changes nothing, and it reads back empty.
class TextlessControl : public BuiltinControl {
  public:
    void SetText(const QString&) override {}
    QString Text() const override { return {}; }
};

// Makes the control of a built-in class, or nullptr when className is none of them.
std::unique_ptr<BuiltinControl> MakeBuiltinControl(std::u16string_view className,
                                                   const ControlContext& context);
bool IsBuiltinClass(std::u16string_view className);

// The procedure of every built-in window: control messages, then DefWindowProc.
LResult BuiltinControlProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

// Reports to the control's parent. Nothing happens when the control has no parent.
void NotifyCommand(WindowHandle control, std::uint16_t code);
LResult NotifyParent(WindowHandle control, NotifyHeader& header);
void NotifyHorizontalScroll(WindowHandle control, std::uint16_t code, int position);

QString ToQString(std::u16string_view text);
std::u16string ToU16(const QString& text);

}  // namespace bw
