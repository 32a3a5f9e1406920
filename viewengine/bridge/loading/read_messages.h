#pragma once

// What the database's readers say while one drawing is read, so that a load that fails can tell
// the user why.

#include <string>

#include "database/include/host_services.h"
#include "viewengine/model/engine_state.h"

namespace tarvos {

/// Stands in for the installed host services while it lives, hands every call on to them, and
/// keeps what the readers say.
class ReadMessages : public KxDbHostApplicationServices {
public:
    ReadMessages();
    ~ReadMessages() override;
    ReadMessages(const ReadMessages&) = delete;
    ReadMessages& operator=(const ReadMessages&) = delete;

    /// The reason that a failed read gave: the message before the first that tells where in the
    /// file the read failed, with that place; without such a place, the first that the reader
    /// gave its host's console (the readers of drawing files tell their failures there), else
    /// the last message.
    LoadFailure failure() const;

    Ozra::ErrorStatus findFile(char* result, int capacity, const char* name, KxDbDatabase* database,
                               FindFileHint hint) override;
    void fatalError(const char* format, va_list arguments) override;
    void consoleMessage(const char* format, va_list arguments) override;
    bool doFullCRCCheck() override;
    std::uint32_t getTempPath(std::uint32_t capacity, char* buffer) override;
    void drawOleOwnerDrawItem(const KxDbObjectId& id, std::int32_t left, std::int32_t top,
                              std::int32_t right, std::int32_t bottom, std::int32_t value) override;
    bool getOleItemRect(const KxDbObjectId& id, void* item, double& left, double& top,
                        double& right, double& bottom) override;
    bool locateOrReplaceFile(char* result, int capacity, const char* name, KxDbDatabase* database,
                             FindFileHint hint) override;
    void dxfinMessage(const char* format, va_list arguments) override;
    const char* hostProductKey() override;

private:
    void keep(const char* format, va_list arguments, bool isConsole);

    KxDbHostApplicationServices* m_host;
    std::string m_lastMessage;
    std::string m_firstConsoleMessage;
    LoadFailure m_failure;  ///< Once a message has told where the read failed.
};

}  // namespace tarvos
