#include "platform/window/control_layout.h"

namespace bw {

bool ControlLayout::FillInto(ControlDesc& descriptor, InstanceHandle instance,
                             FontHandle font) const {
    return descriptor.Fill(x, y, width, height, className, exStyle, style, font, text, instance);
}

}  // namespace bw
