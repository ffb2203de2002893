#include "project/project_texts.h"

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"

namespace bw {
namespace {

std::u16string Decimal(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace

std::u16string OpenFailedText(std::u16string_view path, std::u16string_view reason) {
    return u"Cannot open the project " + std::u16string(path) + u": " + std::u16string(reason) +
           u".";
}

std::u16string SaveFailedText(std::u16string_view path, std::u16string_view reason) {
    return u"Cannot save the project " + std::u16string(path) + u": " + std::u16string(reason) +
           u". An earlier file of that name is kept.";
}

std::u16string WithDetail(std::u16string_view reason, std::u16string_view detail) {
    std::u16string text(reason);
    if (!detail.empty()) text += u" (" + std::u16string(detail) + u")";
    return text;
}

std::u16string NewerFormatText(std::int32_t format, std::int32_t known) {
    return u"it was saved by a newer Brindlewick (project format " + Decimal(format) +
           u"; this one reads format " + Decimal(known) + u")";
}

std::u16string UnfitItemText(std::int64_t id) {
    return u"its item " + Decimal(id) + u" cannot be in a site tree";
}

std::u16string SystemReasonText(int errorCode) {
    std::u16string text;
    AppendUtf8AsUtf16(SystemErrorText(errorCode), text);
    return text;
}

}  // namespace bw
