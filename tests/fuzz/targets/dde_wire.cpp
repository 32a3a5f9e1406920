// A message on the DDE wire, as another program of the user's may send it: received by the
// viewer's server from its socket, decoded and answered, and its reply read back. A transaction
// that decodes must encode to the very bytes that were sent.

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <chrono>
#include <string>

#include "platform/desktop/dde/server.h"
#include "platform/desktop/dde/wire.h"
#include "platform/system/descriptor.h"
#include "tests/fuzz/support/fuzz_case.h"

namespace {

using desktop::dde::Reply;
using desktop::dde::Transaction;

constexpr char kService[] = "fuzz";
/// A reply comes at once; only a fault keeps it away this long.
constexpr std::chrono::seconds kReplyTime{1};

/// What the handler was given last.
std::string g_sent;

Reply answer(const Transaction& transaction) {
    if (desktop::dde::encodeTransaction(transaction) != g_sent) __builtin_trap();
    return transaction.item;
}

desktop::dde::Server& server() {
    static int argc = 1;
    static char name[] = "fuzz_dde_wire";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static desktop::dde::Server served(kService, answer);
    return served;
}

platform::Descriptor connectToServer() {
    const std::optional<desktop::dde::SocketPlace> place = desktop::dde::SocketPlace::of(kService);
    if (!place) return platform::Descriptor();
    platform::Descriptor client(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!client || connect(client.number(), place->address(), place->addressSize()) != 0) {
        return platform::Descriptor();
    }
    return client;
}

/// Sends the message while serving, since the server reads it only from the event loop.
void sendWhileServing(int client, std::string_view message) {
    while (!message.empty()) {
        const ssize_t count = send(client, message.data(), message.size(), MSG_NOSIGNAL);
        if (count > 0) message.remove_prefix(size_t(count));
        if (count < 0 && errno != EAGAIN && errno != EINTR) return;
        if (count < 0) QCoreApplication::processEvents();
    }
    shutdown(client, SHUT_WR);
}

/// Serves until the reply is whole, and answers it.
std::string awaitReply(int client) {
    std::string reply;
    const auto deadline = std::chrono::steady_clock::now() + kReplyTime;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        if (desktop::dde::receive(client, reply) != desktop::dde::Reception::Waiting) break;
    }
    return reply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startOnce();
    if (!server().isListening()) __builtin_trap();
    const platform::Descriptor client = connectToServer();
    if (!client) __builtin_trap();
    g_sent.assign(reinterpret_cast<const char*>(data), size);
    sendWhileServing(client.number(), g_sent);
    const std::string reply = awaitReply(client.number());
    const Reply decoded = desktop::dde::decodeReply(reply);
    const std::optional<Transaction> transaction = desktop::dde::decodeTransaction(g_sent);
    if (transaction && size <= desktop::dde::kMaxMessageSize && decoded != transaction->item) {
        __builtin_trap();
    }
    return 0;
}
