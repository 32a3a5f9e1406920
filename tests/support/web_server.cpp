/*
 * Plays back a fixed list of HTTP responses on a thread of its own, one per connection, in order
 * and whatever the request asks. The socket listens before the constructor returns, so clients may
 * connect at once.
 */
#include "tests/support/web_server.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace test {

WebServer::WebServer(std::vector<std::string> responses)
    : m_listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // Port 0 lets the system pick a free port, which getsockname then reports.
    sockaddr_in place{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
    socklen_t size = sizeof place;
    auto* address = reinterpret_cast<sockaddr*>(&place);
    if (bind(m_listener, address, size) != 0 || listen(m_listener, SOMAXCONN) != 0) {
        throw std::runtime_error("cannot listen on the loopback address");
    }
    getsockname(m_listener, address, &size);
    m_port = ntohs(place.sin_port);
    // Keeps clients that honour this variable from sending loopback requests to a configured
    // proxy.
    setenv("no_proxy", "127.0.0.1", 1);
    m_thread = std::thread(&WebServer::serve, this, std::move(responses));
}

WebServer::~WebServer() {
    // Wakes a thread blocked in accept, which then fails and ends serve(). Joining first could
    // wait forever.
    shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    close(m_listener);
}

std::string WebServer::address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string WebServer::response(const std::string& status, const std::string& body,
                                const std::string& headers) {
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

void WebServer::serve(const std::vector<std::string>& responses) const {
    for (const std::string& response : responses) {
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0) return;
        // Reads up to the blank line that ends the headers, or until the client stops sending; a
        // request body is not read.
        std::string request;
        char byte = 0;
        while (!request.ends_with("\r\n\r\n") && read(client, &byte, 1) == 1) request += byte;
        // The flag turns a vanished client into an error instead of a SIGPIPE that would kill the
        // test program.
        send(client, response.data(), response.size(), MSG_NOSIGNAL);
        close(client);
    }
}

}  // namespace test
