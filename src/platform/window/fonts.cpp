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

// The classic average character width: letters and the space weighted by their frequency in
// English text (the measure fonts' own average-width field was defined by), so that a width
// means the same for metric-compatible faces.
double AverageCharWidth(const QFont& font) {
    static constexpr int WEIGHTS[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                        56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    constexpr int SPACE_WEIGHT = 166;
    QFontMetricsF metrics(font);
    double total = SPACE_WEIGHT * metrics.horizontalAdvance(QLatin1Char(' '));
    for (int letter = 0; letter < 26; ++letter) {
        total += WEIGHTS[letter] *
                 metrics.horizontalAdvance(QLatin1Char(static_cast<char>('a' + letter)));
    }
    return total / 1000.0;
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
        double natural = AverageCharWidth(font);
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
