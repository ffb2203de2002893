#pragma once
// Internal: the pictures behind icon and image-list handles.

#include <QIcon>
#include <QPixmap>

#include "platform/window/window_types.h"

namespace bw {

QIcon IconOf(IconHandle icon);
// Picture index of the list, or a null pixmap.
QPixmap ImageListPicture(ImageListHandle list, int index);

}  // namespace bw
