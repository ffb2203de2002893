#include "content/link_extraction.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "content/host_of_address.h"
#include "content/inner_link_probe.h"
#include "content/link_address.h"
#include "content/link_batch.h"
#include "content/link_scan.h"
#include "content/markup_scan.h"
#include "content/token_buffer.h"
#include "content/url_reference.h"
#include "reporting/crawl_progress.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

enum class ScanState : std::uint8_t {
    OUTSIDE_TAG,
    TAG_NAME,
    IN_TAG,
    ATTRIBUTE_VALUE,
    // The rest of a quoted value whose meaningful part has been read (a rel value after its
    // first word, an href after its '?'): skipped up to the closing quote, so that it cannot
    // run into the next attribute's name.
    VALUE_REST,
};
enum class TagKind : std::uint8_t { TAG_NONE, TAG_BASE, TAG_A };
enum class AttributeKind : std::uint8_t { ATTR_OTHER, ATTR_HREF, ATTR_REL };

// A literal's length comes with it, so comparing with one measures nothing at run time.
using namespace std::string_view_literals;

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; }

// token, lower-cased, equals word (lower-case ASCII).
bool LowerEquals(std::u16string_view token, std::u16string_view word) {
    if (token.size() != word.size()) return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (LowerAscii(token[i]) != word[i]) return false;
    }
    return true;
}

class LinkScanner {
  public:
    LinkScanner(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                LinkMode mode)
        : targets(targets),
          page(page),
          pageAddress(pageAddress),
          mode(mode),
          baseParts(SplitUrl(pageAddress)) {}

    // Reports the scan's position about 100 times, at fixed positions whatever the markup:
    // 1, then every step characters on. What the scan finds is handed on in batches, in the
    // order it was found.
    void Scan(std::u16string_view text) {
        const auto length = static_cast<std::uint32_t>(text.size());
        const std::uint32_t step = length <= 100 ? 1 : length / 100;
        std::uint32_t threshold = 0;
        std::uint32_t position = 0;
        for (;;) {
            ScanUpTo(text, position, std::min<std::uint64_t>(length, threshold + 1ull));
            if (position >= length) break;
            found.AddPosition(position);
            threshold += step;
        }
        HandOn();
    }

  private:
    // Reads text from position up to end, where position is left.
    void ScanUpTo(std::u16string_view text, std::uint32_t& position, std::uint32_t end) {
        while (position < end) {
            if (state == ScanState::OUTSIDE_TAG) {
                // Only '<' matters here.
                position = static_cast<std::uint32_t>(FindTagStart(text, position, end));
                if (position == end) return;
            } else {
                // Runs that change no state are passed over whole: any character that Handle
                // treats apart ends the run.
                const std::uint32_t start = position;
                position = static_cast<std::uint32_t>(FindMarkup(text, position, end));
                if (position > start && state != ScanState::VALUE_REST) {
                    Collect(text.substr(start, position - start));
                }
                // Collecting changes no state: the markup that ended the run is next.
                if (position == end) return;
            }
            Handle(text[position]);
            ++position;
        }
    }

    void Handle(char16_t ch) {
        switch (ch) {
            case u'<':
                if (state == ScanState::OUTSIDE_TAG) {
                    token.clear();
                    state = ScanState::TAG_NAME;
                    attribute = AttributeKind::ATTR_OTHER;
                }
                return;
            case u' ':
                OnSpace();
                return;
            case u'=':
                if (state == ScanState::IN_TAG) OnEquals();
                return;
            case u'"':
                OnQuote();
                return;
            case u'>':
                OnTagEnd();
                return;
            case u'?':
                if (state == ScanState::ATTRIBUTE_VALUE) OnQuestionMark();
                return;
            case u',':
                if (state == ScanState::ATTRIBUTE_VALUE) OnComma();
                return;
            case u'%':
                // Escapes stay in an href and are decoded once it is resolved.
                if (state == ScanState::ATTRIBUTE_VALUE && attribute == AttributeKind::ATTR_HREF) {
                    Collect(ch);
                }
                return;
            default:
                if (state != ScanState::OUTSIDE_TAG && state != ScanState::VALUE_REST) {
                    Collect(ch);
                }
                return;
        }
    }

    void Collect(char16_t ch) { token.Append(ch); }
    void Collect(std::u16string_view run) { token.Append(run); }

    // The attribute is done: the scanner waits in the tag for the next one.
    void BackInTag() {
        state = ScanState::IN_TAG;
        attribute = AttributeKind::ATTR_OTHER;
        token.clear();
    }

    // The meaningful part of the value is read; a quoted value's rest is skipped.
    void EndValueEarly() {
        if (valueQuoted) {
            state = ScanState::VALUE_REST;
            attribute = AttributeKind::ATTR_OTHER;
            token.clear();
        } else {
            BackInTag();
        }
    }

    void NoteRelWord() {
        if (LowerEquals(token.view(), u"nofollow"sv)) nofollow = true;
    }

    void OnSpace() {
        if (token.empty()) return;
        if (state == ScanState::TAG_NAME) {
            if (LowerEquals(token.view(), u"base"sv)) {
                state = ScanState::IN_TAG;
                tag = TagKind::TAG_BASE;
            } else if (LowerEquals(token.view(), u"a"sv)) {
                nofollow = false;
                state = ScanState::IN_TAG;
                tag = TagKind::TAG_A;
            } else {
                state = ScanState::OUTSIDE_TAG;
            }
            attribute = AttributeKind::ATTR_OTHER;
            token.clear();
            return;
        }
        if (state != ScanState::ATTRIBUTE_VALUE) return;
        if (attribute == AttributeKind::ATTR_HREF) {
            Collect(u' ');  // an address may contain spaces
        } else if (tag == TagKind::TAG_BASE) {
            EndValueEarly();
        } else if (attribute == AttributeKind::ATTR_REL) {
            NoteRelWord();  // the rel value is read up to its first space
            EndValueEarly();
        }
    }

    void OnEquals() {
        if (LowerEquals(token.view(), u"href"sv)) {
            attribute = AttributeKind::ATTR_HREF;
        } else if (LowerEquals(token.view(), u"rel"sv)) {
            attribute = AttributeKind::ATTR_REL;
        } else {
            attribute = AttributeKind::ATTR_OTHER;
        }
        state = ScanState::ATTRIBUTE_VALUE;
        valueQuoted = false;
        token.clear();
    }

    void OnQuote() {
        if (state == ScanState::VALUE_REST) {
            BackInTag();
            return;
        }
        if (state != ScanState::ATTRIBUTE_VALUE) return;
        if (token.empty()) {
            valueQuoted = true;  // the opening quote
            return;
        }
        EndOfValue();
    }

    void OnTagEnd() {
        switch (state) {
            case ScanState::TAG_NAME:
                if (token.empty()) return;
                if (tag == TagKind::TAG_A && token.size() == 2 && token[0] == u'/' &&
                    LowerAscii(token[1]) == u'a') {
                    EndOfLink();
                    return;
                }
                break;
            case ScanState::IN_TAG:
            case ScanState::VALUE_REST:
                break;
            case ScanState::ATTRIBUTE_VALUE:
                if (token.empty()) return;
                // An unquoted last value: the '>' ends it and the tag, so that the text
                // and the end tag that follow are read.
                EndOfValue();
                if (state != ScanState::IN_TAG) return;
                break;
            case ScanState::OUTSIDE_TAG:
                return;
        }
        token.clear();
        state = ScanState::OUTSIDE_TAG;
        attribute = AttributeKind::ATTR_OTHER;
    }

    // The query part of an address is dropped.
    void OnQuestionMark() {
        if (!token.empty() && attribute == AttributeKind::ATTR_HREF) {
            if (tag == TagKind::TAG_BASE) {
                SetBase();
            } else {
                href = token.view();
            }
        }
        EndValueEarly();
    }

    // A comma separates rel words, and restarts any other value.
    void OnComma() {
        if (tag == TagKind::TAG_A && attribute == AttributeKind::ATTR_REL && !token.empty()) {
            NoteRelWord();
        }
        token.clear();
    }

    void EndOfValue() {
        if (tag == TagKind::TAG_BASE) {
            if (attribute == AttributeKind::ATTR_HREF) {
                SetBase();
                state = ScanState::OUTSIDE_TAG;
                tag = TagKind::TAG_NONE;
                attribute = AttributeKind::ATTR_OTHER;
                token.clear();
                return;
            }
        } else if (attribute == AttributeKind::ATTR_HREF) {
            href = token.view();
        } else if (attribute == AttributeKind::ATTR_REL) {
            NoteRelWord();
        }
        BackInTag();
    }

    // A base element's href counts resolved against the page; one that cannot be resolved
    // leaves the page's own address as the base.
    void SetBase() {
        std::u16string resolved;
        if (ResolveReference(pageAddress, token.view(), resolved)) {
            base = std::move(resolved);
            baseParts = SplitUrl(*base);
        } else {
            base.reset();
            baseParts = SplitUrl(pageAddress);
        }
    }

    void EndOfLink() {
        tag = TagKind::TAG_NONE;
        if (!href.empty()) HandleLink();
        href.clear();
        token.clear();
        state = ScanState::OUTSIDE_TAG;
        attribute = AttributeKind::ATTR_OTHER;
    }

    void HandleLink() {
        std::u16string_view host;
        // Another scheme, nothing to resolve against, or no host.
        if (!ResolveLinkAddressAndHost(baseParts, href, address, host)) return;
        if (IsSiteHost(host)) {
            found.AddInnerLink(address, nofollow);
            if (found.Full()) HandOn();
        } else if (mode == LinkMode::COUNT_LINKS) {
            found.AddOuterLink(nofollow);
        }
    }

    // Reports, files and counts what the scan found so far, in order, once the tree has been
    // asked for the memory that filing its links reads.
    void HandOn() {
        const std::span<const std::u16string_view> addresses = found.InnerAddresses();
        const std::span<FilingPlan> plans = found.Plans();
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            plans[i] = targets.tree.PlanFiling(addresses[i]);
        }
        targets.tree.PrefetchFilings(plans);
        for (const LinkBatch::Outcome& outcome : found.Outcomes()) {
            switch (outcome.kind) {
                case LinkBatch::Kind::POSITION:
                    targets.progress.SetPagePosition(outcome.value);
                    break;
                case LinkBatch::Kind::INNER_LINK:
                    FileInnerLink(plans[outcome.value], outcome.nofollow);
                    break;
                case LinkBatch::Kind::OUTER_LINK:
                    CountOuterLink(outcome.nofollow);
                    break;
            }
        }
        found.Clear();
    }

    // Host names compare without regard to ASCII letter case.
    bool IsSiteHost(std::u16string_view host) const {
        const std::u16string_view site = targets.tree.siteName();
        if (host.size() != site.size()) return false;
        // Most links name the site as it was typed; equal units are equal bytes.
        if (std::memcmp(host.data(), site.data(), host.size() * sizeof(char16_t)) == 0) {
            return true;
        }
        for (std::size_t i = 0; i < host.size(); ++i) {
            if (LowerAscii(host[i]) != LowerAscii(site[i])) return false;
        }
        return true;
    }

    void FileInnerLink(const FilingPlan& link, bool nofollow) {
        if (mode == LinkMode::COUNT_LINKS) {
            (void)ProbeInnerLink(targets, link, page, nofollow);
            return;
        }
        // Nothing is counted here: a refused link is simply not filed.
        (void)targets.tree.AddPlanned(link, AddressOrigin::FROM_LINK);
    }

    void CountOuterLink(bool nofollow) {
        if (!targets.tree.Contains(page)) return;
        PageInfo& info = targets.tree.page(page);
        if (nofollow) {
            targets.progress.CountOuterNofollowLink(
                static_cast<std::uint32_t>(++info.outerNofollowLinks));
        } else {
            targets.progress.CountOuterLink(static_cast<std::uint32_t>(++info.outerLinks));
        }
    }

    LinkTargets targets;
    const std::uint32_t page;
    const std::u16string_view pageAddress;
    const LinkMode mode;

    ScanState state = ScanState::OUTSIDE_TAG;
    TagKind tag = TagKind::TAG_NONE;
    AttributeKind attribute = AttributeKind::ATTR_OTHER;
    bool nofollow = false;
    bool valueQuoted = false;
    TokenBuffer<MAX_LINK_TOKEN_LENGTH> token;
    std::u16string href;
    std::optional<std::u16string> base;
    UrlParts baseParts;      // of base, or of pageAddress when there is none
    std::u16string address;  // of the link in hand; kept to reuse its storage
    LinkBatch& found = targets.scan.batch;
};

}  // namespace

void ExtractLinks(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                  std::u16string_view text, LinkMode mode) {
    targets.progress.SetPageRange(static_cast<std::uint32_t>(text.size()));
    targets.scan.repeatedInnerCount = 0;
    targets.scan.repeatedInnerNofollowCount = 0;
    LinkScanner(targets, page, pageAddress, mode).Scan(text);
    targets.progress.UpdateTimes();
    targets.progress.ClearInnerPageCells();
}

}  // namespace bw
