/*
 * Opens the references to a block for write one by one, calls assertWriteEnabled on each and
 * closes it, without setting a property itself.
 */
#include "rasterentity/include/block_references.h"

#include <memory>

#include "database/include/block_table.h"
#include "database/include/opened.h"

Ozra::ErrorStatus touchBlockReferences(KxDbObjectId blockId) {
    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
    if (!block) return block.status();
    KxDbBlockReferenceIdIterator* walk = nullptr;
    Ozra::ErrorStatus status = block->newBlockReferenceIdIterator(walk);
    if (status != Ozra::eOk) return status;
    // The iterator is handed over to the caller, so it gets an owner before the loop begins.
    const std::unique_ptr<KxDbBlockReferenceIdIterator> references(walk);
    for (; !references->done(); references->step()) {
        KxDbObjectId referenceId;
        status = references->getBlockReferenceId(referenceId);
        if (status != Ozra::eOk) continue;
        KxDbOpened<KxDbObject> reference(referenceId, KxDb::kForWrite);
        status = reference.status();
        // A reference that does not open is passed over and the walk goes on.
        if (!reference) continue;
        reference->assertWriteEnabled();
        status = reference.close();
    }
    return status;
}
