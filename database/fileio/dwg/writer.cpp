// Writes a drawing as a file of release 13 or 14.

#include "database/core/filers/id_ref_filer.h"
#include "database/core/legacy/scanner.h"
#include "database/core/object_impl.h"
#include "database/fileio/dwg/file_filer.h"
#include "database/fileio/dwg/file_state.h"
#include "database/fileio/dwg/object_map.h"
#include "database/fileio/dwg/second_header.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/database.h"
#include "database/include/id_mapping.h"
#include "database/include/resource_strings.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/drawing_save.h"
#include "database/runtime/formatted_output.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/preview_file.h"

namespace {

enum Message { kReachedTwice = 16171, kSaving = 16178 };

constexpr int kPaddingSize = 512;

/// Writes the objects that the header owns, directly or not; or, when the database holds the
/// mapping of a wblock, the objects of that mapping under the handles of their clones.
class DrawingWriter {
public:
    // The flags set here are global and the destructor takes them back, so an early return from
    // write cannot leave them on.
    DrawingWriter(KxDbImpDatabase& database, KxDbDwgFiler* file)
        : m_database(database), m_filer(file) {
        kxdbSaveInProgress = true;
        kxdbEnableRefQueueChunkCache(true);
        kxdbStartProgress(kSaving, database.makeHandleTable().count());
    }

    // The free-space section sits in the file state and can outlast this writer, so it must let go
    // of the writer's filer before that is destroyed.
    ~DrawingWriter() {
        m_directory.freeSpace.unbind();
        kxdbProgressMeter.stop();
        kxdbEnableRefQueueChunkCache(false);
        kxdbFreeRefQueueChunkCache();
        kxdbSaveInProgress = false;
    }

    // Runs the steps up to the first failure. The variables precede the objects because the walk
    // over owned objects starts from what the filer has seen written. The map needs the positions
    // of the objects, and the file header needs the offsets that the other steps record, so it is
    // last.
    Ozra::ErrorStatus write() {
        for (const auto step :
             {&DrawingWriter::begin, &DrawingWriter::writeVariables, &DrawingWriter::writeClasses,
              &DrawingWriter::writeObjects, &DrawingWriter::writeObjectMap,
              &DrawingWriter::writeFreeSpace, &DrawingWriter::writeExtraSections,
              &DrawingWriter::writeSecondHeader, &DrawingWriter::writeSectionFour,
              &DrawingWriter::writePreview, &DrawingWriter::writeFileHeader}) {
            if (const Ozra::ErrorStatus status = (this->*step)(); status != Ozra::eOk)
                return status;
        }
        return Ozra::eOk;
    }

private:
    template <class Write>
    Ozra::ErrorStatus writeSection(KxDbDwgFileHeader::Section section, Write writeBody) {
        // The size is the distance the filer moved: a body that starts at 1000 and ends at 1600 is
        // recorded as 600. The body must therefore leave the filer at its end.
        const int64_t start = m_filer.tell();
        const Ozra::ErrorStatus status = writeBody();
        m_header.setSectionOffset(section, start);
        m_header.setSectionSize(section, m_filer.tell() - start);
        return status;
    }

    // With a mapping this relies on begin having made the mapped copy; calling it earlier would
    // read an empty optional.
    const KxDbImpHeader& variables() const {
        return m_mapping ? *m_mappedVariables : m_database.header();
    }

    Ozra::ErrorStatus begin() {
        // The header holds the drawing's values only while it is current nowhere.
        if (KxDbLegacyContext* context = m_database.legacyContext()) {
            scandrCloseEntity(context->scanner());
            m_database.header().captureLegacyGlobals(*context);
        }
        // The ids are exchanged for those of the clones in a copy, so the header of the source
        // drawing keeps its own.
        if (m_mapping) {
            m_mappedVariables.emplace(m_database.database());
            m_mappedVariables->copyFrom(m_database.header());
            m_mappedVariables->forEachId(
                [this](KxDbObjectId& id) { id = kxdbMappedId(*m_mapping, id); });
        }
        m_state.largeRecords.clear();
        m_filer.controller().setCodePage(currentCodePage());
        m_header.setCodePage(currentCodePage());
        // The file header comes last, so that a file which was not finished has none.
        const std::vector<uint8_t> room(m_header.fileSize());
        const Ozra::ErrorStatus status = m_filer.seek(0, KxDb::kSeekStart);
        return status == Ozra::eOk ? m_filer.writeBytes(room.data(), room.size()) : status;
    }

    Ozra::ErrorStatus writeVariables() {
        return writeSection(KxDbDwgFileHeader::kVariables,
                            [this] { return variables().dwgOutFields(&m_filer); });
    }

    Ozra::ErrorStatus writeClasses() {
        return writeSection(KxDbDwgFileHeader::kClasses,
                            [this] { return m_database.classDictionary().dwgOut(&m_filer); });
    }

    Ozra::ErrorStatus writeObjects() {
        const uint8_t padding[kPaddingSize] = {};
        m_filer.controller().stopCrc();  // each record has a checksum of its own
        m_filer.writeBytes(padding, sizeof padding);
        // Taken after the padding, for the free-space section to record.
        m_firstObjectOffset = m_filer.tell();
        return m_mapping ? writeMappedObjects() : writeOwnedObjects();
    }

    // Walks the objects as the filer finds them to be owned. writeObject marks what it has written
    // with kSortMark; an object met again is reported and not written, so its handle enters the
    // map once.
    Ozra::ErrorStatus writeOwnedObjects() {
        for (KxDbObjectId id; m_filer.getNextOwnedObject(id);) {
            if (!id || id.isErased()) continue;
            if (id->has(KxDbStub::kSortMark)) {
                kxdbPrintf(kxdbString(kReachedTwice), id.handle().text().c_str());
            } else if (const Ozra::ErrorStatus status = writeObject(id, id); status != Ozra::eOk) {
                return status;
            }
        }
        return Ozra::eOk;
    }

    // The key of a pair is the source object and the value its clone. Pairs without a clone and
    // erased sources are passed over.
    Ozra::ErrorStatus writeMappedObjects() {
        KxDbIdMappingIter walk(*m_mapping);
        KxDbIdPair pair;
        for (walk.start(); !walk.done() && walk.getMap(pair); walk.next()) {
            if (!pair.value() || pair.key().isErased()) continue;
            if (const auto status = writeObject(pair.key(), pair.value()); status != Ozra::eOk)
                return status;
        }
        return Ozra::eOk;
    }

    // Writes the record of `id` and notes its position under the handle of `filedId`. The two are
    // the same except under a mapping.
    Ozra::ErrorStatus writeObject(KxDbObjectId id, KxDbObjectId filedId) {
        KxDbObject* object = nullptr;
        Ozra::ErrorStatus status = id->fetchObject(object);
        // An object that is gone for good counts as success, so it does not stop the save.
        if (status == Ozra::ePermanentlyErased || (status == Ozra::eOk && !object))
            return Ozra::eOk;
        if (status == Ozra::eOk) status = object->imp()->openForRead();
        if (status != Ozra::eOk) return status;

        const int64_t position = m_filer.tell();
        status = object->imp()->writeObjectRecord(&m_filer, m_mapping);
        // Closed before the status is looked at, so a failed write does not leave the object open.
        object->imp()->closeForRead();
        if (status != Ozra::eOk) return status;
        m_written.append({filedId.stub(), position});
        kxdbProgressMeter.step();
        // Under a mapping the source drawing itself is not being saved, so its objects keep their
        // changed mark.
        if (!m_mapping) {
            id->set(KxDbStub::kSortMark);
            id->clear(KxDbStub::kChanged);
        }
        return Ozra::eOk;
    }

    Ozra::ErrorStatus writeObjectMap() {
        // Objects were written in the order they were reached, but kxdbWriteObjectMap needs them
        // by handle, since its entries are steps from one handle to the next.
        m_written.sortByHandle();
        m_directory.mapSections.clear();
        m_directory.mapSections.bind(m_database.database(), false);
        return writeSection(KxDbDwgFileHeader::kObjectMap, [this] {
            return kxdbWriteObjectMap(&m_filer, m_written, m_directory.mapSections);
        });
    }

    Ozra::ErrorStatus writeFreeSpace() {
        KxDbDwgFreeSpaceSection& freeSpace = m_directory.freeSpace;
        // An offset from an earlier file must not remain when dwgIn looks at the header, because
        // the file being written has no such section yet.
        m_header.setSectionOffset(KxDbDwgFileHeader::kFreeSpace, 0);
        freeSpace.dwgIn(&m_filer, &m_header);
        freeSpace.handleCount = m_database.makeHandleTable().count();
        freeSpace.updateDate = variables().tdupdate();
        freeSpace.firstObjectOffset = static_cast<uint32_t>(m_firstObjectOffset);
        // Wanted by dwgOut; writeSection measures the section itself, so the values are not used
        // afterwards.
        int64_t position = 0;
        int64_t size = 0;
        return writeSection(KxDbDwgFileHeader::kFreeSpace,
                            [&] { return freeSpace.dwgOut(position, size); });
    }

    Ozra::ErrorStatus writeExtraSections() {
        for (int index = 0; index < m_header.extraLocatorCount(); ++index) {
            m_header.setExtraSectionOffset(index, m_filer.tell());
            m_header.writeExtraSection(index, &m_filer);
        }
        return m_filer.filerStatus();
    }

    Ozra::ErrorStatus writeSecondHeader() {
        return kxdbWriteSecondHeader(&m_filer, m_header, variables());
    }

    Ozra::ErrorStatus writeSectionFour() {
        // The length is written as a 16-bit signed number, so a longer text is cut to 32767 bytes.
        const std::string text = m_state.sectionFourText.substr(0, INT16_MAX);
        return writeSection(KxDbDwgFileHeader::kMeasurement, [&] {
            m_filer.writeInt16(static_cast<int16_t>(text.size()));
            m_filer.writeBytes(text.data(), text.size());
            return m_filer.writeInt16(static_cast<int16_t>(m_database.measurement()));
        });
    }

    Ozra::ErrorStatus writePreview() {
        // The header can still take this position because it is written in the next step.
        m_header.setImageSeeker(m_filer.tell());
        return m_state.thumbnail.dwgOut(&m_filer);
    }

    Ozra::ErrorStatus writeFileHeader() {
        // Positions in the file are held in 32 bits. A larger file is refused before its header is
        // written, so the space left for the header stays zero.
        if (m_directory.freeSpace.fileSize() > UINT32_MAX) return Ozra::eOutOfRange;
        Ozra::ErrorStatus status = m_filer.seek(0, KxDb::kSeekStart);
        if (status == Ozra::eOk) status = m_header.dwgOutChecked(&m_filer);
        // Leaves the filer at the end of the file rather than just after the header.
        return status == Ozra::eOk ? m_filer.seek(0, KxDb::kSeekEnd) : status;
    }

    KxDbImpDatabase& m_database;
    KxDbIdRefFiler m_filer;
    KxDbDwgFileState& m_state = kxdbFileState(m_database);
    // The members below depend on this one and are initialized in the order of their declaration,
    // so it must stay above them.
    const KxDbIdMapping* m_mapping = m_database.wblockMapping();
    std::optional<KxDbImpHeader> m_mappedVariables;
    KxDbDwgDirectory m_mappedDirectory;
    // A wblock writes another file, so it fills a directory of its own. That of the source drawing
    // must go on describing the file from which its objects still come.
    KxDbDwgDirectory& m_directory = m_mapping ? m_mappedDirectory : m_state.directory;
    KxDbDwgFileHeader& m_header = m_directory.header;
    KxDbHandleSortList m_written;
    int64_t m_firstObjectOffset = 0;
};

// Settles the bitmap before a save. Clearing wins over taking it from the old file, and also
// empties the extents; as it then turns its flag off, it happens for one save. If the old file
// yields no bitmap, the present one stays.
void preparePreview(KxDbDatabase& database) {
    KxDbThumbnailImage& thumbnail = kxdbFileState(*database.imp()).thumbnail;
    const char* oldFile = nullptr;
    if (thumbnail.clearOnSave()) {
        thumbnail.reset();
        thumbnail.setClearOnSave(false);
        const KxDbSpaceVars empty;
        database.setExtmin(empty.extmin);
        database.setExtmax(empty.extmax);
    } else if (thumbnail.regenerate() && database.getFilename(oldFile) == Ozra::eOk) {
        if (const auto bitmap = KxPreviewFile().readDib(oldFile))
            thumbnail.setBitmap(bitmap->packed().data());
        // setBitmap has turned the flag off; it goes back on so that the next save takes the
        // bitmap anew as well.
        thumbnail.setRegenerate(true);
    }
}

}  // namespace

Ozra::ErrorStatus KxDbDatabase::saveAs(KxDbDwgFiler* filer) {
    if (!filer) return Ozra::eNullObjectPointer;
    // The writer is a temporary and is gone at the end of this line, before the mapping it points
    // to is ended.
    const Ozra::ErrorStatus status = DrawingWriter(*imp(), filer).write();
    if (status == Ozra::eOk) imp()->setRepairedOnLoad(false);
    // Ended after a failure too, so that a later save does not write the clones again.
    if (imp()->wblockMapping()) imp()->endWblockMapping();
    return status;
}

Ozra::ErrorStatus KxDbDatabase::saveAs(const char* path) {
    if (!path) return Ozra::eInvalidInput;
    const KxDbLegacyWriteContext context(*imp(), KxDbLegacyWriteContext::kStaysNotCurrent);
    // Comes before the writing, since the old file that may supply the bitmap can be the very one
    // to be replaced.
    preparePreview(*this);
    return kxdbSaveAsFile(this, path);
}

// The filer is given the file with setFile rather than adoptFile, so the file remains the caller's
// to close. The version must be set before the save, because parts of the format depend on it,
// such as the check block of the second header.
Ozra::ErrorStatus kxdbSaveThroughFileFiler(KxDbDatabase& database, KxAfFile* file, int version,
                                           int maintenanceVersion) {
    KxDbDwgFileFiler filer;
    filer.setFile(file);
    filer.setVersion(version, maintenanceVersion);
    return database.saveAs(&filer);
}
