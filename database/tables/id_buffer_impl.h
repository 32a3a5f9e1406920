#pragma once

#include <unordered_set>
#include <vector>

#include "database/core/object_impl.h"
#include "database/include/id_buffer.h"

class KxDbImpIdBuffer : public KxDbImpObject {
public:
    explicit KxDbImpIdBuffer(int initialSize) { startOver(initialSize); }

    int numIds() const { return static_cast<int>(m_open.size() + m_full.size()); }
    KxDbObjectId id(int index) const;
    bool find(KxDbObjectId id, int& index) const;
    /// In constant time, once it has been asked for the first time.
    bool contains(KxDbObjectId id) const;

    void append(KxDbObjectId id);
    Ozra::ErrorStatus appendChecked(KxDbObjectId id);
    Ozra::ErrorStatus removeAt(int index);
    Ozra::ErrorStatus reset(int initialSize);

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    void startOver(int initialSize);

    std::vector<KxDbObjectId> m_open;  ///< the chunk that takes new ids
    std::vector<KxDbObjectId> m_full;  ///< the chunks before it, in the order in which they filled
    int m_openSize = 0;
    mutable std::unordered_multiset<KxDbObjectId> m_members;
};
