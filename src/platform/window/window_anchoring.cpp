#include "platform/window/window_anchoring.h"

#include <algorithm>
#include <cmath>

#include "platform/window/program_window.h"
#include "platform/window/window_api.h"
#include "platform/window/window_registry.h"

namespace bw {
namespace {

int Grown(int value, float share, int growth) {
    return value + static_cast<int>(std::lround(share * static_cast<float>(growth)));
}

void Follow(const WindowRecord& child, const QSize& parentSize) {
    const WindowRecord::Anchored& anchored = *child.anchored;
    const int dx = std::max(0, parentSize.width() - anchored.layoutSize.width());
    const int dy = std::max(0, parentSize.height() - anchored.layoutSize.height());
    const WindowAnchoring& share = anchored.anchoring;
    const QRect& place = anchored.layoutPlace;
    (void)MoveWindow(child.handle, Grown(place.x(), share.x, dx), Grown(place.y(), share.y, dy),
                     Grown(place.width(), share.width, dx),
                     Grown(place.height(), share.height, dy));
}

}  // namespace

void FollowParentClient(WindowHandle parent) {
    WindowRecord* record = WindowRegistry::Instance().Find(parent);
    if (record == nullptr || record->client == nullptr) return;
    const QSize size = record->client->size();
    const std::vector<WindowHandle> children = record->children;
    for (WindowHandle handle : children) {
        const WindowRecord* child = WindowRegistry::Instance().Find(handle);
        if (child != nullptr && child->anchored) Follow(*child, size);
    }
}

void TopLevelResized(WindowHandle window, int frameWidth, int frameHeight) {
    WindowRecord* record = WindowRegistry::Instance().Find(window);
    if (record == nullptr || record->isChild) return;
    record->width = frameWidth + 2 * TOP_LEVEL_BORDER;
    record->height = frameHeight + 2 * TOP_LEVEL_BORDER + TOP_LEVEL_CAPTION;
}

bool SetWindowAnchoring(WindowHandle child, WindowAnchoring anchoring, Size layoutSize) {
    WindowRecord* record = WindowRegistry::Instance().Find(child);
    if (record == nullptr || !record->isChild || record->widget == nullptr) return false;
    const QRect place(record->widget->x(), record->widget->y(), record->width, record->height);
    record->anchored =
        WindowRecord::Anchored{anchoring, place, QSize(layoutSize.width, layoutSize.height)};
    if (const WindowRecord* parent = WindowRegistry::Instance().Find(record->parent)) {
        if (parent->client != nullptr) Follow(*record, parent->client->size());
    }
    return true;
}

}  // namespace bw
