#pragma once
// Internal: the markup of a "SysLink" control: text with <a href="...">shown text</a>
// anchors, turned into safe rich text for a label.

#include <vector>

#include <QString>

namespace bw {

struct LinkMarkup {
    QString richText;           // escaped text; anchor i links to "#i"
    std::vector<QString> urls;  // href of anchor i (empty when it has none)
};

LinkMarkup ParseLinkMarkup(const QString& markup);

}  // namespace bw
