#include "reporting/stage_texts.h"

#include <array>

namespace bw {
namespace {

constexpr std::array<StageEntry, 15> STAGES{{
    {STAGE_HTTP_SESSION, 48, u"Initializating Internet HTTP Session"},
    {STAGE_HTTP_CONNECT, 49, u"Connecting to Internet HTTP URL"},
    {STAGE_HTTP_GET, 50, u"Getting HTTP Page"},
    {STAGE_HTTP_CONTENT, 51, u"Internet HTTP Content Checking"},
    {STAGE_HTTP_SITE, 52, u"Moving to Internet HTTP Site"},
    {STAGE_FTP_ATTEMPT, 56, u"Internet FTP Attempt Connect"},
    {STAGE_FTP_OPEN, 57, u"Internet FTP Open"},
    {STAGE_FTP_ACTIVE, 58, u"Internet FTP Connect Active Mode"},
    {STAGE_FTP_PASSIVE, 59, u"Internet FTP Connect Passive Mode"},
    {STAGE_FTP_CRAWL, 60, u"FTP The Directory Crawling"},
    {STAGE_FTP_OPEN_FILE, 61, u"Internet FTP Open File"},
    {STAGE_FTP_READ_FILE, 62, u"Internet FTP Read File"},
    {STAGE_LOCAL_CRAWL, 64, u"Local Site Image Crawling"},
    {STAGE_SORT, 65, u"Site Tree Sorting"},
    {STAGE_FILE_PARSE, 66, u"File Parsing"},
}};

}  // namespace

std::span<const StageEntry> StageTable() { return STAGES; }

bool FindStageText(StageCode code, std::u16string_view& text) {
    for (const StageEntry& entry : STAGES) {
        if (entry.code == code) {
            text = entry.text;
            return true;
        }
    }
    return false;
}

}  // namespace bw
