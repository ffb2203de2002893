#include "platform/window/fonts.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <QFontMetricsF>
#include <QString>

#include "platform/window/font_store.h"

namespace bw {

namespace {

struct FontStore {
    FontHandle nextHandle = 1;
    std::unordered_map<FontHandle, QFont> fonts;
};

FontStore& Store() {
    static FontStore store;
    return store;
}

// A font whose ascent plus descent is cellHeight pixels.
QFont FaceWithCellHeight(const QString& face, int cellHeight) {
    QFont font(face);
    font.setPixelSize(100);
    QFontMetricsF metrics(font);
    double cellPerPixel = (metrics.ascent() + metrics.descent()) / 100.0;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeight / cellPerPixel))));
    return font;
}

}  // namespace

LogFont GetStockVariableFont() { return LogFont{12, 8, 400, u"Liberation Sans"}; }

FontHandle CreateFontIndirect(const LogFont& logFont) {
    if (logFont.height <= 0) return 0;
    // The classic UI face by its metric-compatible free equivalent.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituted;
    QString face = QString::fromStdU16String(logFont.faceName);
    QFont font = FaceWithCellHeight(face, logFont.height);
    font.setWeight(logFont.weight >= 700 ? QFont::Bold : QFont::Normal);
    if (logFont.width > 0) {
        double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0) {
            int stretch = static_cast<int>(std::lround(100.0 * logFont.width / natural));
            font.setStretch(std::clamp(stretch, 50, 200));
        }
    }
    FontHandle handle = Store().nextHandle++;
    Store().fonts.emplace(handle, font);
    return handle;
}

bool DeleteFont(FontHandle font) { return Store().fonts.erase(font) != 0; }

std::optional<QFont> FontOf(FontHandle font) {
    auto found = Store().fonts.find(font);
    if (found == Store().fonts.end()) return std::nullopt;
    return found->second;
}

}  // namespace bw
