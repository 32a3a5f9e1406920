#pragma once

// What the two sides share: where a service's socket is, and how a transaction travels.

#include <sys/socket.h>
#include <sys/un.h>

#include <string_view>

#include "platform/desktop/dde/transaction.h"
#include "platform/system/descriptor.h"

namespace desktop::dde {

inline constexpr std::size_t kMaxMessageSize = 1 << 20;

/// The place of one service's socket, in a folder that nobody but the user can enter.
class SocketPlace {
public:
    /// Nothing if there is no such folder, or the name is not fit for a file.
    static std::optional<SocketPlace> of(std::string_view service);

    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t addressSize() const { return sizeof m_address; }

    /// A path to the socket that holds for as long as this object lives.
    const char* path() const { return m_address.sun_path; }

private:
    platform::Descriptor m_folder;
    sockaddr_un m_address{};
};

bool isPeerSameUser(int socket);

/// Sends all of `message`, then tells the peer that no more will come.
bool sendAndFinish(int socket, std::string_view message);

enum class Reception { Complete, Waiting, Failed };

/// Appends what has arrived. On a socket that blocks, that is all that the peer sends.
Reception receive(int socket, std::string& message);

std::string encodeTransaction(const Transaction& transaction);
std::optional<Transaction> decodeTransaction(std::string_view message);
std::string encodeReply(const Reply& reply);
Reply decodeReply(std::string_view message);

}  // namespace desktop::dde
