#include "content/link_tag_reader.h"

#include "content/ascii_text.h"
#include "content/character_references.h"
#include "content/markup_scan.h"

namespace bw {
namespace {

// A literal's length comes with it, so comparing with one measures nothing at run time.
using namespace std::string_view_literals;

// Where the runs of each state end: the characters that state treats apart.
using TagStarts = StopSet<u'<'>;
using TagNameEnds = StopSet<u'\t', u'\n', u'\f', u'\r', u' ', u'/', u'>'>;
using AttributeNameEnds = StopSet<u'\t', u'\n', u'\f', u'\r', u' ', u'/', u'>', u'='>;
using UnquotedValueEnds = StopSet<u'\t', u'\n', u'\f', u'\r', u' ', u'>'>;
using DoubleQuotes = StopSet<u'"'>;
using SingleQuotes = StopSet<u'\''>;
using Dashes = StopSet<u'-'>;
using TagEnds = StopSet<u'>'>;

}  // namespace

// A state whose characters come in runs passes over its run first (keeping what it collects),
// then reads the character that ends the run; a state that does not take a character leaves
// it to the state it changes to, without moving on.
bool LinkTagReader::ReadUpTo(std::u16string_view text, std::uint32_t& position, std::uint32_t end) {
    std::size_t at = position;
    bool handOver = false;
    while (at < end && !handOver) {
        switch (state) {
            case State::DATA:
                at = FindStop<TagStarts>(text, at, end);
                if (at == end) break;
                ++at;
                state = State::TAG_OPEN;
                handOver = ReadTag(text, at, end);
                break;
            case State::RAW_TEXT:
                at = FindStop<TagStarts>(text, at, end);
                if (at == end) break;
                ++at;
                state = State::RAW_TEXT_LESS_THAN;
                break;
            case State::COMMENT:
                at = FindStop<Dashes>(text, at, end);
                if (at == end) break;
                ++at;
                state = State::COMMENT_END_DASH;
                break;
            case State::BOGUS_COMMENT:
                at = FindStop<TagEnds>(text, at, end);
                if (at == end) break;
                ++at;
                state = State::DATA;
                break;
            case State::RAW_TEXT_LESS_THAN:
            case State::RAW_TEXT_END_TAG:
                if (ReadInRawText(text[at])) ++at;
                break;
            case State::DECLARATION_OPEN:
            case State::DECLARATION_DASH:
            case State::COMMENT_START:
            case State::COMMENT_START_DASH:
            case State::COMMENT_END_DASH:
            case State::COMMENT_END:
            case State::COMMENT_END_BANG:
                if (ReadInComment(text[at])) ++at;
                break;
            default:
                handOver = ReadTag(text, at, end);
                break;
        }
    }
    position = static_cast<std::uint32_t>(at);
    return handOver;
}

// The states from a tag's '<' to its '>', each falling through to the one that most often
// follows it in markup. True right after the '>' of a start tag to hand over; false once at
// reaches end or the reading has left the tag.
bool LinkTagReader::ReadTag(std::u16string_view text, std::size_t& at, std::size_t end) {
    while (at < end) {
        switch (state) {
            case State::TAG_OPEN: {
                const char16_t ch = text[at];
                if (ch == u'/') {
                    state = State::END_TAG_OPEN;
                    ++at;
                    break;
                }
                if (!IsAsciiLetter(ch)) {
                    if (ch == u'!' || ch == u'?') ++at;
                    state = ch == u'!'   ? State::DECLARATION_OPEN
                            : ch == u'?' ? State::BOGUS_COMMENT
                                         : State::DATA;  // a '<' of the text
                    return false;
                }
                StartTag(false);
                [[fallthrough]];
            }
            case State::TAG_NAME: {
                const std::size_t start = at;
                at = FindStop<TagNameEnds>(text, at, end);
                if (!endTag) token.Append(text.substr(start, at - start));
                if (at == end) return false;
                const char16_t ch = text[at++];
                EndTagName();
                if (ch == u'>') return CloseTag();
                if (ch == u'/') {
                    state = State::SELF_CLOSING;
                    break;
                }
                state = State::BEFORE_ATTRIBUTE_NAME;
                [[fallthrough]];
            }
            case State::BEFORE_ATTRIBUTE_NAME: {
                while (at < end && IsAsciiWhitespace(text[at])) ++at;
                if (at == end) return false;
                const char16_t ch = text[at];
                if (ch == u'/' || ch == u'>') {
                    state = State::AFTER_ATTRIBUTE_NAME;
                    break;
                }
                StartAttribute();
                if (ch == u'=') {  // a name that begins with '='
                    if (KeepsNames()) token.Append(ch);
                    ++at;
                }
                [[fallthrough]];
            }
            case State::ATTRIBUTE_NAME: {
                const std::size_t start = at;
                at = FindStop<AttributeNameEnds>(text, at, end);
                if (KeepsNames()) token.Append(text.substr(start, at - start));
                if (at == end) return false;
                EndAttributeName();
                if (text[at] != u'=') {
                    state = State::AFTER_ATTRIBUTE_NAME;
                    break;
                }
                ++at;
                state = State::BEFORE_ATTRIBUTE_VALUE;
                [[fallthrough]];
            }
            case State::BEFORE_ATTRIBUTE_VALUE: {
                while (at < end && IsAsciiWhitespace(text[at])) ++at;
                if (at == end) return false;
                const char16_t ch = text[at];
                if (ch == u'>') {
                    ++at;
                    return CloseTag();  // the value is empty
                }
                if (ch != u'"' && ch != u'\'') {
                    state = State::UNQUOTED_VALUE;
                    break;
                }
                state = ch == u'"' ? State::DOUBLE_QUOTED_VALUE : State::SINGLE_QUOTED_VALUE;
                ++at;
                [[fallthrough]];
            }
            case State::DOUBLE_QUOTED_VALUE:
            case State::SINGLE_QUOTED_VALUE: {
                const std::size_t start = at;
                at = state == State::DOUBLE_QUOTED_VALUE ? FindStop<DoubleQuotes>(text, at, end)
                                                         : FindStop<SingleQuotes>(text, at, end);
                if (attribute != Attribute::OTHER) token.Append(text.substr(start, at - start));
                if (at == end) return false;
                ++at;
                EndValue();
                state = State::AFTER_QUOTED_VALUE;
                [[fallthrough]];
            }
            case State::AFTER_QUOTED_VALUE: {
                if (at == end) return false;
                const char16_t ch = text[at];
                if (ch == u'>') {
                    ++at;
                    return CloseTag();
                }
                if (IsAsciiWhitespace(ch) || ch == u'/') ++at;
                // No whitespace before the next name is as good as some.
                state = ch == u'/' ? State::SELF_CLOSING : State::BEFORE_ATTRIBUTE_NAME;
                break;
            }
            case State::UNQUOTED_VALUE: {
                const std::size_t start = at;
                at = FindStop<UnquotedValueEnds>(text, at, end);
                if (attribute != Attribute::OTHER) token.Append(text.substr(start, at - start));
                if (at == end) return false;
                EndValue();
                if (text[at++] == u'>') return CloseTag();
                state = State::BEFORE_ATTRIBUTE_NAME;
                break;
            }
            case State::AFTER_ATTRIBUTE_NAME: {
                while (at < end && IsAsciiWhitespace(text[at])) ++at;
                if (at == end) return false;
                const char16_t ch = text[at];
                if (ch == u'>') {
                    ++at;
                    return CloseTag();
                }
                if (ch == u'/' || ch == u'=') {
                    ++at;
                    state = ch == u'/' ? State::SELF_CLOSING : State::BEFORE_ATTRIBUTE_VALUE;
                } else {
                    StartAttribute();
                }
                break;
            }
            case State::SELF_CLOSING:
                if (text[at] == u'>') {
                    ++at;
                    return CloseTag();
                }
                state = State::BEFORE_ATTRIBUTE_NAME;
                break;
            case State::END_TAG_OPEN: {
                const char16_t ch = text[at];
                if (IsAsciiLetter(ch)) {
                    StartTag(true);
                    break;
                }
                if (ch == u'>') ++at;
                state = ch == u'>' ? State::DATA : State::BOGUS_COMMENT;
                return false;
            }
            default:  // outside tags
                return false;
        }
    }
    return false;
}

// "<!" opens a comment with "--", else a declaration; a comment ends at "-->" or "--!>", and
// "<!-->" and "<!--->" are empty ones.
bool LinkTagReader::ReadInComment(char16_t ch) {
    switch (state) {
        case State::DECLARATION_OPEN:
        case State::DECLARATION_DASH:
            if (ch != u'-') {
                state = State::BOGUS_COMMENT;
                return false;
            }
            state =
                state == State::DECLARATION_OPEN ? State::DECLARATION_DASH : State::COMMENT_START;
            return true;
        case State::COMMENT_START:
        case State::COMMENT_START_DASH:
            if (ch == u'-') {
                state =
                    state == State::COMMENT_START ? State::COMMENT_START_DASH : State::COMMENT_END;
                return true;
            }
            if (ch == u'>') {
                state = State::DATA;
                return true;
            }
            state = State::COMMENT;
            return false;
        case State::COMMENT_END_DASH:
            if (ch != u'-') {
                state = State::COMMENT;
                return false;
            }
            state = State::COMMENT_END;
            return true;
        case State::COMMENT_END:
        case State::COMMENT_END_BANG:
            if (ch == u'>') {
                state = State::DATA;
                return true;
            }
            if (ch == u'-') {
                if (state == State::COMMENT_END_BANG) state = State::COMMENT_END_DASH;
                return true;
            }
            if (ch == u'!' && state == State::COMMENT_END) {
                state = State::COMMENT_END_BANG;
                return true;
            }
            state = State::COMMENT;
            return false;
        default:
            return true;
    }
}

// Script and style contents end at "</script" or "</style" (any letter case) followed by
// whitespace, '/' or '>': that end tag is then read as any other.
bool LinkTagReader::ReadInRawText(char16_t ch) {
    if (state == State::RAW_TEXT_LESS_THAN) {
        if (ch != u'/') {
            state = State::RAW_TEXT;
            return false;
        }
        rawTextMatched = 0;
        state = State::RAW_TEXT_END_TAG;
        return true;
    }
    if (rawTextMatched == rawTextName.size() &&
        (IsAsciiWhitespace(ch) || ch == u'/' || ch == u'>')) {
        StartTag(true);
        return false;
    }
    if (rawTextMatched < rawTextName.size() && LowerAscii(ch) == rawTextName[rawTextMatched]) {
        ++rawTextMatched;
        return true;
    }
    state = State::RAW_TEXT;
    return false;
}

bool LinkTagReader::KeepsNames() const {
    return element == Element::LINK || element == Element::BASE ||
           element == Element::LINK_ELEMENT || element == Element::META;
}

void LinkTagReader::StartTag(bool isEndTag) {
    endTag = isEndTag;
    element = Element::OTHER;
    token.clear();
    state = State::TAG_NAME;
}

void LinkTagReader::EndTagName() {
    attribute = Attribute::OTHER;
    hasHref = false;
    nofollow = false;
    canonical = false;
    robotsName = false;
    if (endTag) return;
    const std::u16string_view name = token.view();
    if (EqualsLowerAscii(name, u"a"sv) || EqualsLowerAscii(name, u"area"sv)) {
        element = Element::LINK;
    } else if (EqualsLowerAscii(name, u"base"sv)) {
        element = Element::BASE;
    } else if (EqualsLowerAscii(name, u"link"sv)) {
        element = Element::LINK_ELEMENT;
    } else if (EqualsLowerAscii(name, u"meta"sv)) {
        element = Element::META;
    } else if (EqualsLowerAscii(name, u"script"sv)) {
        element = Element::SCRIPT;
    } else if (EqualsLowerAscii(name, u"style"sv)) {
        element = Element::STYLE;
    }
    token.clear();
}

void LinkTagReader::StartAttribute() {
    attribute = Attribute::OTHER;
    token.clear();
    state = State::ATTRIBUTE_NAME;
}

// An href (a meta element's content) counts from its name on, so that one without a value is
// an empty one.
void LinkTagReader::EndAttributeName() {
    const std::u16string_view name = token.view();
    if (element == Element::META) {
        if (EqualsLowerAscii(name, u"content"sv)) {
            attribute = Attribute::CONTENT;
            hasHref = true;
            href.clear();
        } else if (EqualsLowerAscii(name, u"name"sv)) {
            attribute = Attribute::NAME;
            robotsName = false;
        }
    } else if (KeepsNames()) {
        if (EqualsLowerAscii(name, u"href"sv)) {
            attribute = Attribute::HREF;
            hasHref = true;
            href.clear();
        } else if (element != Element::BASE && EqualsLowerAscii(name, u"rel"sv)) {
            attribute = Attribute::REL;
        }
    }
    token.clear();
}

void LinkTagReader::EndValue() {
    const std::u16string_view value = token.view();
    const bool holdsReference = value.find(u'&') != std::u16string_view::npos;
    if (attribute == Attribute::HREF || attribute == Attribute::CONTENT) {
        href.clear();
        if (holdsReference) {
            AppendDecodedAttributeValue(value, href);
        } else {
            href.assign(value);
        }
    } else if (attribute == Attribute::REL || attribute == Attribute::NAME) {
        std::u16string_view words = value;
        if (holdsReference) {
            decodedRel.clear();
            AppendDecodedAttributeValue(value, decodedRel);
            words = decodedRel;
        }
        if (attribute == Attribute::REL) {
            NoteRelWords(words);
        } else {
            NoteMetaName(words);
        }
    }
    attribute = Attribute::OTHER;
    token.clear();
}

void LinkTagReader::NoteRelWords(std::u16string_view rel) {
    std::size_t at = 0;
    while (at < rel.size()) {
        while (at < rel.size() && IsAsciiWhitespace(rel[at])) ++at;
        const std::size_t start = at;
        while (at < rel.size() && !IsAsciiWhitespace(rel[at])) ++at;
        const std::u16string_view word = rel.substr(start, at - start);
        if (EqualsLowerAscii(word, u"nofollow"sv)) nofollow = true;
        if (EqualsLowerAscii(word, u"canonical"sv)) canonical = true;
    }
}

void LinkTagReader::NoteMetaName(std::u16string_view name) {
    name = TrimAsciiWhitespace(name);
    robotsName = EqualsLowerAscii(name, u"robots"sv) || EqualsLowerAscii(name, u"brindlewick"sv);
}

// The '>' of a tag: a link's or a directive's start tag is handed over, a script or style
// start tag opens contents that hold no tags.
bool LinkTagReader::CloseTag() {
    state = State::DATA;
    if (endTag) return false;
    switch (element) {
        case Element::LINK:
        case Element::BASE:
            if (!hasHref) return false;
            found.kind = element == Element::LINK ? LinkTag::Kind::LINK : LinkTag::Kind::BASE;
            found.nofollow = nofollow;
            found.href = href;
            return true;
        case Element::LINK_ELEMENT:
        case Element::META: {
            const bool isMeta = element == Element::META;
            if (!hasHref || !(isMeta ? robotsName : canonical)) return false;
            found.kind = isMeta ? LinkTag::Kind::ROBOTS_META : LinkTag::Kind::CANONICAL;
            found.nofollow = false;
            found.href = href;
            return true;
        }
        case Element::SCRIPT:
        case Element::STYLE:
            rawTextName = element == Element::SCRIPT ? u"script"sv : u"style"sv;
            state = State::RAW_TEXT;
            return false;
        case Element::OTHER:
            return false;
    }
    return false;
}

}  // namespace bw
