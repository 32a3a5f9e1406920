#pragma once

#include <string>
#include <thread>
#include <vector>

namespace test {

/// An HTTP server on the loopback address that gives each request the next of its responses.
class WebServer {
public:
    explicit WebServer(std::vector<std::string> responses);
    ~WebServer();

    /// The address of `path`, which begins with `/`.
    std::string address(const std::string& path) const;

    /// A whole response. `status` is such as "200 OK", and each of `headers` ends in CR LF.
    static std::string response(const std::string& status, const std::string& body,
                                const std::string& headers = {});

private:
    void serve(const std::vector<std::string>& responses) const;

    int m_listener;
    int m_port = 0;
    std::thread m_thread;
};

}  // namespace test
