/*
 * Feeds DXF groups to the base reader by walking a chain with m_next and copying each link into
 * m_item. A pushed back item is handed out again before the walk goes on.
 */
#include "database/core/filers/resbuf_in_filer.h"

#include <utility>

#include "database/core/fatal.h"

namespace {

void copyItem(const resbuf& item, resbuf& copy) {
    if (!kxdbCopyResBuf(item, copy)) kxdbFatal("dbbagin", Ozra::eOutOfMemory);
}

bool endsClassGroups(int code) {
    return code == KxDb::kDxfObjectType || code == KxDb::kDxfXDataApplication ||
           code == KxDb::kDxfXDataMark;
}

}  // namespace

bool KxDbResBufInFiler::readRawItem() {
    if (std::exchange(m_pushedBack, false)) return true;
    if (m_next) {
        copyItem(*m_next, m_item);
        m_next = m_next->next;
        return true;
    }
    // The end makes up a type group and pushes it back: this call returns false, and the next one
    // returns true with that group.
    m_item = {.code = KxDb::kDxfObjectType};
    m_pushedBack = true;
    stopAtBoundary("Premature end of object");
    return false;
}

bool KxDbResBufInFiler::findResBuf(int code, resbuf* item) {
    // Looks ahead without moving m_next, and gives up at extended data or the next type group.
    for (const resbuf* link = m_next; link && !endsClassGroups(link->code); link = link->next) {
        if (link->code == code) {
            copyItem(*link, *item);
            return true;
        }
    }
    return false;
}

void KxDbResBufInFiler::prescanCommonGroups() {
    const resbuf* const start = m_next;
    const bool wasAbsorbing = isAbsorbing();
    absorbCommonGroups(true);
    while (readResBuf(nullptr) == Ozra::eOk) {
    }
    absorbCommonGroups(wasAbsorbing);
    // The loop above reads until it fails, which at the end of the chain leaves an item pushed
    // back. Position, push-back and status are all restored for the real read.
    m_next = start;
    m_pushedBack = false;
    resetFilerStatus();
}
