#pragma once
// What "Generate Site Map" runs: the map of the site-map panel's tree, written where the user
// chooses, with the panel's choice of dates and the source panel's of compression.

#include <string_view>

namespace bw {

class ProcessingLog;
class SiteMapPanel;
class SourcePanel;

// Asks for the map's folder (starting in startDirectory) and writes the map of panel's tree,
// gzip-compressed when compress, logging into log and counting written pages on
// pageCounter. A failure has been logged.
void GenerateMapOfPanel(SiteMapPanel& panel, ProcessingLog& log, SourcePanel& pageCounter,
                        std::u16string_view startDirectory, bool compress);

}  // namespace bw
