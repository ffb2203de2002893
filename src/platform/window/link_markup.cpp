#include "platform/window/link_markup.h"

#include <QRegularExpression>

namespace bw {

LinkMarkup ParseLinkMarkup(const QString& markup) {
    static const QRegularExpression anchor(
        QStringLiteral("<a(?:\\s+href\\s*=\\s*\"([^\"]*)\")?[^>]*>(.*?)</a>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    LinkMarkup result;
    qsizetype done = 0;
    auto matches = anchor.globalMatch(markup);
    while (matches.hasNext()) {
        QRegularExpressionMatch match = matches.next();
        result.richText += markup.mid(done, match.capturedStart() - done).toHtmlEscaped();
        result.richText += QStringLiteral("<a href=\"#%1\">%2</a>")
                               .arg(result.urls.size())
                               .arg(match.captured(2).toHtmlEscaped());
        result.urls.push_back(match.captured(1));
        done = match.capturedEnd();
    }
    result.richText += markup.mid(done).toHtmlEscaped();
    return result;
}

}  // namespace bw
