#include "viewer/shell/dde/conversation.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/system/message.h"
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

/// While a partner's command runs, a box that only tells something comes up once the partner has
/// its answer, so that the partner does not wait for the user to close it. A question still waits:
/// its answer decides what the command does.
class BoxesAfterTheReply {
public:
    BoxesAfterTheReply()
        : m_previous(platform::setMessageHandler(
              [this](const platform::Message& message) { return showOrPost(message); })) {}
    ~BoxesAfterTheReply() { platform::setMessageHandler(m_previous); }

    BoxesAfterTheReply(const BoxesAfterTheReply&) = delete;
    BoxesAfterTheReply& operator=(const BoxesAfterTheReply&) = delete;

private:
    platform::Answer showOrPost(const platform::Message& message) const {
        if (message.buttons != platform::Buttons::Ok) return show(m_previous, message);
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [shower = m_previous, message] { show(shower, message); });
        return platform::Answer::Ok;
    }

    static platform::Answer show(const platform::MessageHandler& shower,
                                 const platform::Message& message) {
        return shower ? shower(message) : platform::answerUnattended(message);
    }

    platform::MessageHandler m_previous;
};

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
    const BoxesAfterTheReply boxesWait;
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
