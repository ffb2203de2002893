#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace bw {

// A stage of a crawl: high byte the source kind (1 HTTP, 2 FTP, 3 LOCAL), low byte the step.
using StageCode = std::uint16_t;

inline constexpr StageCode STAGE_HTTP_SESSION = 0x0101;
inline constexpr StageCode STAGE_HTTP_CONNECT = 0x0102;
inline constexpr StageCode STAGE_HTTP_GET = 0x0103;
inline constexpr StageCode STAGE_HTTP_CONTENT = 0x0104;
inline constexpr StageCode STAGE_HTTP_SITE = 0x0105;
inline constexpr StageCode STAGE_FTP_ATTEMPT = 0x0201;
inline constexpr StageCode STAGE_FTP_OPEN = 0x0202;
inline constexpr StageCode STAGE_FTP_ACTIVE = 0x0203;
inline constexpr StageCode STAGE_FTP_PASSIVE = 0x0204;
inline constexpr StageCode STAGE_FTP_CRAWL = 0x0205;
inline constexpr StageCode STAGE_FTP_OPEN_FILE = 0x0206;
inline constexpr StageCode STAGE_FTP_READ_FILE = 0x0207;
inline constexpr StageCode STAGE_LOCAL_CRAWL = 0x0301;
inline constexpr StageCode STAGE_SORT = 0x0302;
inline constexpr StageCode STAGE_FILE_PARSE = 0x0303;

// One stage with the id of its text in the program's string table.
struct StageEntry {
    StageCode code;
    std::uint16_t stringId;
    std::u16string_view text;
};

// Every stage, in code order. The texts are static and live for the whole run.
std::span<const StageEntry> StageTable();

// The text of a listed stage. Unlisted code: false, text unchanged.
[[nodiscard]] bool FindStageText(StageCode code, std::u16string_view& text);

}  // namespace bw
