#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/token_buffer.h"

namespace bw {

// Longest token and href value the scanner keeps; longer ones are cut here.
inline constexpr std::size_t MAX_LINK_TOKEN_LENGTH = 1049;

// The start tag of an element that carries a link or a page directive, as LinkTagReader hands
// it over.
struct LinkTag {
    enum class Kind : std::uint8_t {
        LINK,  // an a or area element
        BASE,
        CANONICAL,    // a link element one of whose rel words is "canonical"
        ROBOTS_META,  // a meta element named "robots" or after the program's product token
    };
    Kind kind = Kind::LINK;
    bool nofollow = false;     // a word of one of its rel attributes is "nofollow" (LINK only)
    std::u16string_view href;  // the value of its last href attribute, references decoded;
                               // ROBOTS_META: the value of its last content attribute
};

// Reads the decoded text of a page as browsers split markup into tags, one piece of the text
// after another, and hands over the start tags of a, area and base elements that have an href
// attribute, of link elements with an href and the rel word "canonical", and of meta elements
// whose name is "robots" or "brindlewick" (any letter case) with a content attribute:
// - a tag name is followed by whitespace (tab, line feed, form feed, carriage return, space),
//   '/' or '>'; attributes are separated by whitespace or '/'; element and attribute names
//   compare without regard to ASCII letter case;
// - an attribute value is double-quoted, single-quoted or unquoted (ended by whitespace or
//   '>'); an attribute without a value has an empty one;
// - comments ("<!--" to "-->"), other declarations ("<!DOCTYPE ...>"), "<?...>" and the
//   contents of script and style elements (up to their end tag) hold no tags; the contents of
//   the other elements that browsers read as text (title, textarea, ...) are read as markup;
// - rel is a list of words separated by whitespace;
// - href, rel, name and content values have their character references decoded
//   (AppendDecodedAttributeValue) once they are cut to MAX_LINK_TOKEN_LENGTH units.
// A tag that the text ends in is not handed over.
class LinkTagReader {
  public:
    // Reads text from position up to end, leaving position where it stopped: true right after
    // the '>' of a start tag to hand over, which tag() describes until the next call; false
    // once position is end. Every call goes on where the previous one stopped, in the same
    // text.
    [[nodiscard]] bool ReadUpTo(std::u16string_view text, std::uint32_t& position,
                                std::uint32_t end);
    const LinkTag& tag() const { return found; }

  private:
    enum class State : std::uint8_t {
        DATA,
        TAG_OPEN,      // after '<'
        END_TAG_OPEN,  // after "</"
        TAG_NAME,
        BEFORE_ATTRIBUTE_NAME,
        ATTRIBUTE_NAME,
        AFTER_ATTRIBUTE_NAME,
        BEFORE_ATTRIBUTE_VALUE,
        DOUBLE_QUOTED_VALUE,
        SINGLE_QUOTED_VALUE,
        UNQUOTED_VALUE,
        AFTER_QUOTED_VALUE,
        SELF_CLOSING,        // after a '/' in a tag
        DECLARATION_OPEN,    // after "<!"
        DECLARATION_DASH,    // after "<!-"
        COMMENT_START,       // after "<!--"
        COMMENT_START_DASH,  // after "<!---"
        COMMENT,
        COMMENT_END_DASH,    // after a '-' in a comment
        COMMENT_END,         // after "--" in a comment
        COMMENT_END_BANG,    // after "--!" in a comment
        BOGUS_COMMENT,       // a declaration or "<?", up to '>'
        RAW_TEXT,            // the contents of a script or style element
        RAW_TEXT_LESS_THAN,  // after a '<' in them
        RAW_TEXT_END_TAG,    // after "</" and as many letters of the element's name as
                             // rawTextMatched
    };
    enum class Element : std::uint8_t { OTHER, LINK, BASE, LINK_ELEMENT, META, SCRIPT, STYLE };
    enum class Attribute : std::uint8_t { OTHER, HREF, REL, NAME, CONTENT };

    bool ReadTag(std::u16string_view text, std::size_t& at, std::size_t end);
    // Read one character in their states: false when the state does not take it and has
    // changed to one that reads it again.
    bool ReadInComment(char16_t ch);
    bool ReadInRawText(char16_t ch);
    // Attribute names are kept only in the tags whose attributes matter.
    bool KeepsNames() const;

    void StartTag(bool isEndTag);
    void EndTagName();
    void StartAttribute();
    void EndAttributeName();
    void EndValue();
    void NoteRelWords(std::u16string_view rel);
    void NoteMetaName(std::u16string_view name);
    // The tag's '>' is read: true when it is handed over.
    bool CloseTag();

    State state = State::DATA;
    bool endTag = false;  // the tag being read is an end tag
    Element element = Element::OTHER;
    Attribute attribute = Attribute::OTHER;
    bool hasHref = false;  // META: a content attribute
    bool nofollow = false;
    bool canonical = false;           // LINK_ELEMENT: a rel word "canonical"
    bool robotsName = false;          // META: named for robots
    std::u16string_view rawTextName;  // "script" or "style" in their contents
    std::size_t rawTextMatched = 0;
    TokenBuffer<MAX_LINK_TOKEN_LENGTH> token;
    std::u16string href;
    std::u16string decodedRel;  // kept to reuse its storage
    LinkTag found;
};

}  // namespace bw
