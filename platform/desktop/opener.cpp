/*
 * Starts xdg-open or xdg-email with each value as an argument of its own, after `openDocument` and
 * `openAddress` have checked theirs.
 */
#include "platform/desktop/opener.h"

#include "platform/system/ascii.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"

namespace desktop {

// Paths go out absolute and addresses begin with their scheme, so none is taken for a switch.

std::error_code openDocument(const std::string& path) {
    if (!platform::isRegularFile(path) && !platform::isFolder(path)) {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    // Goes by the name alone and ignores case, so `Run.DESKTOP` is refused too.
    if (platform::endsWithNoCase(path, ".desktop")) {
        return make_error_code(std::errc::operation_not_permitted);
    }
    return platform::startProgram("xdg-open", {platform::absolutePath(path)});
}

std::error_code openAddress(const std::string& address) {
    // A list of what is allowed: `file:` and schemes unknown here fall through to the error.
    for (const char* scheme : {"http://", "https://", "ftp://", "mailto:"}) {
        if (platform::startsWithNoCase(address, scheme)) {
            return platform::startProgram("xdg-open", {address});
        }
    }
    return make_error_code(std::errc::protocol_not_supported);
}

std::error_code composeMail(const std::vector<std::string>& attachments) {
    std::vector<std::string> arguments{"--utf8"};
    // Two files give --utf8 --attach /a --attach /b; an empty list starts a mail without
    // attachments.
    for (const std::string& path : attachments) {
        arguments.push_back("--attach");
        arguments.push_back(platform::absolutePath(path));
    }
    return platform::startProgram("xdg-email", arguments);
}

}  // namespace desktop
