#include "viewer/shell/dde/conversation.h"

#include "viewer/shell/application.h"
#include "viewer/shell/frames/main_frame.h"

using desktop::dde::Reply;
using desktop::dde::Transaction;
using desktop::dde::Verb;

namespace {

Reply acknowledgedIf(bool isProcessed) {
    return isProcessed ? Reply("") : std::nullopt;
}

std::string asLines(const std::vector<std::string>& texts) {
    std::string lines;
    for (const std::string& text : texts) lines += lines.empty() ? text : '\n' + text;
    return lines;
}

}  // namespace

CDDEServer::CDDEServer(std::string_view service)
    : m_server(service, [this](const Transaction& transaction) { return dispatch(transaction); }) {}

Reply CDDEServer::dispatch(const Transaction& transaction) {
    if (transaction.verb == Verb::Connect && transaction.topic.empty()) {
        return asLines(OnWildConnect());
    }
    const std::unique_ptr<CDDEServerConv> conversation = OnConnect(transaction.topic);
    if (!conversation) return std::nullopt;

    // The partner's commands take effect in the order in which they were sent.
    QvMainFrame().runPostedCommands();
    const CMainFrame::BusyScope busy;
    switch (transaction.verb) {
        case Verb::Execute:
            return acknowledgedIf(conversation->OnExecute(transaction.data));
        case Verb::Request:
            return conversation->OnRequest(transaction.item);
        case Verb::Poke:
            return acknowledgedIf(conversation->OnPoke(transaction.item, transaction.data));
        case Verb::AdviseStart:
            return acknowledgedIf(conversation->OnAdvStart(transaction.item));
        default:
            return acknowledgedIf(transaction.verb == Verb::Connect);
    }
}
