/*
 * Walks the DXF groups of one class and gathers the outcome in m_status. The constructor looks for
 * the class's marker, next() reads group after group and notes the codes, and isComplete() gives
 * the verdict once next() has answered false.
 */
#include "database/entities/entity_filing.h"

KxDbClassGroups::KxDbClassGroups(KxDbDxfFiler* filer, Ozra::ErrorStatus parentStatus,
                                 const char* className)
    : m_filer(filer), m_status(parentStatus) {
    if (m_status != Ozra::eOk) return;
    m_isAtClass = filer->atSubclassData(className);
    if (!m_isAtClass) m_status = filer->filerStatus();
}

bool KxDbClassGroups::next() {
    if (!m_isAtClass) return false;

    const Ozra::ErrorStatus status = m_filer->readResBuf(&m_group);
    if (status == Ozra::eOk && isOwnCode(m_group.code)) m_seen[m_group.code] = true;
    // The end of the file just ends the loop; other read errors become eDxfReadAborted.
    if (status != Ozra::eOk && status != Ozra::eEndOfFile) m_status = Ozra::eDxfReadAborted;
    return status == Ozra::eOk;
}

bool KxDbClassGroups::takeExtrusion() {
    switch (m_group.code) {
        case KxDb::kDxfThickness:
            m_thickness = m_group.value.real;
            return true;
        case KxDb::kDxfNormal:
            m_normal = m_group.vector3d();
            return true;
        default:
            return false;
    }
}

Ozra::ErrorStatus KxDbClassGroups::reject(Ozra::ErrorStatus recorded) {
    m_filer->rejectGroup(m_group, recorded);
    return m_status = Ozra::eInvalidDxfCode;
}

bool KxDbClassGroups::isComplete(std::initializer_list<int> mandatory) {
    // Without the marker the status can still be eOk, so both are tested.
    if (!m_isAtClass || m_status != Ozra::eOk) return false;

    for (const int code : mandatory) {
        if (hasSeen(code)) continue;
        m_status = m_filer->setError(Ozra::eMissingDxfCode, "\nMissing DXF group code: %d", code);
        return false;
    }
    return true;
}
