// A whole drawing as a DXF file.

#include <unordered_set>
#include <utility>

#include "database/core/id_ref_queue.h"
#include "database/core/legacy/scanner.h"
#include "database/core/peek.h"
#include "database/fileio/dxf/file_filer.h"
#include "database/fileio/dxf/header_variables.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/current_drawing.h"
#include "database/include/editor.h"
#include "database/include/symbol_tables.h"
#include "database/runtime/code_page_text.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/symbol_table_impl.h"
#include "platform/system/files.h"

namespace {

// Produces a complete DXF file, in text or binary form, from a database. KxDbDatabase::dxfOut
// checks its arguments and sets up a legacy write context, writeFile opens the output and tells
// the editor how it went, and writeDrawing runs the section writers in file order. A section
// writer opens its own section, and writeDrawing closes it. The sections share one stream and one
// queue of owned objects: writing an object may queue what it owns, and the objects section
// empties the queue, so it has to run last. The first status that a section returns as a failure
// ends the drawing.
constexpr int kStreamBufferSize = 32768;
// The header loop stops at this entry instead of skipping it, so the order of the variable table
// decides what reaches the file: this variable and those after it stay out.
constexpr std::string_view kFirstUnwrittenVariable = "VIEWCTR";

/// Lends the filer a queue for the objects that what it writes owns. A write in the middle of
/// another gives the other its queue back.
class OwnedObjectQueue {
public:
    // m_queue is declared before m_earlier, so it is already constructed when its address is
    // published here.
    OwnedObjectQueue() : m_earlier(std::exchange(kxdbDxfOutReferenceQueue(), &m_queue)) {}
    // Runs on the early returns of writeDrawing too, so the shared pointer does not outlive the
    // queue it points to.
    ~OwnedObjectQueue() { kxdbDxfOutReferenceQueue() = m_earlier; }
    // A copy would put the earlier pointer back a second time, perhaps when that queue no longer
    // exists.
    OwnedObjectQueue(const OwnedObjectQueue&) = delete;
    OwnedObjectQueue& operator=(const OwnedObjectQueue&) = delete;

private:
    KxDbIdRefQueue m_queue;
    KxDbIdRefQueue* m_earlier;
};

// An entry with a getter is read from the header. The others are told apart by name, as most of
// their values come from the output version, the code page or the database. A name that matches
// none of them yields a default-constructed value.
KxDbHeaderVarValue valueOf(const KxDbHeaderVarEntry& entry, const KxDbImpDatabase& database,
                           int version, int maintenance) {
    const KxDbImpHeader& header = database.header();
    if (entry.get) return entry.get(header);
    KxDbHeaderVarValue value;
    if (entry.name == "OZRAVER") value.text = kxdbDwgTagFromVersion(version);
    if (entry.name == "OZRAMAINTVER") value.integer = maintenance;
    if (entry.name == "DWGCODEPAGE") value.text = codePageName(currentCodePage());
    if (entry.name == "HANDLING") value.integer = 1;
    if (entry.name == "HANDSEED") value.text = header.handseed().text();
    if (entry.name == "MEASUREMENT") value.integer = database.measurement();
    return value;
}

// Both conditions have to hold for a dependent block to be left out: a dependent "PLAN|DOOR" is
// skipped, while a dependent "DOOR" without the bar is still written.
bool isWrittenBlock(const KxDbBlockTableRecord& block) {
    return !block.isErased() && !(block.imp()->isDependent() &&
                                  block.imp()->storedName().find('|') != std::string::npos);
}

// Keeps objects that the tables, blocks and entities sections deal with from appearing again under
// OBJECTS when they turn up in the queue of owned objects.
bool hasSectionOfItsOwn(const KxDbObject& object) {
    return object.imp()->isEntity() || KxDbSymbolTable::cast(&object) ||
           KxDbSymbolTableRecord::cast(&object);
}

Ozra::ErrorStatus writeFile(KxDbLegacyContext& context, KxDbImpDatabase& database, const char* path,
                            int precision) {
    platform::FileReplacement replacement(path);
    if (replacement.error()) return Ozra::eFileAccessErr;
    KxDxfWriteStream stream(replacement.path().c_str(), kStreamBufferSize);
    if (stream.error() != 0) return Ozra::eFileAccessErr;
    // The sentinel has to be the first bytes of the file, ahead of anything the filer writes,
    // because a reader recognises a binary DXF by it.
    if (precision == KxDbDxfFileFiler::kBinaryPrecision) {
        stream.write(kBinaryDxfSentinel.data(), kBinaryDxfSentinel.size());
    }

    // The editor hears of the start only once the stream is open, so each start is followed by
    // exactly one end or abort, and a file that can't be opened is reported by the returned status
    // alone.
    kxedEditor()->dxfOutBegin(database.database());
    KxDbDxfFileFiler filer(stream, precision, kDwgVersionCurrent, KxDb::kMaintenanceCurrent);
    Ozra::ErrorStatus status = filer.writeDrawing(context, database);
    // Closing comes before the check, so that an error in writing out the last buffered bytes,
    // such as a full disk, still shows up in stream.error().
    stream.close();
    // The short circuits matter: commit() runs only when the drawing was written and the stream
    // has no error, and a nonzero result from it counts as failure. A failure from writeDrawing
    // keeps its own status.
    if (status == Ozra::eOk && (stream.error() != 0 || replacement.commit()))
        status = Ozra::eFilerError;
    if (status == Ozra::eOk) {
        kxedEditor()->dxfOutEnded(database.database());
    } else {
        kxedEditor()->dxfOutAborted(database.database());
    }
    return status;
}

}  // namespace

Ozra::ErrorStatus KxDbDatabase::dxfOut(const char* path, int precision) {
    // kBinaryPrecision is the lowest value accepted and also selects binary output, so one range
    // check covers both formats.
    if (!path || precision < KxDbDxfFileFiler::kBinaryPrecision ||
        precision > KxDbDxfFileFiler::kMaxPrecision) {
        return Ozra::eInvalidInput;
    }
    // Has to live until writeFile returns, since the context it holds is used throughout the
    // writing.
    KxDbLegacyWriteContext writing(*imp(), KxDbLegacyWriteContext::kBecomesCurrent);
    return writeFile(writing.context(), *imp(), path, precision);
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeDrawing(KxDbLegacyContext& context,
                                                 KxDbImpDatabase& database) {
    // Installed before the first section, because objects queued by any section are wanted in the
    // last one.
    const OwnedObjectQueue queue;
    scandrCloseEntity(context.scanner());
    // Has to precede the header section, which reads its variables from this header.
    database.header().captureLegacyGlobals(context);
    for (const auto writeSection :
         {&KxDbDxfFileFiler::writeHeaderSection, &KxDbDxfFileFiler::writeClassesSection,
          &KxDbDxfFileFiler::writeTablesSection, &KxDbDxfFileFiler::writeBlocksSection,
          &KxDbDxfFileFiler::writeEntitiesSection, &KxDbDxfFileFiler::writeObjectsSection}) {
        Ozra::ErrorStatus status = (this->*writeSection)(database);
        // ENDSEC follows only a section that succeeded, and EOF only when all six did.
        if (status == Ozra::eOk) status = writeMarker("ENDSEC");
        if (status != Ozra::eOk) return status;
    }
    return writeMarker("EOF");
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeMarker(const char* text) {
    return writeString(KxDb::kDxfObjectType, text);
}

void KxDbDxfFileFiler::beginSection(const char* name) {
    writeMarker("SECTION");
    writeString(KxDb::kDxfName, name);
}

// A status from opening or writing the object is handed on unchanged, because writeTable has to
// tell a skipped record from a real failure. The object is ended only after its data went out
// well.
Ozra::ErrorStatus KxDbDxfFileFiler::writeObject(KxDbObjectId id) {
    const KxDbOpened<> object(id, KxDb::kForRead);
    if (!object) return object.status();
    const Ozra::ErrorStatus status = object->imp()->dxfOut(this, true, nullptr);
    return status == Ozra::eOk ? endObject() : status;
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeHeaderSection(KxDbImpDatabase& database) {
    beginSection("HEADER");
    for (const KxDbHeaderVarEntry& entry : kxdbDxfHeaderVariables()) {
        if (entry.name == kFirstUnwrittenVariable) break;
        // A variable is a name group, such as "$MEASUREMENT", followed by the group or groups of
        // its value.
        write(KxDb::kDxfVariableName, "$" + std::string(entry.name));
        writeVariable(entry, database);
    }
    return endObject();
}

void KxDbDxfFileFiler::writeVariable(const KxDbHeaderVarEntry& entry,
                                     const KxDbImpDatabase& database) {
    const KxDbHeaderVarValue value = valueOf(entry, database, m_version, m_maintenance);
    // The code is either a real group code or one of the entry's own markers for points and dates.
    // The markers never reach the file: points go out under kDxfPoint and dates under kDxfReal.
    switch (entry.code) {
        // A case range, which GCC and Clang accept as an extension; both ends are included.
        case KxDb::kDxfText... KxDb::kDxfVariableName:
            write(entry.code, value.text);
            break;
        case KxDbHeaderVarEntry::kPoint2d:
            writeXY(KxDb::kDxfPoint, value.point.x, value.point.y);
            break;
        case KxDbHeaderVarEntry::kPoint3d: {
            // A reader requires the axes of a coordinate system to be orthonormal.
            const bool isOfUcs = entry.name.starts_with("UCS") || entry.name.starts_with("PUCS");
            writePoint3d(KxDb::kDxfPoint, value.point, isOfUcs ? kMaxPrecision : kOwnPrecision);
            break;
        }
        case KxDb::kDxfReal:
        case KxDb::kDxfAngle:
            writeDouble(entry.code, value.real);
            break;
        case KxDbHeaderVarEntry::kDate:
            // writeDate takes no group code, so the code is written separately, just before it.
            writeGroupCode(KxDb::kDxfReal);
            writeDate(value.date);
            break;
        default:
            writeIntByCode(entry.code, value.integer);
    }
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeClassesSection(KxDbImpDatabase& database) {
    beginSection("CLASSES");
    return database.classDictionary().dxfOut(this);
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeTablesSection(KxDbImpDatabase& database) {
    beginSection("TABLES");
    const KxDbTableIds& ids = database.header().tableIds();
    for (const KxDbObjectId id : {ids.viewport, ids.linetype, ids.layer, ids.textStyle, ids.view,
                                  ids.ucs, ids.regApp, ids.dimStyle, ids.block}) {
        // The axes of the UCS records need full precision for the same reason as those in the
        // header.
        if (id == ids.ucs) setPrecision(kMaxPrecision);
        const Ozra::ErrorStatus status = writeTable(id);
        // Comes before the status check, so that a failed UCS table does not leave the raised
        // precision behind. It also runs for the other tables, where no setPrecision() went
        // before.
        restorePrecision();
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeTable(KxDbObjectId tableId) {
    const KxDbOpened<KxDbSymbolTable> table(tableId, KxDb::kForRead);
    Ozra::ErrorStatus status = table ? writeObject(tableId) : table.status();
    if (status != Ozra::eOk) return status;
    for (const auto walk = table->imp()->newIterator(); !walk->done(); walk->step()) {
        KxDbObjectId id;
        walk->getRecordId(id);
        status = writeObject(id);
        // An erased or externally dependent record is passed over and the walk goes on; any other
        // failure ends the table without its ENDTAB.
        if (status != Ozra::eOk && status != Ozra::eWasErased && status != Ozra::eXRefDependent)
            return status;
    }
    return writeMarker("ENDTAB");
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeBlocksSection(KxDbImpDatabase& database) {
    beginSection("BLOCKS");
    const KxDbOpened<KxDbSymbolTable> table(database.header().blockTableId(), KxDb::kForRead);
    Ozra::ErrorStatus status = table ? writeSpaceBlocks(database) : table.status();
    // The status is tested first, so a table that failed to open is not dereferenced here.
    for (int index = 0; status == Ozra::eOk && index < table->imp()->count(); ++index) {
        const KxDbObjectId id = table->imp()->records()[index];
        if (!id || id.isErased()) continue;
        const auto* block = kxdbPeek<KxDbBlockTableRecord>(id);
        if (!block) return Ozra::eFileInternalErr;
        // A block from an external reference gets its begin and end markers but no entities, as
        // its contents belong to the other drawing.
        if (isWrittenBlock(*block)) status = writeBlock(id, !block->isFromExternalReference());
    }
    return status;
}

/// The entities of the two spaces have a section of their own.
Ozra::ErrorStatus KxDbDxfFileFiler::writeSpaceBlocks(KxDbImpDatabase& database) {
    const Ozra::ErrorStatus status = writeBlock(database.modelSpaceBlockId(), false);
    return status == Ozra::eOk ? writeBlock(database.paperSpaceBlockId(), false) : status;
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeBlock(KxDbObjectId blockId, bool withEntities) {
    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
    if (!block) return block.status();
    if (!block->imp()->beginMarkerId()) return Ozra::eNullIterator;
    Ozra::ErrorStatus status = writeObject(block->imp()->beginMarkerId());
    // The end marker follows only when the begin marker and all requested entities were written.
    if (status == Ozra::eOk && withEntities) status = writeMembers(blockId);
    return status == Ozra::eOk ? writeObject(block->imp()->endMarkerId()) : status;
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeEntitiesSection(KxDbImpDatabase& database) {
    beginSection("ENTITIES");
    const Ozra::ErrorStatus status = writeMembers(database.modelSpaceBlockId());
    return status == Ozra::eOk ? writeMembers(database.paperSpaceBlockId()) : status;
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeMembers(KxDbObjectId ownerId) {
    const KxDbEntitySpace& members = *kxdbPeek(ownerId)->imp()->entitySpace();
    KxDbEntitySpaceIterator walk(members, true);
    for (; !walk.done(); walk.step(false, true)) {
        // Members of a block may own vertices or attributes and go through writeEntity, which
        // calls back into this method. Members of such an entity are written plainly, which ends
        // the recursion.
        const Ozra::ErrorStatus status =
            members.isBlockSpace() ? writeEntity(walk.current()) : writeObject(walk.current());
        if (status != Ozra::eOk) return status;
    }
    // The loop can't tell a finished walk from one that broke off, so the iterator has the last
    // word.
    return walk.status();
}

/// With its vertices or attributes, and their sequence end.
Ozra::ErrorStatus KxDbDxfFileFiler::writeEntity(KxDbObjectId id) {
    Ozra::ErrorStatus status = writeObject(id);
    KxDbImpEntity* entity = kxdbPeekEntity(id);
    const KxDbEntitySpace* members = entity ? entity->entitySpace() : nullptr;
    if (status != Ozra::eOk || !members) return status;
    // A block reference without attributes gets no sequence end. Other owners, such as a polyline
    // without vertices, go on and still get theirs.
    if (members->spaceKind() == KxDbEntitySpace::kAttributeSpace && !members->firstEntityId())
        return status;
    status = writeMembers(id);
    return status == Ozra::eOk && entity->endMarkerId() ? writeObject(entity->endMarkerId())
                                                        : status;
}

Ozra::ErrorStatus KxDbDxfFileFiler::writeObjectsSection(KxDbImpDatabase& database) {
    beginSection("OBJECTS");
    const KxDbObjectId namedObjects = database.header().namedObjectsDictionaryId();
    Ozra::ErrorStatus status = writeObject(namedObjects);

    // In a damaged drawing an object may have two owners, or own its owner.
    std::unordered_set<KxDbObjectId> written = {namedObjects};
    KxDbIdRefQueue& owned = *kxdbDxfOutReferenceQueue();
    while (status == Ozra::eOk && !owned.isEmpty()) {
        // The id is copied out first, because popFront() removes the element it is read from.
        const KxDbObjectId id = owned.front()->id;
        owned.popFront();
        const KxDbOpened<> object(id, KxDb::kForRead);
        // insert() stands last since it has a side effect: only ids about to be written are
        // recorded. If dictionary D owns A and A owns D, D is written, then A, and the D that A
        // queued is refused, so the loop ends. An object that can't be opened is passed over
        // without failing the section.
        if (object && !hasSectionOfItsOwn(*object) && written.insert(id).second)
            status = writeObject(id);
    }
    return status;
}
