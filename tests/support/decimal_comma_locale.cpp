/*
 * Switches the whole process to a locale with a decimal comma and back. The constructor tries the
 * installed locale first and compiles one into the folder only when that fails; the destructor
 * puts the saved locale back.
 */
#include "tests/support/decimal_comma_locale.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

namespace test {
namespace {

constexpr char kName[] = "de_DE.UTF-8";

/// Compiles the locale into the folder; false when the system cannot.
bool compileLocale(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const std::string target = folder + "/" + kName;
    const char* const arguments[] = {"localedef", "-i",           "de_DE", "-f",
                                     "UTF-8",     target.c_str(), nullptr};
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, "localedef", nullptr, nullptr, const_cast<char**>(arguments),
                        environ) == 0 &&
           waitpid(child, &status, 0) == child;
}

}  // namespace

// The name is copied because later setlocale calls may overwrite the string that this query
// returns.
DecimalCommaLocale::DecimalCommaLocale(const std::string& folder)
    : m_old(std::setlocale(LC_ALL, nullptr)) {
    if (std::setlocale(LC_ALL, kName)) return;
    // Failure throws nothing and leaves the old locale in force, so callers ask hasComma().
    if (!compileLocale(folder)) return;
    // Must precede the second setlocale, which finds the compiled locale through this variable.
    setenv("LOCPATH", folder.c_str(), 1);
    std::setlocale(LC_ALL, kName);
}

DecimalCommaLocale::~DecimalCommaLocale() {
    std::setlocale(LC_ALL, m_old.c_str());
    unsetenv("LOCPATH");
}

bool DecimalCommaLocale::hasComma() const {
    return std::localeconv()->decimal_point[0] == ',';
}

}  // namespace test
