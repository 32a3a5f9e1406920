/*
 * Opens a new connection for each call, which `transact` holds until the reply has ended, while
 * `post` and `isServed` read nothing back.
 */
#include "platform/desktop/dde/client.h"

#include "platform/desktop/dde/wire.h"

namespace desktop::dde {
namespace {

platform::Descriptor connectTo(std::string_view service, int flags) {
    const std::optional<SocketPlace> place = SocketPlace::of(service);
    platform::Descriptor connection(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
    // A service name that gives no place stops here, before an address is asked of it.
    const bool isConnected =
        place && connect(connection.number(), place->address(), place->addressSize()) == 0 &&
        isPeerSameUser(connection.number());
    return isConnected ? std::move(connection) : platform::Descriptor();
}

}  // namespace

Outcome transact(std::string_view service, const Transaction& transaction) {
    const platform::Descriptor connection = connectTo(service, 0);
    if (!connection) return {};

    std::string message;
    const bool isAnswered = sendAndFinish(connection.number(), encodeTransaction(transaction)) &&
                            receive(connection.number(), message) == Reception::Complete;
    // A server that was found but broke off counts as found with no reply, the same as a refusal.
    return {true, isAnswered ? decodeReply(message) : std::nullopt};
}

bool post(std::string_view service, const Transaction& transaction) {
    const platform::Descriptor connection = connectTo(service, SOCK_NONBLOCK);
    return connection && sendAndFinish(connection.number(), encodeTransaction(transaction));
}

bool isServed(std::string_view service) {
    // The server sees this as an empty message, which it does not pass to its handler.
    return bool(connectTo(service, SOCK_NONBLOCK));
}

}  // namespace desktop::dde
