#include "platform/window/builtin_control.h"

#include <array>

#include "platform/window/control_factories.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_registry.h"

namespace bw {

namespace {

using Factory = std::unique_ptr<BuiltinControl> (*)(const ControlContext&);

struct BuiltinClass {
    std::u16string_view name;  // lower case
    Factory factory;
};

constexpr std::array<BuiltinClass, 11> BUILTIN_CLASSES{{
    {u"static", MakeStaticControl},
    {u"button", MakeButtonControl},
    {u"edit", MakeEditControl},
    {u"combobox", MakeComboBoxControl},
    {u"listbox", MakeListBoxControl},
    {u"systreeview32", MakeTreeViewControl},
    {u"msctls_trackbar32", MakeTrackBarControl},
    {u"msctls_progress32", MakeProgressBarControl},
    {u"syslink", MakeLinkControl},
    {u"richedit20w", MakeRichEditControl},
    {u"msctls_statusbar32", MakeStatusBarControl},
}};

const BuiltinClass* FindBuiltin(std::u16string_view className) {
    std::u16string folded = FoldClassName(className);
    for (const BuiltinClass& builtin : BUILTIN_CLASSES) {
        if (builtin.name == folded) return &builtin;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<BuiltinControl> MakeBuiltinControl(std::u16string_view className,
                                                   const ControlContext& context) {
    const BuiltinClass* builtin = FindBuiltin(className);
    return builtin == nullptr ? nullptr : builtin->factory(context);
}

bool IsBuiltinClass(std::u16string_view className) { return FindBuiltin(className) != nullptr; }

LResult BuiltinControlProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    WindowRecord* record = WindowRegistry::Instance().Find(window);
    if (record != nullptr && record->control != nullptr) {
        LResult result = 0;
        if (record->control->Handle(message, wParam, lParam, result)) return result;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

namespace {

// The parent that a control reports to, or 0 when it is not a child window.
WindowHandle ParentOf(WindowHandle control) {
    WindowRecord* record = WindowRegistry::Instance().Find(control);
    return record == nullptr || !record->isChild ? 0 : record->parent;
}

}  // namespace

void NotifyCommand(WindowHandle control, std::uint16_t code) {
    WindowHandle parent = ParentOf(control);
    if (parent == 0) return;
    SendMessage(parent, WM_COMMAND, MakeWParam(0, code), HandleToLParam(control));
}

LResult NotifyParent(WindowHandle control, NotifyHeader& header) {
    WindowHandle parent = ParentOf(control);
    if (parent == 0) return 0;
    header.from = control;
    header.idFrom = 0;
    return SendMessage(parent, WM_NOTIFY, 0, reinterpret_cast<LParam>(&header));
}

void NotifyHorizontalScroll(WindowHandle control, std::uint16_t code, int position) {
    WindowHandle parent = ParentOf(control);
    if (parent == 0) return;
    SendMessage(parent, WM_HSCROLL, MakeWParam(code, static_cast<std::uint16_t>(position)),
                HandleToLParam(control));
}

void BuiltinControl::SetTextUnits(std::u16string_view text) { SetText(ToQString(text)); }

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) { return text.toStdU16String(); }

}  // namespace bw
