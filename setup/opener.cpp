/*
 * Starts executable files directly, passes other paths to the desktop, and shows an error message
 * when either fails.
 */
#include "setup/opener.h"

#include <unistd.h>

#include "platform/desktop/opener.h"
#include "platform/system/message.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"

namespace {

void cannotOpen(const std::string& path) {
    platform::showMessage(platform::Severity::Error, {}, path + " cannot be opened.");
}

bool isProgram(const std::string& path) {
    return platform::isRegularFile(path) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

void DesktopOpener::open(const std::string& path) {
    // Both calls answer a false value on success, so their results are negated: a true one leads
    // to the message.
    const bool isStarted =
        isProgram(path) ? !platform::startProgram(path, {}) : !desktop::openDocument(path);
    if (!isStarted) cannotOpen(path);
}

void DesktopOpener::explore(const std::string& folder) {
    if (desktop::openDocument(folder)) cannotOpen(folder);
}
