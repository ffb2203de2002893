#include "platform/window/image_lists.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <QString>

#include "platform/window/image_store.h"

namespace bw {

namespace {

struct ImageList {
    int width = 0;
    int height = 0;
    std::vector<QPixmap> pictures;
};

struct ImageStore {
    std::uint64_t nextHandle = 1;
    std::unordered_map<IconHandle, QIcon> icons;
    std::unordered_map<ImageListHandle, ImageList> lists;
};

ImageStore& Store() {
    static ImageStore store;
    return store;
}

}  // namespace

IconHandle LoadIcon(InstanceHandle, int resourceId) {
    QIcon icon(QStringLiteral(":/brindlewick/icons/%1.png").arg(resourceId));
    if (icon.availableSizes().isEmpty()) return 0;
    IconHandle handle = Store().nextHandle++;
    Store().icons.emplace(handle, icon);
    return handle;
}

bool DestroyIcon(IconHandle icon) { return Store().icons.erase(icon) != 0; }

QIcon IconOf(IconHandle icon) {
    auto found = Store().icons.find(icon);
    return found == Store().icons.end() ? QIcon() : found->second;
}

ImageListHandle ImageListCreate(int width, int height, int initialCount, int) {
    if (width <= 0 || height <= 0) return 0;
    ImageListHandle handle = Store().nextHandle++;
    ImageList list{width, height, {}};
    list.pictures.reserve(static_cast<std::size_t>(std::max(initialCount, 0)));
    Store().lists.emplace(handle, std::move(list));
    return handle;
}

int ImageListReplaceIcon(ImageListHandle list, int index, IconHandle icon) {
    auto found = Store().lists.find(list);
    QIcon picture = IconOf(icon);
    if (found == Store().lists.end() || picture.isNull()) return -1;
    ImageList& images = found->second;
    QPixmap pixmap = picture.pixmap(images.width, images.height);
    if (index == -1) {
        images.pictures.push_back(pixmap);
        return static_cast<int>(images.pictures.size()) - 1;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= images.pictures.size()) return -1;
    images.pictures[static_cast<std::size_t>(index)] = pixmap;
    return index;
}

bool ImageListDestroy(ImageListHandle list) { return Store().lists.erase(list) != 0; }

QPixmap ImageListPicture(ImageListHandle list, int index) {
    auto found = Store().lists.find(list);
    if (found == Store().lists.end() || index < 0 ||
        static_cast<std::size_t>(index) >= found->second.pictures.size()) {
        return {};
    }
    return found->second.pictures[static_cast<std::size_t>(index)];
}

}  // namespace bw
