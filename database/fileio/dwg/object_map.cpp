/*
 * Writes handles and file offsets as a run of sections closed by an empty one, and reads such a
 * run back into a handle table. Both directions note the first and last handle, stored size and
 * position of each filled section in `sections`.
 */
#include "database/fileio/dwg/object_map.h"

#include "database/include/dwg_filer.h"

Ozra::ErrorStatus kxdbWriteObjectMap(KxDbDwgFiler* filer, const KxDbHandleSortList& objects,
                                     KxDbObjectMapSectionList& sections) {
    KxDbObjectMapSection section;
    KxDbHandleSortListIterator walk(objects);
    while (!walk.done()) {
        const KxDbHandle first = walk.current().handle;
        KxDbHandle last = first;
        for (; !walk.done(); walk.next()) {
            const KxDbHandleSortEntry& object = walk.current();
            // A refused entry ends the section without moving the walk on, so the same entry opens
            // the next one. An empty section must therefore accept at least one entry, or the
            // outer loop would not end.
            if (!section.appendEntry(object.handle, static_cast<uint32_t>(object.value))) break;
            last = object.handle;
        }
        const int64_t position = filer->tell();
        Ozra::ErrorStatus status = section.write(filer);
        if (status == Ozra::eOk)
            status = sections.append(first, last, section.storedBytes(), position);
        if (status != Ozra::eOk) return status;
        section.resetForWrite();
    }
    // The section is empty here, even for an empty list, and marks the end for kxdbReadObjectMap.
    return section.write(filer);
}

Ozra::ErrorStatus kxdbReadObjectMap(KxDbHandleTable& handles, KxDbDwgFiler* filer,
                                    KxDbObjectMapSectionList& sections, bool& hasDuplicates) {
    KxDbObjectMapSection section;
    while (true) {
        const int64_t position = filer->tell();
        Ozra::ErrorStatus status = section.read(filer);
        if (status != Ozra::eOk || section.isEmpty()) return status;

        KxDbHandle first;
        KxDbHandle handle;
        for (section.rewind(); !section.atEnd();) {
            uint32_t offset = 0;
            KxDbStub* stub = nullptr;
            status = section.readEntry(handle, offset);
            if (status == Ozra::eOk) status = handles.addStub(stub, handle);
            if (status != Ozra::eOk && status != Ozra::eHandleExists) return status;
            // A repeated handle is noted but not fatal. This relies on addStub also giving the
            // stub that exists; the later offset then replaces the earlier one.
            hasDuplicates |= status == Ozra::eHandleExists;
            stub->setFilePosition(offset);
            if (first.isNull()) first = handle;
        }
        // `handle` still holds the last entry read, which closes the range.
        status = sections.append(first, handle, section.storedBytes(), position);
        if (status != Ozra::eOk) return status;
    }
}
