#include "sitetree/panel/item_details.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

// Decimal digits of value, zero-padded on the left to at least minimumDigits.
std::u16string PaddedDecimal(std::uint32_t value, std::size_t minimumDigits) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    if (digits.size() < minimumDigits) digits.insert(0, minimumDigits - digits.size(), u'0');
    return digits;
}

}  // namespace

std::u16string ItemTypeText(ItemKind kind) {
    switch (kind) {
        case ItemKind::SITE:
            return u"SITE";
        case ItemKind::BRANCH:
            return u"BRANCH";
        case ItemKind::PAGE:
            return u"PAGE";
    }
    return {};
}

namespace {

std::u16string_view StateWord(PageState state, SourceKind source) {
    if (state == PageState::GONE) return u"GONE";
    if (state == PageState::BLOCKED) return u"BLOCKED";
    if (source == SourceKind::HTTP) {
        if (state == PageState::UNREACHED) return u"INACCESSIBLE";
        if (state == PageState::REACHED) return u"ACCESSIBLE";
        if (state == PageState::REDIRECTED) return u"REDIRECTED";
        return {};
    }
    if (state == PageState::LISTED) return u"UNLINKED";
    if (state == PageState::REACHED) return u"LINKED";
    return {};
}

}  // namespace

std::u16string ItemStateText(ItemKind kind, PageState state, bool isNew, SourceKind source) {
    if (kind != ItemKind::PAGE) return {};
    std::u16string text(StateWord(state, source));
    if (isNew) text += text.empty() ? u"NEW" : u" (NEW)";
    return text;
}

namespace {

std::u16string_view ContentKindText(ContentKind kind) {
    switch (kind) {
        case ContentKind::HTML:
            return u"text/html";
        case ContentKind::XHTML:
            return u"application/xhtml+xml";
        case ContentKind::OTHER:
            return u"other content";
        case ContentKind::UNKNOWN:
            break;
    }
    return {};
}

}  // namespace

std::u16string MapNoteText(const PageInfo& page, std::u16string_view blockingRule,
                           std::u16string_view canonicalAddress,
                           std::u16string_view redirectTarget) {
    if (page.kind() != ItemKind::PAGE) return {};
    std::u16string note;
    const auto add = [&note](std::u16string_view part, std::u16string_view detail = {}) {
        if (!note.empty()) note += u"; ";
        note += part;
        note += detail;
    };
    if (page.statusCode != 0) add(u"HTTP ", PaddedDecimal(page.statusCode, 1));
    if (page.content != ContentKind::UNKNOWN) add(ContentKindText(page.content));
    if (!redirectTarget.empty()) add(u"redirected to: ", redirectTarget);
    const bool byUserRule = page.exclusion == MapExclusion::RULE;
    if (page.state() == PageState::BLOCKED) {
        add(byUserRule ? u"not crawled by the rule " : u"blocked by robots.txt: ", blockingRule);
    }
    if (page.flags & page_flag::NOINDEX) add(u"noindex");
    if (page.flags & page_flag::NOFOLLOW) add(u"nofollow");
    if (!canonicalAddress.empty()) add(u"canonical: ", canonicalAddress);
    if (page.state() != PageState::REACHED) {
        add(u"never written to the map");
    } else if (page.exclusion == MapExclusion::NOINDEX) {
        add(u"left out of the map: noindex");
    } else if (page.exclusion == MapExclusion::CANONICAL) {
        add(u"left out of the map: not canonical");
    } else if (byUserRule) {
        add(u"left out of the map by the rule ", blockingRule);
    }
    return note;
}

std::u16string LinkCountText(std::int32_t count) {
    // Widened first so that the most negative count keeps its magnitude.
    std::int64_t value = count;
    std::u16string text = PaddedDecimal(static_cast<std::uint32_t>(value < 0 ? -value : value), 1);
    if (value < 0) text.insert(text.begin(), u'-');
    return text;
}

std::u16string ModificationDateText(const PageInfo& page) {
    if (page.hasDate != 1) return {};
    return PaddedDecimal(page.year, 4) + u'-' + PaddedDecimal(page.month, 2) + u'-' +
           PaddedDecimal(page.day, 2);
}

int PriorityPercent(float priority) {
    long rounded = std::lround(static_cast<double>(priority) * 100.0);
    return static_cast<int>(std::clamp(rounded, 0L, 100L));
}

std::u16string PriorityText(int percent) {
    if (percent >= 100) return u"1.00";
    return u"0." + PaddedDecimal(static_cast<std::uint32_t>(std::max(percent, 0)), 2);
}

}  // namespace bw
