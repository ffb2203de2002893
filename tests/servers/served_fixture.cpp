#include "servers/served_fixture.h"

#include <filesystem>
#include <system_error>

#include <utime.h>

namespace bw::test {

std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return timegm(&fields);
}

bool CopyFixture(const std::string& fixture, const std::string& folder, std::time_t defaultTime,
                 const std::map<std::string, std::time_t>& fileTimes, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(BW_TEST_SOURCE_DIR) / "fixtures" / fixture;
    std::error_code copyError;
    fs::copy(source, folder, fs::copy_options::recursive, copyError);
    if (copyError) {
        error = "cannot copy " + source.string() + ": " + copyError.message();
        return false;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), folder).generic_string();
        const auto named = fileTimes.find(relative);
        const std::time_t time = named == fileTimes.end() ? defaultTime : named->second;
        const utimbuf times{time, time};
        if (utime(entry.path().c_str(), &times) != 0) {
            error = "cannot set the time of " + entry.path().string();
            return false;
        }
    }
    return true;
}

bool ServedFixture::Start(const std::string& fixture, const std::string& hostName,
                          std::time_t defaultTime,
                          const std::map<std::string, std::time_t>& fileTimes, std::string& error,
                          NginxOptions options) {
    if (!CopyFixture(fixture, root.Path(), defaultTime, fileTimes, error)) return false;
    // Reached under a name of the host seam, as if on its scheme's own port: the addresses
    // nginx writes into its redirects name no port.
    options.extraServerConfig += "\nserver_tokens off;\nport_in_redirect off;\n";
    if (!nginx.Start(root.Path(), error, options)) return false;
    host.emplace(hostName, nginx.Port());
    return true;
}

}  // namespace bw::test
