/*
 * Declares a database object whose values are kept as one string of packed items rather than as a
 * chain of resbufs. A resbuf goes in or comes out one item at a time, and references sit in the
 * string as handles, so they have to be picked out by parsing.
 */
#pragma once

#include <string>
#include <vector>

#include "database/core/object_impl.h"
#include "database/tables/xrecord_item.h"

class KxDbIdRefQueue;

class KxDbImpXrecord : public KxDbImpObject {
public:
    /// The packed items. Those of a file may be damaged.
    std::string_view bytes() const { return m_bytes; }
    Ozra::ErrorStatus readItem(size_t position, resbuf& buffer, KxDbDatabase* fallback) const;
    Ozra::ErrorStatus setFromRbChain(const resbuf* chain);

    bool translatesReferences() const { return m_translatesReferences; }
    void setTranslatesReferences(bool translate) { m_translatesReferences = translate; }

    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
    Ozra::ErrorStatus translateIds(KxDbIdMapping& mapping, bool isPrimary, bool translateXData,
                                   bool isOwnerTranslated) override;

private:
    /// The items that refer to an object, as far as the data is sound.
    std::vector<KxDbXrecordItem> references() const;
    Ozra::ErrorStatus collectReferences(KxDbIdRefQueue& queue) const;
    Ozra::ErrorStatus appendItem(const resbuf& buffer);
    Ozra::ErrorStatus takeOwnership(KxDbObjectId id);

    // Items back to back, without a count or an index. An item's length follows from its own first
    // bytes, so the next one can be found only after this one has been parsed.
    std::string m_bytes;
    bool m_translatesReferences = true;
};
