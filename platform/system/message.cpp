#include "platform/system/message.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

MessageHandler& currentHandler() {
    // Never destroyed: the destructors of other statics may still have something to say.
    static auto* const handler = new MessageHandler;
    return *handler;
}

}  // namespace

MessageHandler setMessageHandler(MessageHandler handler) {
    return std::exchange(currentHandler(), std::move(handler));
}

Answer ask(const Message& message) {
    const MessageHandler handler = currentHandler();
    return handler ? handler(message) : answerUnattended(message);
}

void showMessage(Severity severity, std::string title, std::string text) {
    ask({severity, std::move(title), std::move(text)});
}

Answer answerUnattended(const Message& message) {
    const char* title = message.title.empty() ? "Brisca" : message.title.c_str();
    std::fprintf(stderr, "%s: %s\n", title, message.text.c_str());
    return message.safeAnswer;
}

}  // namespace platform
