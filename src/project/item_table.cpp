#include "project/item_table.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/codepage/utf8.h"
#include "project/project_texts.h"
#include "project/sqlite_handles.h"
#include "sitetree/tree_rebuild.h"

namespace bw {
namespace {

// The columns after id, in the table's order.
enum Column : int {
    DEPTH,
    NAME,
    FACTS,
    MAP,
    DATE,
    INNER_LINKS,
    INNER_NOFOLLOW_LINKS,
    OUTER_LINKS,
    OUTER_NOFOLLOW_LINKS,
    FILE_TIME,
    FILE_SIZE,
    STATUS,
    BLOCKING_RULE,
    CANONICAL_ADDRESS,
    REDIRECT_TARGET,
    COLUMN_COUNT
};

constexpr std::string_view INSERT_ROW =
    "INSERT INTO item(depth, name, facts, map, date, inner_links, inner_nofollow_links, "
    "outer_links, outer_nofollow_links, file_time, file_size, status, blocking_rule, "
    "canonical_address, redirect_target) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr std::string_view SELECT_ROWS =
    "SELECT depth, name, facts, map, date, inner_links, inner_nofollow_links, outer_links, "
    "outer_nofollow_links, file_time, file_size, status, blocking_rule, canonical_address, "
    "redirect_target, id FROM item ORDER BY id";

// facts: what the crawl found. Bits 0-1 kind, 2-4 state, 5-7 image, 8 visited, 9 new, 10-17
// the page flags (page_flag), 18-19 why it is left out of the map (MapExclusion).
constexpr int STATE_SHIFT = 2;
constexpr int IMAGE_SHIFT = 5;
constexpr int VISITED_SHIFT = 8;
constexpr int NEW_SHIFT = 9;
constexpr int FLAGS_SHIFT = 10;
constexpr int EXCLUSION_SHIFT = 18;
constexpr std::int64_t FACTS_LIMIT = std::int64_t{1} << 20;
// map: the map settings. Bit 0 inMap, 1-3 change frequency, 4-10 priority in hundredths,
// 11-13 the user's marks (UserChoice).
constexpr int FREQUENCY_SHIFT = 1;
constexpr int PERCENT_SHIFT = 4;
constexpr int CHOICES_SHIFT = 11;
constexpr std::int64_t MAP_LIMIT = std::int64_t{1} << 14;
// date: year << 16 | month << 8 | day; NULL when the item has none.
constexpr std::int64_t DATE_LIMIT = std::int64_t{1} << 32;

constexpr std::int64_t Bits(std::int64_t value, int shift, int width) {
    return (value >> shift) & ((std::int64_t{1} << width) - 1);
}

std::int64_t PriorityPercent(float priority) {
    if (!(priority > 0.0f)) return 0;
    if (priority >= 1.0f) return 100;
    return std::lround(static_cast<double>(priority) * 100.0);
}

std::int64_t PackFacts(const ItemRecord& record) {
    return static_cast<std::int64_t>(record.kind) |
           static_cast<std::int64_t>(record.state) << STATE_SHIFT |
           static_cast<std::int64_t>(record.image) << IMAGE_SHIFT |
           static_cast<std::int64_t>(record.visited != 0) << VISITED_SHIFT |
           static_cast<std::int64_t>(record.facts.isNew != 0) << NEW_SHIFT |
           static_cast<std::int64_t>(record.facts.flags) << FLAGS_SHIFT |
           static_cast<std::int64_t>(record.facts.exclusion) << EXCLUSION_SHIFT;
}

std::int64_t PackMap(const ItemRecord& record) {
    const PageInfo& facts = record.facts;
    return static_cast<std::int64_t>(record.inMap != 0) |
           static_cast<std::int64_t>(facts.changeFrequency) << FREQUENCY_SHIFT |
           PriorityPercent(facts.priority) << PERCENT_SHIFT |
           static_cast<std::int64_t>(facts.userChoices) << CHOICES_SHIFT;
}

std::int64_t PackDate(const PageInfo& facts) {
    return std::int64_t{facts.year} << 16 | std::int64_t{facts.month} << 8 | facts.day;
}

bool UnpackFacts(std::int64_t facts, ItemRecord& record) {
    const std::int64_t kind = Bits(facts, 0, STATE_SHIFT);
    const std::int64_t state = Bits(facts, STATE_SHIFT, IMAGE_SHIFT - STATE_SHIFT);
    const std::int64_t image = Bits(facts, IMAGE_SHIFT, VISITED_SHIFT - IMAGE_SHIFT);
    const std::int64_t exclusion = Bits(facts, EXCLUSION_SHIFT, 2);
    if (facts < 0 || facts >= FACTS_LIMIT || kind < static_cast<int>(ItemKind::SITE) ||
        state > static_cast<int>(PageState::GONE) ||
        image > static_cast<int>(ItemImage::IMAGE_PAGE_REDIRECTED) ||
        exclusion > static_cast<int>(MapExclusion::RULE))
        return false;
    record.kind = static_cast<ItemKind>(kind);
    record.state = static_cast<PageState>(state);
    record.image = static_cast<ItemImage>(image);
    record.visited = static_cast<std::uint8_t>(Bits(facts, VISITED_SHIFT, 1));
    record.facts.isNew = static_cast<std::uint8_t>(Bits(facts, NEW_SHIFT, 1));
    record.facts.flags = static_cast<std::uint8_t>(Bits(facts, FLAGS_SHIFT, 8));
    record.facts.exclusion = static_cast<MapExclusion>(exclusion);
    return true;
}

bool UnpackMap(std::int64_t map, ItemRecord& record) {
    const std::int64_t percent = Bits(map, PERCENT_SHIFT, CHOICES_SHIFT - PERCENT_SHIFT);
    if (map < 0 || map >= MAP_LIMIT || percent > 100) return false;
    PageInfo& facts = record.facts;
    record.inMap = static_cast<std::uint8_t>(Bits(map, 0, FREQUENCY_SHIFT));
    facts.changeFrequency =
        static_cast<ChangeFrequency>(Bits(map, FREQUENCY_SHIFT, PERCENT_SHIFT - FREQUENCY_SHIFT));
    // The division the panel's edits make, so a priority reads back as the same float.
    facts.priority = static_cast<float>(percent) / 100.0f;
    facts.userChoices = static_cast<std::uint8_t>(Bits(map, CHOICES_SHIFT, 3));
    return true;
}

bool UnpackDate(std::int64_t date, PageInfo& facts) {
    if (date < 0 || date >= DATE_LIMIT) return false;
    facts.hasDate = 1;
    facts.year = static_cast<std::uint16_t>(Bits(date, 16, 16));
    facts.month = static_cast<std::uint8_t>(Bits(date, 8, 8));
    facts.day = static_cast<std::uint8_t>(Bits(date, 0, 8));
    return true;
}

bool InRange(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

bool ReadLinkCount(sqlite3_stmt* row, int column, std::int32_t& count) {
    const std::int64_t value = sqlite3_column_int64(row, column);
    if (!InRange(value, std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max()))
        return false;
    count = static_cast<std::int32_t>(value);
    return true;
}

// The column's text (none for NULL) as UTF-16 into text.
void ReadText(sqlite3_stmt* row, int column, std::u16string& text) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    text.clear();
    AppendUtf8AsUtf16({bytes, static_cast<std::size_t>(sqlite3_column_bytes(row, column))}, text);
}

// The texts a row's record views.
struct RowTexts {
    std::u16string name;
    std::u16string blockingRule;
    std::u16string canonicalAddress;
    std::u16string redirectTarget;
};

bool HasType(sqlite3_stmt* row, int column) {
    const int type = sqlite3_column_type(row, column);
    switch (column) {
        case NAME:
            return type == SQLITE_TEXT;
        case DATE:
            return type == SQLITE_INTEGER || type == SQLITE_NULL;
        case BLOCKING_RULE:
        case CANONICAL_ADDRESS:
        case REDIRECT_TARGET:
            return type == SQLITE_TEXT || type == SQLITE_NULL;
        default:
            return type == SQLITE_INTEGER;
    }
}

// The row's record, its texts kept in `texts`; false when a column holds what no saved tree
// holds.
bool ReadRow(sqlite3_stmt* row, ItemRecord& record, RowTexts& texts) {
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        if (!HasType(row, column)) return false;
    }
    std::u16string& name = texts.name;
    ReadText(row, NAME, name);
    // A name is one segment of an address: never empty, never with a separator.
    if (name.empty() || name.find(u'/') != std::u16string::npos) return false;
    ReadText(row, BLOCKING_RULE, texts.blockingRule);
    ReadText(row, CANONICAL_ADDRESS, texts.canonicalAddress);
    ReadText(row, REDIRECT_TARGET, texts.redirectTarget);
    record = ItemRecord{};
    record.name = name;
    record.blockingRule = texts.blockingRule;
    record.canonicalAddress = texts.canonicalAddress;
    record.redirectTarget = texts.redirectTarget;
    PageInfo& facts = record.facts;
    const std::int64_t fileSize = sqlite3_column_int64(row, FILE_SIZE);
    const std::int64_t status = sqlite3_column_int64(row, STATUS);
    if (!UnpackFacts(sqlite3_column_int64(row, FACTS), record) ||
        !UnpackMap(sqlite3_column_int64(row, MAP), record) ||
        (sqlite3_column_type(row, DATE) == SQLITE_INTEGER &&
         !UnpackDate(sqlite3_column_int64(row, DATE), facts)) ||
        !ReadLinkCount(row, INNER_LINKS, facts.innerLinks) ||
        !ReadLinkCount(row, INNER_NOFOLLOW_LINKS, facts.innerNofollowLinks) ||
        !ReadLinkCount(row, OUTER_LINKS, facts.outerLinks) ||
        !ReadLinkCount(row, OUTER_NOFOLLOW_LINKS, facts.outerNofollowLinks) ||
        !InRange(fileSize, 0, std::numeric_limits<std::uint32_t>::max()) ||
        !InRange(status, 0, std::numeric_limits<std::uint16_t>::max()))
        return false;
    facts.statusCode = static_cast<std::uint16_t>(status);
    facts.fileTime = static_cast<std::uint64_t>(sqlite3_column_int64(row, FILE_TIME));
    facts.fileSize = static_cast<std::uint32_t>(fileSize);
    return true;
}

// Binds a note's UTF-8 form, kept in bytes, or NULL for no note.
bool BindNote(sqlite3_stmt* insert, int position, std::u16string_view note, std::string& bytes) {
    if (note.empty()) return sqlite3_bind_null(insert, position) == SQLITE_OK;
    bytes.clear();
    AppendUtf16AsUtf8(note, bytes);
    return sqlite3_bind_text(insert, position, bytes.data(), static_cast<int>(bytes.size()),
                             SQLITE_STATIC) == SQLITE_OK;
}

}  // namespace

bool WriteItemTable(sqlite3* connection, const SiteTree& tree) {
    SqliteStatement statement;
    if (!Prepare(connection, INSERT_ROW, statement)) return false;
    sqlite3_stmt* insert = statement.get();
    std::string name;
    std::string rule;
    std::string canonical;
    std::string target;
    return VisitDepthFirst(tree, [&](std::uint32_t index, std::uint32_t depth) {
        const ItemRecord record = ReadItemRecord(tree, index);
        const PageInfo& facts = record.facts;
        name.clear();
        AppendUtf16AsUtf8(record.name, name);
        const int column = 1;  // bind positions count from 1
        (void)sqlite3_reset(insert);
        const bool bound =
            sqlite3_bind_int64(insert, column + DEPTH, depth) == SQLITE_OK &&
            sqlite3_bind_text(insert, column + NAME, name.data(), static_cast<int>(name.size()),
                              SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_bind_int64(insert, column + FACTS, PackFacts(record)) == SQLITE_OK &&
            sqlite3_bind_int64(insert, column + MAP, PackMap(record)) == SQLITE_OK &&
            (facts.hasDate == 1 ? sqlite3_bind_int64(insert, column + DATE, PackDate(facts))
                                : sqlite3_bind_null(insert, column + DATE)) == SQLITE_OK &&
            sqlite3_bind_int64(insert, column + INNER_LINKS, facts.innerLinks) == SQLITE_OK &&
            sqlite3_bind_int64(insert, column + INNER_NOFOLLOW_LINKS, facts.innerNofollowLinks) ==
                SQLITE_OK &&
            sqlite3_bind_int64(insert, column + OUTER_LINKS, facts.outerLinks) == SQLITE_OK &&
            sqlite3_bind_int64(insert, column + OUTER_NOFOLLOW_LINKS, facts.outerNofollowLinks) ==
                SQLITE_OK &&
            sqlite3_bind_int64(insert, column + FILE_TIME,
                               static_cast<sqlite3_int64>(facts.fileTime)) == SQLITE_OK &&
            sqlite3_bind_int64(insert, column + FILE_SIZE, facts.fileSize) == SQLITE_OK &&
            sqlite3_bind_int64(insert, column + STATUS, facts.statusCode) == SQLITE_OK &&
            BindNote(insert, column + BLOCKING_RULE, record.blockingRule, rule) &&
            BindNote(insert, column + CANONICAL_ADDRESS, record.canonicalAddress, canonical) &&
            BindNote(insert, column + REDIRECT_TARGET, record.redirectTarget, target);
        return bound && sqlite3_step(insert) == SQLITE_DONE;
    });
}

bool ReadItemTable(sqlite3* connection, SiteTree& tree, std::u16string& problem) {
    (void)tree.Reset();
    SqliteStatement statement;
    if (!Prepare(connection, SELECT_ROWS, statement)) {
        problem = ErrorText(connection);
        return false;
    }
    sqlite3_stmt* row = statement.get();
    DepthFirstBuilder builder(tree);
    ItemRecord record;
    RowTexts texts;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(row)) == SQLITE_ROW) {
        const std::int64_t depth = sqlite3_column_int64(row, DEPTH);
        if (!ReadRow(row, record, texts) ||
            !InRange(depth, 0, std::numeric_limits<std::uint32_t>::max()) ||
            !builder.Add(static_cast<std::uint32_t>(depth), record)) {
            problem = UnfitItemText(sqlite3_column_int64(row, COLUMN_COUNT));
            (void)tree.Reset();
            return false;
        }
    }
    if (status != SQLITE_DONE || tree.root() == 0) {
        problem = status != SQLITE_DONE ? ErrorText(connection) : std::u16string(NO_SITE_TEXT);
        (void)tree.Reset();
        return false;
    }
    return true;
}

}  // namespace bw
