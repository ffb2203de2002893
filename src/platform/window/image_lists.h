#pragma once
// Icons and image lists. Icons are the program's own pictures, found by resource id in
// the Qt resources as ":/brindlewick/icons/<id>.png"; an image list holds pictures of one
// size for a tree control. Every handle here is released with its Destroy function.

#include "platform/window/window_types.h"

namespace bw {

// Answers the icon, or 0 when the program has no picture with that id.
IconHandle LoadIcon(InstanceHandle instance, int resourceId);
bool DestroyIcon(IconHandle icon);

// An empty list of width x height pictures; 0 when a size is not positive.
ImageListHandle ImageListCreate(int width, int height, int initialCount, int growBy);
// index -1 appends; otherwise replaces that picture. Answers the picture's index, -1 on
// failure. The list keeps its own copy: the icon may be destroyed afterwards.
int ImageListReplaceIcon(ImageListHandle list, int index, IconHandle icon);
bool ImageListDestroy(ImageListHandle list);

}  // namespace bw
