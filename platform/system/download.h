#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class DownloadStatus {
    Ok,
    BadAddress,   ///< Malformed, or neither http nor https.
    Unreachable,  ///< No connection, a certificate that does not hold, or a transfer cut short.
    Refused,      ///< The server answered anything but 200.
    CannotWrite,
    Cancelled,
};

struct Download {
    DownloadStatus status = DownloadStatus::Ok;
    int httpStatus = 0;  ///< The server's last answer, if it gave one.
    std::string path;    ///< The file in the cache, named as in the address.
    std::string error;   ///< Why it failed, for a person to read.

    explicit operator bool() const { return status == DownloadStatus::Ok; }
};

/// Told the bytes received and the bytes expected (0 if unknown); false cancels the download.
using DownloadProgress = std::function<bool(std::int64_t received, std::int64_t expected)>;

/// Whether the text begins with http:// or https://, in any case.
bool isWebAddress(std::string_view text);

/// Fetches a file into the cache folder, following redirections. A download that fails leaves
/// nothing there, and does not touch an earlier copy.
Download download(const std::string& address, const DownloadProgress& progress = {});

}  // namespace platform
