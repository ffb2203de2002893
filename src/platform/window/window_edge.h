#pragma once
// Internal: the sunken edges of WS_EX_STATICEDGE and WS_EX_CLIENTEDGE, drawn as the classic
// desktop draws them. A static edge is one pixel, grey above and left, white below and right;
// a client edge is two: that line outside, dark grey and light grey inside.

#include <cstdint>

class QWidget;

namespace bw {

// The edge's width in pixels: 2 for a client edge, 1 for a static edge, 0 for none.
int EdgeWidth(std::uint32_t exStyle);

// Gives widget the edge that exStyle asks for, painted over its border by a child that lets
// mouse input through; a frame keeps its content inside the edge. Without an edge
// style a frame loses the style's own frame, so every window looks the same whatever its class.
void ApplyWindowEdge(QWidget* widget, std::uint32_t exStyle);

}  // namespace bw
