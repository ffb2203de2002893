#include "shell/crawl_launcher.h"

#include <string>

#include "platform/codepage/wipe_text.h"

namespace bw {

void CrawlLauncher::Launch(const SourceInputs& inputs, const CrawlEnvironment& environment) const {
    switch (inputs.kind) {
        case SourceKind::HTTP:
            entries.crawlHttp(HttpCrawlRequest{inputs.address, options.http, options.pageRules},
                              environment);
            break;
        case SourceKind::LOCAL:
            entries.crawlLocal(
                LocalCrawlRequest{inputs.localPath, inputs.domain, options.pageRules}, environment);
            break;
        case SourceKind::FTP:
            break;
    }
}

void CrawlLauncher::LaunchFtp(const SourceInputs& inputs, std::u16string_view userName,
                              std::u16string_view password,
                              const CrawlEnvironment& environment) const {
    FtpCrawlRequest request{inputs.address, inputs.domain, std::u16string(userName),
                            std::u16string(password), options.pageRules};
    entries.crawlFtp(request, environment);
    WipeText(request.password);
}

}  // namespace bw
