/*
 * Brings a leader up to date once the running command is over. listenFor() notes the leader and
 * registers with the editor once; a normal end updates the leader, while a cancelled command
 * merely clears its annotation flags. Both then unregister, so the next change has to call
 * listenFor() again.
 */
#include "database/annotation/leader/update_reactor.h"

#include <string_view>

#include "database/annotation/leader/leader_impl.h"
#include "database/core/legacy/scanner.h"

namespace {

bool isUndoOrRedo(std::string_view command) {
    return command == "UNDO" || command == "REDO" || command == "U";
}

}  // namespace

void KxDbLeaderUpdateReactor::listenFor(KxDbObjectId leader) {
    m_leader = leader;
    if (m_isRegistered || !kxedEditor()) return;
    kxedEditor()->addReactor(this);
    m_isRegistered = true;
}

void KxDbLeaderUpdateReactor::stopListening() {
    if (std::exchange(m_isRegistered, false) && kxedEditor()) kxedEditor()->removeReactor(this);
}

void KxDbLeaderUpdateReactor::commandEnded(const char* command) {
    // The reactor stays registered here and waits for the next command.
    if (command && isUndoOrRedo(command)) return;

    KxDbOpened<> object = kxdbOpenDespiteLock(m_leader);
    // Readers can block the opening, so the scanner's entity is closed and the opening tried once
    // more.
    if (object.status() == Ozra::eHadMultipleReaders || object.status() == Ozra::eWasOpenForRead) {
        scandrCloseEntityOf(m_leader.database());
        object = kxdbOpenDespiteLock(m_leader);
    }
    if (const KxDbLeader* leader = KxDbLeader::cast(object.get()))
        leader->imp()->updateAfterCommand();
    object.close();
    stopListening();
}

void KxDbLeaderUpdateReactor::commandCancelled(const char* /*command*/) {
    const KxDbOpened<> object = kxdbOpenDespiteLock(m_leader);
    if (const KxDbLeader* leader = KxDbLeader::cast(object.get()))
        leader->imp()->clearAnnotationFlags();
    stopListening();
}
