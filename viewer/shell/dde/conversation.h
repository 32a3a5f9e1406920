#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/dde/server.h"

/// The viewer's side of one conversation. It refuses all but the execute commands.
class CDDEServerConv {
public:
    virtual ~CDDEServerConv() = default;

    virtual desktop::dde::Reply OnRequest(const std::string&) { return std::nullopt; }
    virtual bool OnAdvStart(const std::string&) { return false; }
    virtual bool OnPoke(const std::string&, const std::string&) { return false; }

    /// Runs a command such as "[FILEOPEN plan.dwg]". False for an unknown keyword or a missing
    /// argument; true also when the command then failed.
    bool OnExecute(const std::string& command);
};

/// Serves one service. Each transaction is a conversation of its own.
class CDDEServer {
public:
    explicit CDDEServer(std::string_view service);
    virtual ~CDDEServer() = default;

    desktop::dde::Reply dispatch(const desktop::dde::Transaction& transaction);

protected:
    virtual std::vector<std::string> OnWildConnect() const = 0;
    /// Null refuses the topic.
    virtual std::unique_ptr<CDDEServerConv> OnConnect(const std::string& topic) const = 0;

private:
    desktop::dde::Server m_server;
};

/// The text without the blanks and then the double quotes around it.
std::string QvStripQuotes(std::string_view text);
