#pragma once
// Internal: one factory per built-in control class.

#include <memory>

#include "platform/window/builtin_control.h"

namespace bw {

std::unique_ptr<BuiltinControl> MakeStaticControl(const ControlContext& context);
std::unique_ptr<BuiltinControl> MakeButtonControl(const ControlContext& context);
std::unique_ptr<BuiltinControl> MakeEditControl(const ControlContext& context);
std::unique_ptr<BuiltinControl> MakeComboBoxControl(const ControlContext& context);
std::unique_ptr<BuiltinControl> MakeListBoxControl(const ControlContext& context);
std::unique_ptr<BuiltinControl> MakeTreeViewControl(const ControlContext& context);
std::unique_ptr<BuiltinControl> MakeTrackBarControl(const ControlContext& context);
std::unique_ptr<BuiltinControl> MakeProgressBarControl(const ControlContext& context);
std::unique_ptr<BuiltinControl> MakeLinkControl(const ControlContext& context);
std::unique_ptr<BuiltinControl> MakeRichEditControl(const ControlContext& context);
std::unique_ptr<BuiltinControl> MakeStatusBarControl(const ControlContext& context);

}  // namespace bw
