/*
 * Files an id in relative form through a bit stream filer and as an ordinary soft pointer through
 * others; reading and writing make the same choice, so the two forms match.
 */
#include "database/core/filing_support.h"

#include "database/core/filers/bit_stream_filer.h"

Ozra::ErrorStatus kxdbWriteRelativeId(KxDbDwgFiler* filer, KxDbObjectId id) {
    auto* bits = dynamic_cast<KxDbBitStreamFiler*>(filer);
    return bits ? bits->writeId(id, KxDb::kRelativeRef) : filer->writeSoftPointer(id);
}

Ozra::ErrorStatus kxdbReadRelativeId(KxDbDwgFiler* filer, KxDbObjectId& id) {
    auto* bits = dynamic_cast<KxDbBitStreamFiler*>(filer);
    return bits ? bits->readId(id, KxDb::kRelativeRef) : filer->readSoftPointer(id);
}
