#include "platform/internet/internet_error.h"

#include "platform/internet/internet_limits.h"

namespace bw {

std::u16string_view InternetErrorText(InternetError error) {
    switch (error) {
        case InternetError::NONE:
            return u"The operation completed successfully.";
        case InternetError::OUT_OF_MEMORY:
            return u"Not enough memory.";
        case InternetError::INVALID_HANDLE:
            return u"The Internet session is not open.";
        case InternetError::INVALID_URL:
            return u"The address is invalid.";
        case InternetError::UNSUPPORTED_SCHEME:
            return u"The address does not begin with http://.";
        case InternetError::NAME_NOT_RESOLVED:
            return u"The server name could not be resolved.";
        case InternetError::CANNOT_CONNECT:
            return u"The connection to the server failed.";
        case InternetError::TIMEOUT:
            return u"The operation timed out.";
        case InternetError::CONNECTION_FAILED:
            return u"The connection with the server failed or its reply was invalid.";
        case InternetError::TOO_MANY_REDIRECTS:
            return u"The server redirected too many times.";
        case InternetError::REDIRECT_REFUSED:
            return u"The server redirected to an address that is not http://.";
        case InternetError::HEADER_NOT_FOUND:
            return u"The reply has no such header.";
        case InternetError::INSUFFICIENT_BUFFER:
            return u"The result is too long.";
        case InternetError::LOGIN_REFUSED:
            return u"The server refused the user name or password.";
        case InternetError::SERVER_REFUSED:
            return u"The server refused the request.";
        case InternetError::TRANSFER_INCOMPLETE:
            return u"The transfer ended before the end of the file.";
        case InternetError::FILE_TOO_LARGE:
            static_assert(MAX_FTP_FILE_BYTES == 64 * 1024 * 1024, "the text names the cap");
            return u"The file is larger than 64 MiB, the most that is read.";
        case InternetError::STOPPED:
            return u"The request was stopped.";
    }
    return u"Unknown Internet error.";
}

}  // namespace bw
