#pragma once
// What "Generate Site Map" runs: the map of the site-map panel's tree, written into the folder
// the user chooses (asked again when it holds a sitemap.xml the user does not want replaced),
// with the panel's choice of dates and the source panel's of compression.

#include <string_view>

#include "platform/window/window_types.h"

namespace bw {

class ProcessingLog;
class SiteMapPanel;
class SourcePanel;

// Asks over owner for the map's folder (starting in the one chosen last, at first in
// startDirectory) and writes the map of panel's tree, gzip-compressed when compress, logging
// into log and counting written pages on pageCounter. A failure has been logged.
void GenerateMapOfPanel(WindowHandle owner, SiteMapPanel& panel, ProcessingLog& log,
                        SourcePanel& pageCounter, std::u16string_view startDirectory,
                        bool compress);

}  // namespace bw
