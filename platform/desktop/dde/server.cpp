/*
 * Claims a service by a lock file, then listens on its socket and answers clients from the Qt
 * event loop. The constructor goes from place to lock to socket, and an empty result at one step
 * skips the rest. The `Listener` accepts clients and is the parent of one `Conversation` for each,
 * which reads until the client has finished, calls the handler at most once and deletes itself.
 * Destroying the server therefore also ends the conversations still open.
 */
#include "platform/desktop/dde/server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <QSocketNotifier>

#include "platform/desktop/dde/wire.h"

namespace desktop::dde {
namespace {

using platform::Descriptor;

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

/// The lock that a server holds for as long as it lives, however it ends.
Descriptor takeLock(const SocketPlace& place) {
    const std::string path = std::string(place.path()) + ".lock";
    Descriptor lock(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kOwnerOnly));
    return flock(lock.number(), LOCK_EX | LOCK_NB) == 0 ? std::move(lock) : Descriptor();
}

Descriptor listenAt(const SocketPlace& place) {
    Descriptor listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // A socket file left by a dead server would make bind fail. Only the holder of the lock may
    // remove it, so the lock must be taken first.
    unlink(place.path());
    const bool isListening = bind(listener.number(), place.address(), place.addressSize()) == 0 &&
                             chmod(place.path(), kOwnerOnly) == 0 &&
                             listen(listener.number(), SOMAXCONN) == 0;
    return isListening ? std::move(listener) : Descriptor();
}

/// One client: it gathers the transaction, answers it, and goes away.
class Conversation : public QObject {
public:
    Conversation(Descriptor socket, Server::Handler handler, QObject* parent)
        : QObject(parent),
          m_socket(std::move(socket)),
          m_handler(std::move(handler)),
          m_notifier(m_socket.number(), QSocketNotifier::Read) {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { read(); });
    }

private:
    void read() {
        const Reception reception = receive(m_socket.number(), m_message);
        if (reception == Reception::Waiting) return;
        // The end of the stream stays readable, so the notifier would fire again in an event loop
        // that the handler runs.
        m_notifier.setEnabled(false);

        // The handler may run an event loop or end the server: nothing here is needed after it.
        const Descriptor socket = std::move(m_socket);
        const Server::Handler handler = std::move(m_handler);
        const std::optional<Transaction> transaction =
            reception == Reception::Complete ? decodeTransaction(m_message) : std::nullopt;
        deleteLater();
        // A broken message is answered as not processed, without a call of the handler.
        sendAndFinish(socket.number(), encodeReply(transaction ? handler(*transaction) : Reply()));
    }

    Descriptor m_socket;
    Server::Handler m_handler;
    QSocketNotifier m_notifier;
    std::string m_message;
};

}  // namespace

class Server::Listener : public QObject {
public:
    Listener(SocketPlace place, Descriptor lock, Descriptor socket, Handler handler)
        : m_place(std::move(place)),
          m_lock(std::move(lock)),
          m_socket(std::move(socket)),
          m_handler(std::move(handler)),
          m_notifier(m_socket.number(), QSocketNotifier::Read) {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { acceptClient(); });
    }

    // This runs before the members go, so the lock is still held and the file cannot be that of a
    // successor.
    ~Listener() override { unlink(m_place.path()); }

private:
    void acceptClient() {
        Descriptor client(
            accept4(m_socket.number(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (client && isPeerSameUser(client.number())) {
            new Conversation(std::move(client), m_handler, this);
        }
    }

    SocketPlace m_place;
    Descriptor m_lock;
    Descriptor m_socket;
    Handler m_handler;
    // Declared after the socket, whose number it needs when built, and so destroyed before it.
    QSocketNotifier m_notifier;
};

Server::Server(std::string_view service, Handler handler) {
    std::optional<SocketPlace> place = SocketPlace::of(service);
    Descriptor lock = place ? takeLock(*place) : Descriptor();
    Descriptor socket = lock ? listenAt(*place) : Descriptor();
    if (!socket) return;
    m_listener = std::make_unique<Listener>(std::move(*place), std::move(lock), std::move(socket),
                                            std::move(handler));
}

// Defaulted here, where `Listener` is complete, as unique_ptr needs to delete it.
Server::~Server() = default;

}  // namespace desktop::dde
