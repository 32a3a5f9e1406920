#pragma once

#include "database/core/filers/copy_filer.h"

class KxDbIdMapping;

/// Writes, in place of each id, the one that a mapping gives for it. An object that is written to
/// this filer and read back points at the clones.
class KxDbIdTranslateFiler : public KxDbDwgCopyFiler {
public:
    explicit KxDbIdTranslateFiler(const KxDbIdMapping& mapping) : m_mapping(mapping) {}

    KxDb::FilerType filerType() const override { return KxDb::kFilerIdTranslate; }
    Ozra::ErrorStatus writeHardOwnershipId(const KxDbHardOwnershipId& id) override;
    Ozra::ErrorStatus writeSoftOwnershipId(const KxDbSoftOwnershipId& id) override;
    Ozra::ErrorStatus writeHardPointerId(const KxDbHardPointerId& id) override;
    Ozra::ErrorStatus writeSoftPointerId(const KxDbSoftPointerId& id) override;

    /// Whether any id was replaced by another.
    bool changed() const { return m_changed; }
    void clearChanged() { m_changed = false; }

private:
    KxDbObjectId translated(KxDbObjectId id);

    const KxDbIdMapping& m_mapping;
    bool m_changed = false;
};
