#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "viewer/resources/command_ids.h"

/// What one object does with one command.
class CommandHandler {
public:
    using Condition = std::function<bool()>;
    /// A menu text in UTF-8.
    using Label = std::function<std::string()>;

    explicit CommandHandler(std::function<void()> action = {}) : m_action(std::move(action)) {}

    /// Conditions are asked whenever the program falls idle, so they must be quick.
    CommandHandler& enabledIf(Condition condition);
    CommandHandler& checkedIf(Condition condition);
    /// A text that replaces the command's own while this handler serves it.
    CommandHandler& labelledBy(Label label);

    bool isEnabled() const { return !m_isEnabled || m_isEnabled(); }
    /// Nothing for a command that shows no check mark.
    std::optional<bool> isChecked() const;
    /// Nothing for a command that keeps its own text.
    std::optional<std::string> label() const;

    /// The action may destroy this handler's owner.
    void run() const;

private:
    std::function<void()> m_action;
    Condition m_isEnabled;
    Condition m_isChecked;
    Label m_label;
};

/// A view, document, frame or the application, as a receiver of commands:
///
///     on(cmd::kPan, [this] { SetTool(cmd::kPan); })
///         .enabledIf([this] { return hasPicture(); })
///         .checkedIf([this] { return m_tool == cmd::kPan; });
///
/// A command that nobody handles is disabled.
class CommandTarget {
public:
    CommandTarget() = default;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;
    virtual ~CommandTarget() = default;

    /// Replaces an earlier handler. With no action the command is only enabled, as a pane is.
    CommandHandler& on(cmd::Id id, std::function<void()> action = {});

    const CommandHandler* handlerOf(cmd::Id id) const;

private:
    std::unordered_map<int, CommandHandler> m_handlers;
};

/// Those who are offered a command, in order.
using CommandRoute = std::vector<CommandTarget*>;

/// The handler of the first target that has one.
const CommandHandler* findHandler(const CommandRoute& route, cmd::Id id);

/// Runs the command if its handler is enabled, and tells whether it did.
bool runCommand(const CommandRoute& route, cmd::Id id);

/// Conditions for commands that are always, or never, available.
bool QvUpdateEnable();
bool QvUpdateDisable();
