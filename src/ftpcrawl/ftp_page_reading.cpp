#include "ftpcrawl/ftp_page_reading.h"

#include <algorithm>
#include <string_view>

#include "content/file_names.h"
#include "content/listed_page.h"
#include "content/page_rules.h"
#include "crawl/crawl_environment.h"
#include "platform/files/file_time.h"
#include "reporting/crawl_progress.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// The names of an FTP path ("/docs/a.html"), each read back to the bytes it stands for. A
// name that stands for no file name stays empty, which the download refuses.
void SplitFtpPath(std::u16string_view path, std::vector<std::string>& names) {
    names.clear();
    while (!path.empty()) {
        path.remove_prefix(1);  // the '/'
        const std::size_t end = std::min(path.find(u'/'), path.size());
        std::string& name = names.emplace_back();
        if (!AppendFileName(path.substr(0, end), name)) name.clear();
        path.remove_prefix(end);
    }
}

// Whether a failed download got as far as the file's data: the server had opened the file
// (its last reply was the preliminary 1xx of the transfer) or the data was cut off or too much.
bool ReachedTheData(const FtpSession& session) {
    const InternetError error = session.LastError();
    const int reply = session.LastReplyCode();
    return error == InternetError::TRANSFER_INCOMPLETE || error == InternetError::FILE_TOO_LARGE ||
           (reply >= 100 && reply < 200);
}

// One download of the page's file; the open is logged, and a failed read. False when it
// failed.
bool Download(const CrawlEnvironment& env, FtpConnection& connection, FtpPageBuffers& buffers) {
    // Selected anew for every attempt: a reconnect logs stages of its own.
    env.log.SelectStage(STAGE_FTP_OPEN_FILE);
    const bool read = connection.Session().ReadFile(buffers.names, buffers.content);
    if (read || ReachedTheData(connection.Session())) {
        env.log.LogStage(LOG_OK, buffers.ftpPath);
        env.log.SelectStage(STAGE_FTP_READ_FILE);
    }
    if (!read) connection.LogFailure(buffers.ftpPath);
    return read;
}

// Dates a downloaded page: its listed time, else the server's modification time, else none.
void StoreDate(FtpSession& session, const std::vector<std::string>& names, PageInfo& info) {
    std::int64_t seconds = 0;
    if (info.fileTime == 0 && session.ModificationTime(names, seconds)) {
        info.fileTime = FileTimeOf(seconds, 0);
    }
    if (info.fileTime == 0) return;
    const UtcDate date = UtcDateOfFileTime(info.fileTime);
    info.day = date.day;
    info.month = date.month;
    info.year = date.year;
    info.hasDate = 1;
}

}  // namespace

FtpStepEnd ReadFtpPage(const CrawlEnvironment& env, LinkTargets links,
                       const ExclusionRules& exclusions, FtpConnection& connection,
                       std::uint32_t page, FtpPageBuffers& buffers) {
    if (!env.tree.BuildUrl(page, buffers.address)) buffers.address.clear();
    env.progress.ShowAddress(buffers.address);
    if (BlockExcludedPage(env.tree, exclusions, page, buffers.address)) {
        FinishListedPage(links, page);
        return FtpStepEnd::DONE;
    }
    // A path the tree cannot build names nothing, which the download refuses and logs.
    if (!env.tree.BuildFtpPath(page, buffers.ftpPath)) buffers.ftpPath.clear();
    SplitFtpPath(buffers.ftpPath, buffers.names);

    const FtpStepEnd end = connection.RunStep([&] { return Download(env, connection, buffers); });
    if (end == FtpStepEnd::STOPPED || end == FtpStepEnd::CONNECTION_LOST) return end;
    if (end == FtpStepEnd::DONE) {
        StoreDate(connection.Session(), buffers.names, env.tree.page(page));
        const PageFileReading reading =
            AnalysePageFile(links, page, buffers.address, buffers.content, buffers.text, {});
        if (reading.confirmed) {
            ApplyMapExclusionRules(env.tree, exclusions, page, buffers.address);
        }
        env.log.LogStage(LOG_OK, buffers.ftpPath, LinksLeftOutNote(reading.linksLeftOut));
    }
    FinishListedPage(links, page);
    return end;
}

}  // namespace bw
