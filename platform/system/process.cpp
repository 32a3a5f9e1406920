/*
 * Starts a program in a session of its own, and has a detached thread collect its end.
 */
#include "platform/system/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace platform {

std::error_code startProgram(const std::string& program,
                             const std::vector<std::string>& arguments) {
    // Borrows the strings' own buffers, which must stay unchanged until the spawn returns; the
    // casts only meet its signature.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // In its own session, the child is out of reach of our terminal's Ctrl-C and hangup.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return {error, std::generic_category()};

    // Somebody has to wait for it, or it stays in the process table when it ends.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return {};
}

}  // namespace platform
