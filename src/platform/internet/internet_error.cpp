#include "platform/internet/internet_error.h"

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
        case InternetError::STOPPED:
            return u"The request was stopped.";
    }
    return u"Unknown Internet error.";
}

}  // namespace bw
