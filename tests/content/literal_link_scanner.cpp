#include "literal_link_scanner.h"

#include <optional>
#include <string>

#include "content/ascii_text.h"
#include "content/inner_link_probe.h"
#include "content/link_address.h"
#include "content/link_scan.h"
#include "content/link_tag_reader.h"
#include "content/token_buffer.h"
#include "content/url_reference.h"
#include "reporting/crawl_progress.h"
#include "sitetree/site_tree.h"

namespace bw::test {
namespace {

using namespace std::string_view_literals;

enum class ScanState : std::uint8_t {
    OUTSIDE_TAG,
    TAG_NAME,
    IN_TAG,
    ATTRIBUTE_VALUE,
    // The rest of a quoted value whose meaningful part has been read (a rel value after its
    // first word, an href after its '?'): skipped up to the closing quote.
    VALUE_REST,
};
enum class TagKind : std::uint8_t { TAG_NONE, TAG_BASE, TAG_A };
enum class AttributeKind : std::uint8_t { ATTR_OTHER, ATTR_HREF, ATTR_REL };

class LiteralScanner {
  public:
    LiteralScanner(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                   LinkMode mode)
        : targets(targets),
          page(page),
          pageAddress(pageAddress),
          mode(mode),
          baseParts(SplitUrl(pageAddress)) {}

    void Scan(std::u16string_view text) {
        for (const char16_t ch : text) Handle(ch);
    }

  private:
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
                if (state == ScanState::ATTRIBUTE_VALUE && attribute == AttributeKind::ATTR_HREF) {
                    token.Append(ch);
                }
                return;
            default:
                if (state != ScanState::OUTSIDE_TAG && state != ScanState::VALUE_REST) {
                    token.Append(ch);
                }
                return;
        }
    }

    void BackInTag() {
        state = ScanState::IN_TAG;
        attribute = AttributeKind::ATTR_OTHER;
        token.clear();
    }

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
        if (EqualsLowerAscii(token.view(), u"nofollow"sv)) nofollow = true;
    }

    void OnSpace() {
        if (token.empty()) return;
        if (state == ScanState::TAG_NAME) {
            if (EqualsLowerAscii(token.view(), u"base"sv)) {
                state = ScanState::IN_TAG;
                tag = TagKind::TAG_BASE;
            } else if (EqualsLowerAscii(token.view(), u"a"sv)) {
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
            token.Append(u' ');
        } else if (tag == TagKind::TAG_BASE) {
            EndValueEarly();
        } else if (attribute == AttributeKind::ATTR_REL) {
            NoteRelWord();
            EndValueEarly();
        }
    }

    void OnEquals() {
        if (EqualsLowerAscii(token.view(), u"href"sv)) {
            attribute = AttributeKind::ATTR_HREF;
        } else if (EqualsLowerAscii(token.view(), u"rel"sv)) {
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
            valueQuoted = true;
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
        if (!ResolveLinkAddressAndHost(baseParts, href, address, host)) return;
        if (IsSiteHost(host)) {
            FileInnerLink();
        } else if (mode == LinkMode::COUNT_LINKS) {
            CountOuterLink();
        }
    }

    bool IsSiteHost(std::u16string_view host) const {
        const std::u16string_view site = targets.tree.siteName();
        if (host.size() != site.size()) return false;
        for (std::size_t i = 0; i < host.size(); ++i) {
            if (LowerAscii(host[i]) != LowerAscii(site[i])) return false;
        }
        return true;
    }

    void FileInnerLink() {
        if (mode == LinkMode::COUNT_LINKS) {
            (void)ProbeInnerLink(targets, targets.tree.PlanFiling(address), page, nofollow);
            return;
        }
        // Nothing is counted here: a refused link is simply not filed.
        (void)targets.tree.AddAddress(address, AddressOrigin::FROM_LINK);
    }

    void CountOuterLink() {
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
    UrlParts baseParts;
    std::u16string address;
};

}  // namespace

void LiteralExtractLinks(LinkTargets targets, std::uint32_t page, std::u16string_view pageAddress,
                         std::u16string_view text, LinkMode mode) {
    targets.scan.repeatedInnerCount = 0;
    targets.scan.repeatedInnerNofollowCount = 0;
    LiteralScanner(targets, page, pageAddress, mode).Scan(text);
}

}  // namespace bw::test
