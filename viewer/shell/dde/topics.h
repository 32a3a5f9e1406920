#pragma once

#include "viewer/shell/dde/conversation.h"

/// The topic "System", which tells about the server.
class CQvSystemConv : public CDDEServerConv {
public:
    desktop::dde::Reply OnRequest(const std::string& item) override;
};

/// The topic "Control", which tells about the active drawing.
class CQvControlConv : public CDDEServerConv {
public:
    desktop::dde::Reply OnRequest(const std::string& item) override;
    bool OnAdvStart(const std::string&) override { return true; }
};

class CQvDDEServer : public CDDEServer {
public:
    CQvDDEServer() : CDDEServer(desktop::dde::kViewerService) {}

protected:
    std::vector<std::string> OnWildConnect() const override;
    std::unique_ptr<CDDEServerConv> OnConnect(const std::string& topic) const override;
};
