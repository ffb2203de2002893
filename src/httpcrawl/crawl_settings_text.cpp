#include "httpcrawl/crawl_settings_text.h"

#include "content/utf8_text.h"

namespace bw {

std::u16string CrawlSettingsText(const HttpCrawlSettings& settings) {
    std::string text = "Crawl settings: " + std::to_string(settings.connections) +
                       (settings.connections == 1 ? " connection" : " connections") + " at once, ";
    text += settings.pauseMs == 0 ? "no pause"
                                  : "a pause of " + std::to_string(settings.pauseMs) + " ms";
    text += " between requests, ";
    text += settings.verifyCertificates ? "certificates verified"
                                        : "certificates NOT verified (chosen for this crawl)";
    return Utf8ToWide(text);
}

}  // namespace bw
