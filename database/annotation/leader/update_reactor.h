#pragma once

#include "database/include/editor.h"
#include "database/include/object_id.h"

/// Waits for the end of the command in which a leader's annotation changed, and then lets the
/// leader follow.
class KxDbLeaderUpdateReactor : public KxEditorReactor {
public:
    ~KxDbLeaderUpdateReactor() override { stopListening(); }

    /// Does nothing where there is no editor.
    void listenFor(KxDbObjectId leader);
    bool isRegistered() const { return m_isRegistered; }

    void commandEnded(const char* command) override;
    void commandCancelled(const char* command) override;
    void commandFailed(const char* command) override { commandCancelled(command); }
    void scrivelEnded() override { commandEnded("Scrivel"); }

private:
    void stopListening();

    KxDbObjectId m_leader;
    bool m_isRegistered = false;
};
