#pragma once

#include <cstdint>

#include "platform/internet/ftp_session.h"

namespace bw {

class FtpConnection;
struct CrawlEnvironment;

// Least time between two rebuilds of the tree view while the listing grows.
inline constexpr std::uint64_t LISTING_REBUILD_INTERVAL_MS = 200;

// Lists the server's directories from its root "/", depth first, into env.tree under its SITE
// item, unmirrored and in listing order: a directory is listed whole, then each of its
// sub-directories in listing order, each with everything below it before the next. Every
// directory becomes a BRANCH, every file or symbolic link with a page name a LISTED PAGE
// whose fileTime is the listing's time of it (0 when the listing gives none); other entries
// are skipped and symbolic links never entered. rootListing, as the login gave it, is the
// listing of "/".
//
// Each listing is one step (FtpConnection::RunStep) under "FTP The Directory Crawling" with
// the directory's path (/docs/api); its OK entry notes what was left out (ListingNotes). A
// directory that cannot be listed stays empty. Entries whose page address would be longer
// than the tree takes are left out; once the tree holds maxListedItems items nothing more is
// listed. The tree view is rebuilt when the walk climbs out of a directory, at most every
// LISTING_REBUILD_INTERVAL_MS. env.control is served between steps (Breathe); once it asks to
// stop, the walk ends, keeping what was listed. False when the connection was lost: the crawl
// ends.
[[nodiscard]] bool ListFtpDirectories(const CrawlEnvironment& env, FtpConnection& connection,
                                      FtpListingReply rootListing, std::uint32_t maxListedItems);

}  // namespace bw
