#pragma once

// Handing things to the programs that the user's desktop has for them. An error means that the
// desktop's opener could not be started; what it does after that is not known here.

#include <string>
#include <system_error>
#include <vector>

namespace desktop {

/// Opens a file or a folder that exists. A desktop entry, which would start a program, is refused.
[[nodiscard]] std::error_code openDocument(const std::string& path);

/// Opens an http, https, ftp or mailto address, and refuses any other.
[[nodiscard]] std::error_code openAddress(const std::string& address);

/// Starts a new mail with the files attached.
[[nodiscard]] std::error_code composeMail(const std::vector<std::string>& attachments);

}  // namespace desktop
