#include "database/fileio/legacy/scanner.h"

#include "database/fileio/legacy/legacy_state.h"

KxDbScanner& kxdbScanner() {
    static KxDbScanner scanner;
    return scanner;
}

bool scandrStart() {
    KxDbEntitySpaceIterator& walk = kxdbScanner().walk;
    walk = {};
    for (const KxDbObjectId space : {kxdbLegacy().modelSpaceId, kxdbLegacy().paperSpaceId}) {
        if (space) walk.startInside(space);
        if (!walk.done()) return true;
    }
    return false;
}
