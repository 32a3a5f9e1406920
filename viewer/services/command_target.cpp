/*
 * Finds the handler of a command along a route of targets and runs it. Each target maps command
 * ids to handlers, and a handler joins an action with optional conditions and a label.
 */
#include "viewer/services/command_target.h"

CommandHandler& CommandHandler::enabledIf(Condition condition) {
    m_isEnabled = std::move(condition);
    return *this;
}

CommandHandler& CommandHandler::checkedIf(Condition condition) {
    m_isChecked = std::move(condition);
    return *this;
}

CommandHandler& CommandHandler::labelledBy(Label label) {
    m_label = std::move(label);
    return *this;
}

std::optional<std::string> CommandHandler::label() const {
    if (!m_label) return std::nullopt;
    return m_label();
}

std::optional<bool> CommandHandler::isChecked() const {
    if (!m_isChecked) return std::nullopt;
    return m_isChecked();
}

void CommandHandler::run() const {
    // The copy keeps the action alive while it runs, even if it destroys this handler and m_action
    // with it.
    const std::function<void()> action = m_action;
    if (action) action();
}

CommandHandler& CommandTarget::on(cmd::Id id, std::function<void()> action) {
    // The whole handler is replaced, so the conditions and label of an earlier one go too.
    return m_handlers[id] = CommandHandler(std::move(action));
}

const CommandHandler* CommandTarget::handlerOf(cmd::Id id) const {
    const auto found = m_handlers.find(id);
    return found == m_handlers.end() ? nullptr : &found->second;
}

const CommandHandler* findHandler(const CommandRoute& route, cmd::Id id) {
    for (const CommandTarget* target : route) {
        if (const CommandHandler* handler = target ? target->handlerOf(id) : nullptr)
            return handler;
    }
    return nullptr;
}

bool runCommand(const CommandRoute& route, cmd::Id id) {
    const CommandHandler* handler = findHandler(route, id);
    // The first handler found decides: if it is disabled, later targets are not asked.
    if (!handler || !handler->isEnabled()) return false;
    handler->run();
    return true;
}

bool QvUpdateEnable() {
    return true;
}

bool QvUpdateDisable() {
    return false;
}
