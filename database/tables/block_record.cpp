/*
 * Keeps one block definition: its flags, its name, its entity list, and the begin and end markers
 * around that list. The public record class forwards to an implementation object, which holds the
 * state and hands list work to its entity space. Reading fills the fields first, then postRead
 * settles the name and markers, and closing after a write makes any marker still missing. The DWG
 * reader and writer must keep the same field order. Undo, id swapping and rebinding all have to
 * keep the owner ids of the contents in step with the block's own id.
 */
#include "database/core/owned_object.h"
#include "database/core/peek.h"
#include "database/include/attribute.h"
#include "database/include/block_begin.h"
#include "database/include/block_end.h"
#include "database/runtime/formatted_output.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/record_definition.h"

namespace {

constexpr char kClassName[] = "KxDbBlockTableRecord";
constexpr char kXrefSeparator = '|';
// Counts the star and its letter, so "*U12" is cut to "*U".
constexpr size_t kAnonymousPrefixLength = 2;
// Used when the third character is the separator: the first six characters are kept, so "*U|ABC7"
// is cut to "*U|ABC".
constexpr size_t kXrefAnonymousPrefixLength = 6;
constexpr std::string_view kSpaceLetters = "MP";
constexpr std::string_view kNumberedLetters = "DUX";

/// Beside the opcodes of KxDbEntitySpace.
enum UndoOpcode : int16_t { kUndoBeginMarker = 3, kUndoEndMarker = 4, kUndoAllEntities = 5 };

/// Whether the name is a star followed by one of the letters.
bool hasStarLetter(std::string_view name, std::string_view letters) {
    // The length test comes first because a lone star has no second character to look up.
    return name.size() > 1 && name[0] == KxDbImpBlockTableRecord::kAnonymousMark &&
           letters.find(name[1]) != letters.npos;
}

/// An anonymous name without its number.
std::string anonymousPrefix(const std::string& name) {
    const bool isOfXref =
        name.size() > kAnonymousPrefixLength && name[kAnonymousPrefixLength] == kXrefSeparator;
    return name.substr(0, isOfXref ? kXrefAnonymousPrefixLength : kAnonymousPrefixLength);
}

// The trailing %c catches anything after the digits: "12" converts one item and can match, "12A"
// converts two and fails, and an empty text converts none.
bool isNumber(const char* text, int wanted) {
    int number = 0;
    char rest = 0;
    return kxdbSscanf(text, "%d%c", &number, &rest) == 1 && number == wanted;
}

}  // namespace

KXDB_DEFINE_RECORD(KxDbBlockTableRecord, KxDbImpBlockTableRecord, KxDbSymbolTableRecord,
                   "BLOCK_RECORD");

KXDB_DEFINE_FIELD(KxDbBlockTableRecord, int, isAnonymous, setIsAnonymous)
KXDB_DEFINE_FIELD(KxDbBlockTableRecord, bool, hasAttributeDefinitions, setHasAttributeDefinitions)
KXDB_DEFINE_FIELD(KxDbBlockTableRecord, bool, isFromExternalReference, setIsFromExternalReference)
KXDB_DEFINE_FIELD(KxDbBlockTableRecord, bool, isFromOverlayReference, setIsFromOverlayReference)

Ozra::ErrorStatus KxDbBlockTableRecord::appendKxDbEntity(KxDbEntity* entity) {
    // For callers that have no use for the new id; it is dropped here.
    KxDbObjectId id;
    return appendKxDbEntity(id, entity);
}

Ozra::ErrorStatus KxDbBlockTableRecord::appendKxDbEntity(KxDbObjectId& id, KxDbEntity* entity) {
    return imp()->appendEntity(id, entity);
}

Ozra::ErrorStatus KxDbBlockTableRecord::openBlockBegin(KxDbBlockBegin*& begin,
                                                       KxDb::OpenMode mode) {
    return imp()->openBlockBegin(begin, mode);
}

Ozra::ErrorStatus KxDbBlockTableRecord::openBlockEnd(KxDbBlockEnd*& end, KxDb::OpenMode mode) {
    return imp()->openBlockEnd(end, mode);
}

KxGePoint3d KxDbBlockTableRecord::origin() const {
    return imp()->origin;
}

Ozra::ErrorStatus KxDbBlockTableRecord::setOrigin(const KxGePoint3d& origin) {
    imp()->change(imp()->origin, origin);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbBlockTableRecord::pathName(char*& path) const {
    return newString(imp()->pathName ? imp()->pathName->c_str() : nullptr, path);
}

Ozra::ErrorStatus KxDbBlockTableRecord::setPathName(const char* path) {
    // A null path clears the value, while an empty one stays a path that is set. The difference
    // lasts only in memory, since dwgOutFields writes both as an empty string.
    imp()->change(imp()->pathName, path ? std::optional<std::string>(path) : std::nullopt);
    return Ozra::eOk;
}

KxDb::XrefStatus KxDbBlockTableRecord::xrefStatus() const {
    return imp()->xrefStatus();
}

KxDbDatabase* KxDbBlockTableRecord::xrefDatabase(bool includeUnresolved) const {
    return imp()->xrefDatabase(includeUnresolved);
}

bool KxDbBlockTableRecord::isUnloaded() const {
    return imp()->isUnloaded();
}

Ozra::ErrorStatus KxDbBlockTableRecord::setIsUnloaded(bool isUnloaded) {
    return imp()->setIsUnloaded(isUnloaded);
}

// Flags and name --------------------------------------------------------------------------------

int KxDbImpBlockTableRecord::blockFlags() const {
    // isAnonymous keeps whatever integer was set, so it is reduced to one bit here. An anonymous
    // block with attribute definitions gives 0x01 | 0x02 = 3.
    return (isAnonymous != 0 ? kAnonymousFlag : 0) |
           (hasAttributeDefinitions ? kHasAttributeDefinitionsFlag : 0) |
           (isFromExternalReference ? kExternalReferenceFlag : 0) |
           (isFromOverlayReference ? kOverlayFlag : 0);
}

// Replaces all four fields at once: a bit that is absent clears its field, and other bits are
// ignored. The value 12 gives an overlay reference that is neither anonymous nor marked as having
// attribute definitions.
void KxDbImpBlockTableRecord::setBlockFlags(int flags) {
    isAnonymous = (flags & kAnonymousFlag) != 0 ? 1 : 0;
    hasAttributeDefinitions = (flags & kHasAttributeDefinitionsFlag) != 0;
    isFromExternalReference = (flags & kExternalReferenceFlag) != 0;
    isFromOverlayReference = (flags & kOverlayFlag) != 0;
}

void KxDbImpBlockTableRecord::setBlockState(uint16_t bits, bool on) {
    // The operands are promoted to int, so the result is narrowed back to 16 bits. Clearing 0x01
    // in 0x41 leaves 0x40, with the other states untouched.
    m_blockState = static_cast<uint16_t>(on ? m_blockState | bits : m_blockState & ~bits);
}

// A star name is stored without its number, and the number is the record's current table index:
// "*U" at index 7 reads as "*U7". With a negative index the stored text is returned as it is. The
// result refers to a member, so its text can change when the index does.
const std::string& KxDbImpBlockTableRecord::name() const {
    if (!storedName().starts_with(kAnonymousMark) || tableIndex() < 0) return storedName();

    // Callers hold pointers into the text, so it is replaced only when it has changed.
    std::string numbered = storedName() + std::to_string(tableIndex());
    if (numbered != m_numberedName) m_numberedName = std::move(numbered);
    return m_numberedName;
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::setName(const char* name) {
    assertWriteEnabled();
    std::string newName = kxdbUpperCaseName(name);
    // An empty name is accepted only while the record has no name yet; a name once given can't be
    // blanked.
    if (newName.empty()) return storedName().empty() ? Ozra::eOk : Ozra::eInvalidInput;

    const int index = tableIndex();
    if (index == KxDb::kModelSpaceIndex || index == KxDb::kPaperSpaceIndex) {
        // The two spaces keep their names whatever name is set.
        return Ozra::eOk;
    } else {
        // checkStarName edits newName in place, so what is stored below is the name without its
        // number. Nothing is stored when a check fails.
        const auto status =
            newName.starts_with(kAnonymousMark) ? checkStarName(newName) : checkNewName(newName);
        if (status != Ozra::eOk) return status;
    }
    storeName(std::move(newName));
    return Ozra::eOk;
}

// Takes the number off an anonymous name that it accepts.
Ozra::ErrorStatus KxDbImpBlockTableRecord::checkStarName(std::string& name) {
    // Space names are handled before the numbered ones, since cutting them to two characters would
    // destroy them.
    if (hasStarLetter(name, kSpaceLetters)) {
        // A record outside a table that takes a space's name is to be one of the spaces.
        if (tableIndex() != KxDb::kUnknownTableIndex) return Ozra::eInvalidInput;
        if (name != KxDb::kPaperSpaceName) name = KxDb::kModelSpaceName;
        return Ozra::eOk;
    }

    const std::string prefix = anonymousPrefix(name);
    // A bare prefix passes. With a number, it has to be the one that name() would append: at index
    // 12 "*U12" is accepted and stored as "*U", while "*U13" is refused.
    if (name != prefix && !isNumber(name.c_str() + prefix.size(), tableIndex())) {
        return Ozra::eInvalidInput;
    }
    name = prefix;
    isAnonymous = 1;
    return Ozra::eOk;
}

// Runs once the fields are read. A marker counts as missing only if its id is null and it isn't
// awaited, so a DWG record with a null marker id fails here, while a DXF record still waiting for
// its markers passes.
Ozra::ErrorStatus KxDbImpBlockTableRecord::postRead() {
    assertWriteEnabled(false, false);
    // External references, overlays and dependent records may lack markers without failing the
    // read.
    const bool isOwnDefinition =
        !isFromExternalReference && !isFromOverlayReference && !isDependent();
    if (isOwnDefinition && (m_begin.isMissing() || m_end.isMissing())) {
        kxdbPrintf(kxdbString(KxDbTableMessage::kBlockWithoutMarkers), name().c_str());
        return Ozra::eInvalidBlockName;
    }

    // The file has no more markers to give: closing makes those that it left out.
    m_begin.isAwaited = m_end.isAwaited = false;
    // The DXF reader stores star names whole, and name() appends the index again. Left as "*U12",
    // a block at index 12 would read as "*U1212".
    if (hasStarLetter(storedName(), kNumberedLetters)) storeName(anonymousPrefix(storedName()));
    return Ozra::eOk;
}

// Entities --------------------------------------------------------------------------------------

void KxDbImpBlockTableRecord::noteAttributeDefinition(const KxDbEntity* entity) {
    assertWriteEnabled(false, false);
    // The flag is only raised here. Unlinking an attribute definition doesn't lower it, so it can
    // stay true for a block that has none left.
    if (KxDbAttributeDefinition::cast(entity)) change(hasAttributeDefinitions, true);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::appendEntity(KxDbObjectId& id, KxDbEntity* entity) {
    noteAttributeDefinition(entity);
    return m_entities.appendEntity(entity, id);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::linkEntity(KxDbEntity* entity) {
    noteAttributeDefinition(entity);
    return m_entities.addEntity(entity);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::unlinkEntity(KxDbObjectId id) {
    assertWriteEnabled(false, false);
    return m_entities.unlinkEntity(id);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::setEntityListState(const KxDbEntitySpace::State* state) {
    assertWriteEnabled();
    if (!state) {
        m_entities.clear();
        return Ozra::eOk;
    }
    m_entities.setState(*state);
    // The list came from another block, so its entities have to be told that this one owns them
    // now.
    return m_entities.setOwnerOfAll(objectId());
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::copyXrefFrom(const KxDbBlockTableRecord* other) {
    assertWriteEnabled();
    // openMarker holds this state while it opens or creates a marker, and the contents must not be
    // replaced in the middle of that.
    if (hasBlockState(kOpeningMarker)) return Ozra::eNotImplemented;

    pathName = other->imp()->pathName;
    origin = other->origin();
    m_entities.clear();
    return Ozra::eOk;
}

// Markers ---------------------------------------------------------------------------------------

void KxDbImpBlockTableRecord::awaitMarkers() {
    // Both ids become null and both markers awaited, which keeps postRead from reporting them and
    // subClose from making them. setMarker or postRead ends the wait.
    m_begin = m_end = {KxDbObjectId(), true};
    if (stub()) stub()->clear(KxDbStub::kFileState);
}

// A null id is allowed: it clears the marker and ends the wait, so the marker then counts as
// missing and the next closing after a write makes one.
Ozra::ErrorStatus KxDbImpBlockTableRecord::setMarker(Marker& marker, KxDbObjectId id) {
    if (id) {
        KxDbImpEntity* entity = kxdbPeekEntity(id);
        if (!entity) return Ozra::eNotAnEntity;
        // The owner is set before the marker is stored, so a refusal leaves the previous marker in
        // place.
        if (const auto status = entity->setOwnerId(objectId()); status != Ozra::eOk) return status;
    }
    marker = {id, false};
    if (stub()) stub()->clear(KxDbStub::kFileState);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::openMarker(KxDbEntity*& entity, Marker& marker,
                                                      const KxRxClass* markerClass,
                                                      KxDb::OpenMode mode) {
    entity = nullptr;
    // A marker that the file is still to supply must not be created here, or the block would get
    // one too early.
    if (marker.isAwaited) return Ozra::eNullObjectPointer;

    // Held just for the call below, and cleared whether or not it succeeds; copyXrefFrom refuses
    // to run meanwhile.
    setBlockState(kOpeningMarker);
    const auto status = kxdbOpenOrCreateOwnedObject(entity, marker.id, *this, markerClass, mode);
    setBlockState(kOpeningMarker, false);
    return status;
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::openBlockBegin(KxDbBlockBegin*& begin,
                                                          KxDb::OpenMode mode) {
    KxDbEntity* entity = nullptr;
    const auto status = openMarker(entity, m_begin, KxDbBlockBegin::desc(), mode);
    // The cast relies on the class passed to openMarker, which is the class opened or created.
    // When the marker is awaited, the entity is null and so is the result.
    begin = static_cast<KxDbBlockBegin*>(entity);
    return status;
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::openBlockEnd(KxDbBlockEnd*& end, KxDb::OpenMode mode) {
    KxDbEntity* entity = nullptr;
    const auto status = openMarker(entity, m_end, KxDbBlockEnd::desc(), mode);
    end = static_cast<KxDbBlockEnd*>(entity);
    return status;
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::makeMissingMarkers() {
    // The pairs hold references, so the new id is written into m_begin or m_end itself, not into a
    // copy.
    const std::pair<Marker&, const KxRxClass*> markers[] = {{m_begin, KxDbBlockBegin::desc()},
                                                            {m_end, KxDbBlockEnd::desc()}};
    for (const auto& [marker, markerClass] : markers) {
        // Markers that exist or are awaited are passed over. If the second creation fails, the
        // first marker stays, and a later closing tries only the other.
        if (!marker.isMissing()) continue;
        const auto status = kxdbCreateOwnedObject(marker.id, *this, markerClass);
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

// Life cycle ------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpBlockTableRecord::bindStub(KxDbStub* stub, bool relink) {
    // The base class goes first because objectId() and database() below depend on the stub being
    // bound.
    const auto status = KxDbImpSymbolTableRecord::bindStub(stub, relink);
    if (status != Ozra::eOk) return status;

    // A block that was taken out of its database comes back under another id.
    const bool returns = m_entities.ownerId() && m_entities.ownerId() != objectId() &&
                         m_entities.ownerDatabase() == database();
    // Entities that already belong to this database under the block's former id need a new owner
    // written into them. In other cases, such as a list with no owner yet, the list is attached to
    // the new id.
    return returns ? m_entities.setOwnerOfAll(objectId()) : m_entities.attachToOwner(objectId());
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::subClose() {
    // Markers are made only when a write session really ends. Opens for reading and for undo are
    // left out, so undoing a change doesn't add markers of its own.
    const bool endsWriting = isWriteEnabled() && !hasState(kOpenForUndo) && isReallyClosing();
    return endsWriting ? makeMissingMarkers() : Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                                         bool swapExtensionDictionary) {
    const auto* other = kxdbPeek<KxDbBlockTableRecord>(otherId);
    if (!other) return Ozra::eNotThatKindOfClass;

    auto status =
        KxDbImpSymbolTableRecord::subSwapIdWith(otherId, swapXData, swapExtensionDictionary);
    // Each block's contents are handed to the id that the other block holds at this point, so they
    // follow their block through the swap. The first failure stops the sequence.
    if (status == Ozra::eOk) status = handContentsTo(otherId);
    if (status == Ozra::eOk) status = other->imp()->handContentsTo(objectId());
    return status;
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::handContentsTo(KxDbObjectId ownerId) {
    for (const KxDbObjectId id : {m_begin.id, m_end.id}) {
        KxDbImpEntity* marker = kxdbPeekEntity(id);
        // A block may lack a marker, and the entities still have to change owner then.
        if (!marker) continue;
        marker->storeOwnerId(ownerId);
        id->markChanged();
    }
    return m_entities.setOwnerOfAll(ownerId);
}

void KxDbImpBlockTableRecord::recvPropagateModify(const KxDbObject* /*subObject*/) {
    assertNotifyEnabled();
    // A change to something the block contains counts as a change to the block only while the
    // block itself is open for writing.
    if (isWriteEnabled()) markModified();
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::translateIds(KxDbIdMapping& mapping, bool isPrimary,
                                                        bool translateXData,
                                                        bool isOwnerTranslated) {
    m_entities.restrictToMapping(mapping);
    return KxDbImpSymbolTableRecord::translateIds(mapping, isPrimary, translateXData,
                                                  isOwnerTranslated);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::applyPartialUndo(KxDbDwgFiler* filer,
                                                            KxRxClass* undoClass) {
    // The class is tested before anything is read, so the base class finds its undo data untouched
    // in the filer.
    if (undoClass != KxDbBlockTableRecord::desc()) {
        return KxDbImpSymbolTableRecord::applyPartialUndo(filer, undoClass);
    }

    const auto opcode = filer->next<int16_t>();
    switch (opcode) {
        case kUndoBeginMarker:
            return setBeginMarker(filer->next<KxDbSoftPointerId>());
        case kUndoEndMarker:
            return setEndMarker(filer->next<KxDbSoftPointerId>());
        case kUndoAllEntities:
            return m_entities.unlinkAll();
        default:
            // The other opcodes belong to the entity list. The opcode has been consumed already,
            // so it is passed along with the filer.
            return m_entities.applyUndo(opcode, filer);
    }
}

// Filing ----------------------------------------------------------------------------------------

bool KxDbImpBlockTableRecord::filesEntities(const KxDbDwgFiler* filer) const {
    return kxdbFilesMemoryState(filer) || (!isFromExternalReference && !isFromOverlayReference);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::dwgInFields(KxDbDwgFiler* filer) {
    if (const auto status = KxDbImpSymbolTableRecord::dwgInFields(filer); status != Ozra::eOk)
        return status;

    // DWG markers are never awaited: a null id read below means that the marker is missing.
    m_begin = m_end = {};
    bool anonymousBit = false;
    filer->read(anonymousBit, hasAttributeDefinitions, isFromExternalReference,
                isFromOverlayReference);
    // Only one bit is filed, so any nonzero value that was set comes back as 1.
    isAnonymous = anonymousBit;
    filer->readHardOwner(m_begin.id);
    // The answer depends on the reference flags, so they must have been read by now. Where no
    // entities were filed, the old list is emptied rather than kept.
    if (filesEntities(filer)) {
        m_entities.dwgInFields(filer);
    } else {
        m_entities.clear();
    }
    filer->readHardOwner(m_end.id);
    // The path is always set after a read, though it may be empty.
    filer->read(origin, pathName.emplace());
    if (kxdbFilesMemoryState(filer)) dwgInMemoryFields(filer);
    return filer->filerStatus();
}

void KxDbImpBlockTableRecord::dwgInMemoryFields(KxDbDwgFiler* filer) {
    filer->read(m_blockState);
    m_references.reset();
    // The loop also stops when the filer fails, so a bad count can't keep it running. A count of
    // zero leaves the block without a list.
    for (int left = filer->readCount<int32_t>(); left > 0 && filer->isOk(); --left) {
        addOwnReference(filer->next<KxDbSoftPointerId>());
    }
    if (filer->filerType() == KxDb::kFilerAddress) filer->read(m_auxiliaryText);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::dwgOutFields(KxDbDwgFiler* filer) const {
    if (const auto status = KxDbImpSymbolTableRecord::dwgOutFields(filer); status != Ozra::eOk)
        return status;

    // A purge filer gets only the list and the markers, in an order of its own that dwgInFields
    // doesn't read.
    if (filer->filerType() == KxDb::kFilerPurge) {
        m_entities.dwgOutFields(filer);
        filer->writeHardOwner(m_begin.id);
        filer->writeHardOwner(m_end.id);
        return filer->filerStatus();
    }

    const bool anonymousBit = isAnonymous != 0;
    filer->write(anonymousBit, hasAttributeDefinitions, isFromExternalReference,
                 isFromOverlayReference);
    filer->writeHardOwner(m_begin.id);
    if (filesEntities(filer)) m_entities.dwgOutFields(filer);
    filer->writeHardOwner(m_end.id);
    filer->write(origin, pathName.value_or(""));
    if (kxdbFilesMemoryState(filer)) dwgOutMemoryFields(filer);
    return filer->filerStatus();
}

void KxDbImpBlockTableRecord::dwgOutMemoryFields(KxDbDwgFiler* filer) const {
    // A block without a list and one with an empty list are filed alike, as a count of 0.
    const int32_t count = m_references ? m_references->ids.length() : 0;
    filer->write(m_blockState, count);
    for (int i = 0; i < count; ++i) filer->writeSoftPointer(m_references->ids[i]);
    if (filer->filerType() == KxDb::kFilerAddress) filer->write(m_auxiliaryText);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::dxfInFields(KxDbDxfFiler* filer) {
    // Only a file supplies the markers later; reading from another filer leaves the present ones
    // alone.
    if (filer->filerType() == KxDb::kFilerFile) awaitMarkers();

    return dxfInGroups(filer, kClassName, [&](const resbuf& group) {
        if (group.code != KxDb::kDxfName) return;
        // Star names bypass the checks of setName and keep their number until postRead takes it
        // off. Other names go through the usual checks for names read from DXF.
        if (group.text()[0] == kAnonymousMark) {
            storeName(kxdbUpperCaseName(group.text()));
        } else {
            dxfInName(filer, group.text(), false, KxDbTableMessage::kBadRecordName);
        }
    });
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::dxfOutFields(KxDbDxfFiler* filer) const {
    if (isDependent()) return Ozra::eXRefDependent;
    if (const auto status = dxfOutHead(filer, kClassName); status != Ozra::eOk) return status;

    // The begin marker's id goes only to a result buffer list, not to a DXF file.
    if (filer->filerType() == KxDb::kFilerResBuf) filer->write(KxDb::kDxfHardOwner, m_begin.id);
    return filer->filerStatus();
}
