#pragma once

// How a library, which knows no widget, tells the user something.

#include <functional>
#include <string>

namespace platform {

enum class Severity { Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct Message {
    Severity severity = Severity::Information;
    std::string title;  ///< UTF-8; empty for the program's name.
    std::string text;   ///< UTF-8.
    Buttons buttons = Buttons::Ok;
    Answer safeAnswer = Answer::Ok;  ///< Taken where nobody can answer.
};

using MessageHandler = std::function<Answer(const Message&)>;

/// Sets who shows messages from now on, and answers who did before. With no handler they are
/// unattended.
MessageHandler setMessageHandler(MessageHandler handler);

/// Shows the message and waits for the answer.
Answer ask(const Message& message);

void showMessage(Severity severity, std::string title, std::string text);

/// Writes the text to standard error and takes the safe answer.
Answer answerUnattended(const Message& message);

}  // namespace platform
