#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/desktop/dde/transaction.h"

namespace desktop::dde {

/// Serves one service from the application's event loop, also from within a modal one. The client
/// has its reply when the handler has returned.
class Server {
public:
    using Handler = std::function<Reply(const Transaction&)>;

    /// Takes over the socket of a server that has died, and never that of one that lives.
    Server(std::string_view service, Handler handler);
    ~Server();

    /// False if another program has the service, or there is no safe place for the socket.
    bool isListening() const { return m_listener != nullptr; }

private:
    class Listener;
    std::unique_ptr<Listener> m_listener;
};

}  // namespace desktop::dde
