#include "platform/files/format_system_error.h"

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"

namespace bw {

void FormatSystemError(int code, std::u16string& destination) {
    destination.clear();
    AppendUtf8AsUtf16(SystemErrorText(code), destination);
    if (destination.size() > MAX_SYSTEM_MESSAGE_LENGTH) {
        destination.resize(MAX_SYSTEM_MESSAGE_LENGTH);
    }
}

}  // namespace bw
