#include "platform/internet/http_date.h"

#include <array>
#include <string>

#include "platform/internet/number_text.h"

namespace bw {
namespace {

enum class DateState { START, DAY_NAME, DAY, MONTH, YEAR, HOUR, MINUTE, SECOND, ZONE };

constexpr std::size_t MAX_TOKEN = 7;

constexpr std::array<std::string_view, 7> DAY_NAMES{"Sun", "Mon", "Tue", "Wed",
                                                    "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> MONTH_NAMES{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Sets field to the index of token in names plus offset; an unknown name leaves it unchanged.
template <std::size_t N>
void LookUpName(const std::array<std::string_view, N>& names, std::string_view token,
                std::uint16_t offset, std::uint16_t& field) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == token) {
            field = static_cast<std::uint16_t>(i + offset);
            return;
        }
    }
}

// Stores the number in token (as far as it reads) when the token fits maxLength.
bool TakeNumber(std::string& token, std::size_t maxLength, std::uint16_t& field) {
    if (token.size() > maxLength) {
        return false;
    }
    static_cast<void>(ParseNumber(token, maxLength, field));
    token.clear();
    return true;
}

}  // namespace

bool ParseHttpDate(std::string_view text, HttpDate& date) {
    DateState state = DateState::START;
    std::string token;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            return true;
        }
        if (c == ' ') {
            switch (state) {
                case DateState::DAY:
                    if (token.empty()) {
                        break;
                    }
                    if (!TakeNumber(token, 2, date.wDay)) {
                        return false;
                    }
                    state = DateState::MONTH;
                    break;
                case DateState::MONTH:
                    if (token.size() != 3) {
                        return false;
                    }
                    LookUpName(MONTH_NAMES, token, 1, date.wMonth);
                    token.clear();
                    state = DateState::YEAR;
                    break;
                case DateState::YEAR:
                    if (!TakeNumber(token, 4, date.wYear)) {
                        return false;
                    }
                    state = DateState::HOUR;
                    break;
                case DateState::SECOND:
                    if (!TakeNumber(token, 2, date.wSecond)) {
                        return false;
                    }
                    state = DateState::ZONE;
                    break;
                case DateState::ZONE:
                    return true;
                default:
                    break;
            }
            continue;
        }
        if (c == ',') {
            if (state == DateState::DAY_NAME) {
                if (token.size() != 3) {
                    return false;
                }
                LookUpName(DAY_NAMES, token, 0, date.wDayOfWeek);
                token.clear();
                state = DateState::DAY;
            }
            continue;
        }
        if (c == ':') {
            if (state == DateState::HOUR) {
                if (!TakeNumber(token, 2, date.wHour)) {
                    return false;
                }
                state = DateState::MINUTE;
            } else if (state == DateState::MINUTE) {
                if (!TakeNumber(token, 2, date.wMinute)) {
                    return false;
                }
                state = DateState::SECOND;
            }
            continue;
        }
        if (state == DateState::ZONE) {
            return true;
        }
        if (state == DateState::START) {
            state = DateState::DAY_NAME;
        }
        if (token.size() == MAX_TOKEN) {
            return false;
        }
        token.push_back(c);
    }
    return false;
}

bool IsCalendarDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    constexpr std::array<std::uint16_t, 12> DAYS_IN_MONTH{31, 28, 31, 30, 31, 30,
                                                          31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const std::uint16_t last = month == 2 && leap ? 29 : DAYS_IN_MONTH[month - 1];
    return day <= last;
}

}  // namespace bw
