/*
 * Sends the four kinds of id through one lookup before the base copy filer stores them, so the
 * record of whether an id changed is kept in one place.
 */
#include "database/core/filers/id_translate_filer.h"

#include "database/include/id_mapping.h"

KxDbObjectId KxDbIdTranslateFiler::translated(KxDbObjectId id) {
    KxDbIdPair pair(id);
    m_mapping.compute(pair);
    // Raised but not lowered here, so one replaced id among many is enough; clearChanged() must
    // come before an object that is to be judged alone.
    if (pair.value() != id) m_changed = true;
    return pair.value();
}

Ozra::ErrorStatus KxDbIdTranslateFiler::writeHardOwnershipId(const KxDbHardOwnershipId& id) {
    return KxDbDwgCopyFiler::writeHardOwnershipId(translated(id));
}

Ozra::ErrorStatus KxDbIdTranslateFiler::writeSoftOwnershipId(const KxDbSoftOwnershipId& id) {
    return KxDbDwgCopyFiler::writeSoftOwnershipId(translated(id));
}

Ozra::ErrorStatus KxDbIdTranslateFiler::writeHardPointerId(const KxDbHardPointerId& id) {
    return KxDbDwgCopyFiler::writeHardPointerId(translated(id));
}

Ozra::ErrorStatus KxDbIdTranslateFiler::writeSoftPointerId(const KxDbSoftPointerId& id) {
    return KxDbDwgCopyFiler::writeSoftPointerId(translated(id));
}
