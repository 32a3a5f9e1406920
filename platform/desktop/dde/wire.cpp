/*
 * Finds the socket of a service in a private folder, and turns transactions and replies into bytes
 * and back. A message has no length in front: `sendAndFinish` closes the sending side, and
 * `receive` takes that as the end. One connection thus carries one transaction and one reply. The
 * decoders give nothing for a message that lacks its marks.
 */
#include "platform/desktop/dde/wire.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/system/ascii.h"
#include "platform/system/paths.h"
#include "platform/system/temporary.h"

namespace desktop::dde {
namespace {

constexpr char kAcknowledged = '+';
constexpr char kNotProcessed = '-';
constexpr char kFieldEnd = '\n';

std::string socketFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && platform::isFolder(runtime)) return platform::joinPath(runtime, "brisca");
    return platform::joinPath(platform::temporaryFolder(), "brisca-" + std::to_string(getuid()));
}

platform::Descriptor openPrivateFolder(const std::string& path) {
    // The result is ignored because the folder may exist already; the checks below decide for a
    // new and an old one alike.
    mkdir(path.c_str(), S_IRWXU);
    platform::Descriptor folder(open(path.c_str(), O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    // Looks at the opened folder, not at the path again, which could lead elsewhere by then. Mode
    // 0700 passes; 0750 leaves 050 under the mask and is refused.
    const bool isPrivate = folder && fstat(folder.number(), &status) == 0 &&
                           status.st_uid == getuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    return isPrivate ? std::move(folder) : platform::Descriptor();
}

std::optional<std::string> takeField(std::string_view& message) {
    const std::size_t end = message.find(kFieldEnd);
    if (end == std::string_view::npos) return std::nullopt;
    std::string field(message.substr(0, end));
    message.remove_prefix(end + 1);
    return field;
}

}  // namespace

std::optional<SocketPlace> SocketPlace::of(std::string_view service) {
    if (service.empty() || service.find('/') != std::string_view::npos) return std::nullopt;
    SocketPlace place;
    place.m_folder = openPrivateFolder(socketFolder());

    // An address has room for about a hundred bytes. This way to the folder is always short.
    const std::string path = "/proc/self/fd/" + std::to_string(place.m_folder.number()) + '/' +
                             platform::lowerCased(service) + ".socket";
    // The address starts zeroed, so a path shorter than the field stays zero-terminated after the
    // copy.
    if (!place.m_folder || path.size() >= sizeof place.m_address.sun_path) return std::nullopt;
    place.m_address.sun_family = AF_UNIX;
    path.copy(place.m_address.sun_path, path.size());
    return place;
}

bool isPeerSameUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

bool sendAndFinish(int socket, std::string_view message) {
    while (!message.empty()) {
        const ssize_t count = send(socket, message.data(), message.size(), MSG_NOSIGNAL);
        if (count < 0 && errno != EINTR) return false;
        if (count > 0) message.remove_prefix(std::size_t(count));
    }
    return shutdown(socket, SHUT_WR) == 0;
}

Reception receive(int socket, std::string& message) {
    char buffer[BUFSIZ];
    // Tested before each read: 1048576 bytes still get the read that finds their end, and one byte
    // more fails.
    while (message.size() <= kMaxMessageSize) {
        const ssize_t count = recv(socket, buffer, sizeof buffer, 0);
        if (count == 0) return Reception::Complete;
        // What came so far stays in `message` for the next call.
        if (count < 0 && errno == EAGAIN) return Reception::Waiting;
        if (count < 0 && errno != EINTR) break;
        if (count > 0) message.append(buffer, std::size_t(count));
    }
    return Reception::Failed;
}

std::string encodeTransaction(const Transaction& transaction) {
    // A request for EntCount of Control travels as `RControl`, line feed, `EntCount`, line feed.
    // The data comes last, with no end mark, so it may hold line feeds; the topic and item may
    // not.
    return char(transaction.verb) + transaction.topic + kFieldEnd + transaction.item + kFieldEnd +
           transaction.data;
}

std::optional<Transaction> decodeTransaction(std::string_view message) {
    const std::optional<std::string> heading = takeField(message);
    const std::optional<std::string> item = takeField(message);
    if (!heading || heading->empty() || !item) return std::nullopt;
    return Transaction{Verb(heading->front()), heading->substr(1), *item, std::string(message)};
}

std::string encodeReply(const Reply& reply) {
    return reply ? kAcknowledged + *reply : std::string(1, kNotProcessed);
}

Reply decodeReply(std::string_view message) {
    // An empty message, from a server that closed without answering, also gives nothing.
    if (!message.starts_with(kAcknowledged)) return std::nullopt;
    return std::string(message.substr(1));
}

}  // namespace desktop::dde
