/*
 * Listens in on a database read to find out why it failed. While a ReadMessages object exists it
 * stands in for the host services, passing calls on to the host it replaced, which its destructor
 * puts back. Both message callbacks feed keep, and failure then picks the reason: the message that
 * came before an error position, else the first console message, else the last message of all.
 */
#include "viewengine/bridge/loading/read_messages.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "database/include/read_messages.h"
#include "database/include/resource_strings.h"

using namespace tarvos;

namespace {

// Compares the format before its arguments are filled in, so a message is recognised whatever line
// or byte it names.
bool isFormat(const char* format, int message) {
    return std::strcmp(format, kxdbString(message)) == 0;
}

// Uses up arguments: the measuring pass runs on a copy and the printing pass on the list itself,
// so a caller that needs the list afterwards must pass a copy.
std::string formatted(const char* format, va_list arguments) {
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) return {};
    // One more than the length, for the terminator that vsnprintf writes; resize drops it again. A
    // text of 3 characters is printed into 4 and cut back to 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}

/// Without the blank lines and spaces around it.
std::string trimmed(std::string_view text) {
    // std::isspace is undefined for negative values, which a plain char can hold, hence the cast.
    const auto isBlank = [](char character) {
        return std::isspace(static_cast<unsigned char>(character)) != 0;
    };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

/// Which message tells where a read failed, and where.
int placeOf(const char* format) {
    if (isFormat(format, KxDbReadMessage::kDxfErrorAtLine)) return DWG_FAILED_AT_LINE;
    if (isFormat(format, KxDbReadMessage::kDxfErrorAtByte)) return DWG_FAILED_AT_BYTE;
    return DWG_FAILED_NOWHERE;
}

bool isWarningPlace(const char* format) {
    return isFormat(format, KxDbReadMessage::kDxfWarningAtLine) ||
           isFormat(format, KxDbReadMessage::kDxfWarningAtByte);
}

}  // namespace

// The old host is remembered before this object takes its place. Objects that overlap must
// therefore end in reverse order, or the wrong host is put back.
ReadMessages::ReadMessages() : m_host(kxdbHostApplicationServices()) {
    kxdbSetHostApplicationServices(this);
}

ReadMessages::~ReadMessages() {
    kxdbSetHostApplicationServices(m_host);
}

LoadFailure ReadMessages::failure() const {
    if (!m_failure.reason.empty()) return m_failure;
    return {m_firstConsoleMessage.empty() ? m_lastMessage : m_firstConsoleMessage};
}

void ReadMessages::keep(const char* format, va_list arguments, bool isConsole) {
    // Once a reason with a position is held, later messages cannot displace it. Positions of
    // warnings are dropped, so they do not replace the last real message either.
    if (!format || !m_failure.reason.empty() || isWarningPlace(format)) return;
    if (const int place = placeOf(format); place != DWG_FAILED_NOWHERE) {
        va_list position;
        va_copy(position, arguments);
        m_failure = {m_lastMessage, place, va_arg(position, long long)};
        va_end(position);
        return;
    }
    va_list copy;
    // Works on a copy because the caller hands the same list to the real host afterwards.
    va_copy(copy, arguments);
    std::string text = trimmed(formatted(format, copy));
    va_end(copy);
    if (text.empty()) return;
    if (isConsole && m_firstConsoleMessage.empty()) m_firstConsoleMessage = text;
    m_lastMessage = std::move(text);
}

Ozra::ErrorStatus ReadMessages::findFile(char* result, int capacity, const char* name,
                                         KxDbDatabase* database, FindFileHint hint) {
    return m_host->findFile(result, capacity, name, database, hint);
}

void ReadMessages::fatalError(const char* format, va_list arguments) {
    m_host->fatalError(format, arguments);
}

void ReadMessages::consoleMessage(const char* format, va_list arguments) {
    keep(format, arguments, true);
    m_host->consoleMessage(format, arguments);
}

bool ReadMessages::doFullCRCCheck() {
    return m_host->doFullCRCCheck();
}

std::uint32_t ReadMessages::getTempPath(std::uint32_t capacity, char* buffer) {
    return m_host->getTempPath(capacity, buffer);
}

void ReadMessages::drawOleOwnerDrawItem(const KxDbObjectId& id, std::int32_t left, std::int32_t top,
                                        std::int32_t right, std::int32_t bottom,
                                        std::int32_t value) {
    m_host->drawOleOwnerDrawItem(id, left, top, right, bottom, value);
}

bool ReadMessages::getOleItemRect(const KxDbObjectId& id, void* item, double& left, double& top,
                                  double& right, double& bottom) {
    return m_host->getOleItemRect(id, item, left, top, right, bottom);
}

bool ReadMessages::locateOrReplaceFile(char* result, int capacity, const char* name,
                                       KxDbDatabase* database, FindFileHint hint) {
    return m_host->locateOrReplaceFile(result, capacity, name, database, hint);
}

void ReadMessages::dxfinMessage(const char* format, va_list arguments) {
    keep(format, arguments, false);
    m_host->dxfinMessage(format, arguments);
}

const char* ReadMessages::hostProductKey() {
    return m_host->hostProductKey();
}
