#pragma once
// Internal: the Qt font behind a font handle.

#include <optional>

#include <QFont>

#include "platform/window/window_types.h"

namespace bw {

std::optional<QFont> FontOf(FontHandle font);

}  // namespace bw
