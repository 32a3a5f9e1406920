/*
 * Fills the result drawing of a comparison. The tables of both sources are merged first, because
 * an entity refers to its styles, linetypes and block by index, and those indexes are translated
 * into the result's while it is copied. A top-level entity goes on the layer it is given, with
 * colour by layer, so the layer decides its colour. An INSERT or DIMENSION has its block copied
 * before it is added, and the block copy calls itself for references nested in the block. The
 * CompareSession is shared along that recursion; it answers the index translations, the lookup of
 * blocks already made and the cancel state.
 */
#include "viewer/markup/compare/compare_result.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/bytes.h"

#include "viewer/markup/compare/compare_session.h"

namespace {

constexpr char kActiveViewport[] = "*ACTIVE";
constexpr char kDimensionBlockPrefix[] = "*D";
/// Added to the result's block count in the names of new dimension blocks.
constexpr int kDimensionBlockNumberBase = 8888;
// Covers the '*' and the letter after it: "*U12" is reduced to "*U" before a new number is
// appended.
constexpr int kAnonymousPrefixLength = 2;
/// Stands for the '*' of an anonymous block's name in a result with a database.
constexpr char kRenamedAnonymousPrefix[] = "CMP$";
// Variable numbers looked for in the extended data of kOwnApplication; QvCompareResetDimColors
// sets the value that follows one of them to by layer.
constexpr int kDimensionColourOverrides[] = {176, 177, 178};
constexpr char kOwnApplication[] = "OZRA";

// Goes by the version, and decides whether the dwg13 calls are used on a drawing. isBridgeType
// goes by the type instead, and settles the order in which the tables are copied.
bool isBridge(const DwgRecord* drawing) {
    return dwgGetVersion(drawing) >= DWG_VERSION_13;
}

bool isBridgeType(const DwgRecord* drawing) {
    return dwgGetType(drawing) == DWG_TYPE_BRIDGE;
}

template <std::size_t size>
void setText(char (&field)[size], const std::string& text) {
    // One byte is kept for the closing zero: 40 characters written to a field of 34 leave the
    // first 33. The size comes from the array type, so a plain pointer does not compile here.
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// The tables.

void copyTextStyles(DwgRecord* source, DwgRecord* result) {
    const int count = dwgTstyleCount(source);
    for (int index = 0; index < count; ++index) {
        DwgTstyle style{};
        int found = -1;
        if (dwgTstyleGet(source, index, &style) != DWG_OK) continue;
        // The first definition of a name stays, whatever the table's add would do.
        if (dwgTstyleFind(result, style.name, &found) != 1) dwgTstyleAdd(result, &style, nullptr);
    }
}

bool hasLinetype(DwgRecord* result, Ltype13*& linetype) {
    char name[DWG13_TEXT_SIZE] = {};
    dwg13LtypeGetName(result, &linetype, name);
    // The lookup reports through this index, so it starts at -1: a name for which nothing is set
    // counts as absent.
    int index = -1;
    dwg13LtypeFind(result, name, &index);
    return index >= 0;
}

// Two record forms meet here. A source with a database hands out an Ltype13; an older one hands
// out a DwgLtype, which is converted when the result has a database and added as it stands when
// the result has none.
void copyLinetypes(DwgRecord* source, DwgRecord* result) {
    const bool fromBridge = isBridge(source);
    const int count = fromBridge ? dwg13LtypeCount(source) : dwgLtypeCount(source);
    for (int index = 0; index < count; ++index) {
        Ltype13* linetype = nullptr;
        DwgLtype record{};
        if (fromBridge) {
            dwg13LtypeGet(source, index, &linetype);
        } else if (dwgLtypeGet(source, index, &record) != DWG_OK) {
            continue;
        } else if (isBridge(result)) {
            Ltype12ToLtype13(&record, &linetype);
        }
        if (linetype && isBridge(result)) {
            // The database's add takes a name twice: the first definition of a name stays.
            if (!hasLinetype(result, linetype)) {
                DwgEntId id = 0;
                dwg13Ltype13Add(result, &linetype, &id);
            }
        } else if (!fromBridge) {
            dwgLtypeAdd(result, &record, nullptr);
        }
        // Reached after an add as well as after a skipped one: the fetched or converted linetype
        // is still released by this loop. The early continue above comes before a linetype has
        // been obtained.
        dwg13LtypeDelete(&linetype);
    }
}

void copyDimensionStyles(DwgRecord* source, DwgRecord* result) {
    const int count = dwgDimstyleCount(source);
    for (int index = 0; index < count; ++index) {
        DwgDimstyle style{};
        if (dwgDimstyleGet(source, index, &style) != DWG_OK) continue;
        // A fixed colour in the style would show through on dimensions whose own colour is by
        // layer, and hide the colour of their category. The change is made on the local record, so
        // the source drawing keeps its colours.
        style.dimclrd = DWG_COLOUR_BYLAYER;
        style.dimclre = DWG_COLOUR_BYLAYER;
        style.dimclrt = DWG_COLOUR_BYLAYER;
        int found = -1;
        if (dwgDimstyleFind(result, style.name, &found) != DWG_OK) {
            dwgDimstyleAdd(result, &style, nullptr);
        }
    }
}

void copyMlineStyles(DwgRecord* source, DwgRecord* result) {
    // Multiline styles are read and added through dwg13 calls on both drawings, so both must have
    // a database; otherwise the table is passed over.
    if (!isBridge(source) || !isBridge(result)) return;
    const int count = dwg13MlineStyleCount(source);
    for (int index = 0; index < count; ++index) {
        MlineStyle* style = nullptr;
        if (dwg13MlineStyleGet(source, index, &style) == DWG_OK && style) {
            dwg13MlineStyleSetProps(&style, DWG_COLOUR_BYLAYER, DWG_KEEP);
            int found = -1;
            dwg13MlineStyleFind(result, style->name, &found);
            int added = -1;
            if (found < 0) dwg13MlineStyleAdd(result, &style, &added);
        }
        // Runs on each turn, whether the style was added, was already in the result or could not
        // be read, so a fetched style does not outlive its turn.
        dwg13MlineStyleDelete(&style);
    }
}

void copyApplications(DwgRecord* source, DwgRecord* result) {
    // Goes by name alone: an application that both drawings register enters the result from the
    // drawing copied first.
    const int count = dwgAppidCount(source);
    for (int index = 0; index < count; ++index) {
        DwgAppid application{};
        int found = -1;
        if (dwgAppidGet(source, index, &application) == DWG_OK &&
            dwgAppidFind(result, application.name, &found) != DWG_OK) {
            dwgAppidAdd(result, &application, nullptr);
        }
    }
}

void copyTablesOf(DwgRecord* source, DwgRecord* result) {
    copyTextStyles(source, result);
    copyLinetypes(source, result);
    copyDimensionStyles(source, result);
    copyMlineStyles(source, result);
    copyApplications(source, result);
}

// Widens the first box, in place, to hold the second, axis by axis. With (0,0,0) to (10,5,0) and
// (-2,1,0) to (8,9,0) the first becomes (-2,0,0) to (10,9,0).
void unite(Vec3& minimum, Vec3& maximum, const Vec3& otherMinimum, const Vec3& otherMaximum) {
    minimum = {std::min(minimum.x, otherMinimum.x), std::min(minimum.y, otherMinimum.y),
               std::min(minimum.z, otherMinimum.z)};
    maximum = {std::max(maximum.x, otherMaximum.x), std::max(maximum.y, otherMaximum.y),
               std::max(maximum.z, otherMaximum.z)};
}

void uniteExtents(const QvCompareJob& job, int space) {
    Vec3 minimum{};
    Vec3 maximum{};
    Vec3 otherMinimum{};
    Vec3 otherMaximum{};
    dwgGetExtents(job.drawingA, space, &minimum, &maximum);
    dwgGetExtents(job.drawingB, space, &otherMinimum, &otherMaximum);
    unite(minimum, maximum, otherMinimum, otherMaximum);
    dwgSetExtents(job.result, space, &minimum, &maximum);
}

// The entities.

/// The session of the comparison into `result`, or one of the caller's own.
class SessionFor {
public:
    // The functions that take a result drawing open their session through this class, so they work
    // both inside a running comparison and on their own. A running session is joined only when it
    // belongs to the same result, since block and style indexes of another drawing would be
    // meaningless here.
    explicit SessionFor(DwgRecord* result) {
        CompareSession* running = CompareSession::current();
        if (running && running->result() == result) {
            m_session = running;
        } else {
            m_session = &m_own.emplace(result);
        }
    }

    CompareSession& operator*() const { return *m_session; }
    CompareSession* operator->() const { return m_session; }

private:
    CompareSession* m_session = nullptr;
    // Filled only when no running session fits. m_session then points into it, so a copy of this
    // object would point into the original.
    std::optional<CompareSession> m_own;
};

bool isByBlockLinetype(int linetype) {
    return linetype == DWG_LTYPE_BYBLOCK || linetype == DWG_LTYPE_BYBLOCK_OLD;
}

/// Any linetype but by-block names its linetype in the result; by-layer that of its layer.
void translateLinetype(CompareSession& session, DwgRecord* source, DwgEntHeader& header) {
    if (isByBlockLinetype(header.linetype)) return;
    // By-layer is resolved through the source layer, because the entity is about to move to a
    // category layer whose linetype is unrelated. This needs header.layer to be still the source's
    // index.
    const int sourceIndex = header.linetype == DWG_LTYPE_BYLAYER
                                ? CompareSession::layerLinetype(source, header.layer)
                                : header.linetype;
    const int found = session.linetype(source, sourceIndex);
    if (found >= 0) {
        header.linetype = static_cast<std::uint16_t>(found);
    } else if (header.linetype == DWG_LTYPE_BYLAYER) {
        header.linetype = static_cast<std::uint16_t>(sourceIndex);
    }
}

// The types listed here must match the cases of QvCompareMapTextStyle: a type missing from either
// place keeps the source's style index. hasDimensionStyle and QvCompareMapDimStyle depend on each
// other in the same way.
bool hasTextStyle(int type) {
    return type == DWG_ENT_TEXT || type == DWG_ENT_MTEXT || type == DWG_ENT_ATTDEF ||
           type == DWG_ENT_ATTRIB || type == DWG_ENT_SHAPE;
}

bool hasDimensionStyle(int type) {
    return type == DWG_ENT_DIMENSION || type == DWG_ENT_LEADER || type == DWG_ENT_TOLERANCE;
}

/// Text, dimension and multiline styles by name.
void translateStyles(DwgRecord* source, DwgRecord* result, DwgEntRecord& record) {
    const int type = record.header.type;
    if (hasTextStyle(type)) QvCompareMapTextStyle(source, result, record);
    if (type == DWG_ENT_MLINE) QvCompareMapMlineStyle(source, result, record);
    if (hasDimensionStyle(type)) {
        QvCompareMapDimStyle(source, result, record);
        QvCompareResetDimColors(source, record);
    }
}

void readInto(DwgRecord* drawing, DwgEntId id, DwgEntRecord& record) {
    // The old contents must be freed before the record is overwritten, or the memory they own is
    // lost. Failure, or an id of 0, is reported through the type DWG_ENT_NONE, which the caller
    // has to test.
    dwgEntFree(&record);
    record = DwgEntRecord{};
    if (id == 0 || dwgEntGet(drawing, id, &record) != DWG_OK) record.header.type = DWG_ENT_NONE;
}

/// A VIEWPORT keeps no frozen layers, and its extended data is made anew from its fields.
void prepareViewport(DwgEntRecord& record) {
    DwgViewport& viewport = record.viewport;
    if (viewport.frozenLayerCount == 0 && !viewport.frozenLayers) return;
    globalMemFree(viewport.frozenLayers);
    viewport.frozenLayers = nullptr;
    viewport.frozenLayerCount = 0;
    // The first call, without a buffer, asks for the size and the second fills the buffer. The
    // frozen list is cleared before both, so that the new data is made from a record without it.
    // The old data is released only after the second call, which still receives the whole record.
    const int size = dwgVPort2EED(&record, nullptr);
    if (size <= 0) return;
    auto* data = static_cast<std::uint8_t*>(globalMemAlloc(static_cast<std::size_t>(size)));
    if (!data) return;
    dwgVPort2EED(&record, data);
    globalMemFree(record.header.eed);
    record.header.eed = data;
    record.header.eedSize = static_cast<std::uint16_t>(size);
}

/// Puts an entity of a copied block on layer 0, by block.
void makeBlockMember(DwgEntHeader& header) {
    // By-block members take their colour from the reference, which copyOne puts on a category
    // layer with colour by layer. One copied block can therefore serve references of several
    // categories, and a nested INSERT, itself by block, passes the colour on.
    header.layer = 0;
    header.colour = DWG_COLOUR_BYBLOCK;
    header.linetype = DWG_LTYPE_BYBLOCK;
    std::memset(header.handle, 0, sizeof header.handle);
}

/// Copies the entities that follow a source block's BLOCK entity, at which the walk stands,
/// into a block of the result.
int copyBlockMembers(CompareSession& session, DwgRecord* source, DwgRecord* result, int block) {
    // The walk must stand on the BLOCK entity, so that the first step gives the first member. One
    // buffer serves all members, and its record is changed freely because it is a copy of the
    // source's entity.
    EntityBuffer member;
    while (!session.isCancelled()) {
        const DwgEntId id = dwgEntNext(source);
        if (id == 0) return -1;
        if (!member.read(source, id)) return -1;
        DwgEntRecord& record = member.record;
        makeBlockMember(record.header);
        const int type = record.header.type;
        bool isCopyable = true;
        // A nested reference whose block cannot be copied is left out, and the rest of the block
        // goes on. A failed read or a failed add, in contrast, ends the whole block with -1.
        if (type == DWG_ENT_INSERT) isCopyable = QvCompareCopyBlock(source, result, record) >= 0;
        if (type == DWG_ENT_DIMENSION) {
            isCopyable = QvCompareCopyDimBlock(source, result, record, 0) >= 0;
        }
        translateStyles(source, result, record);
        if (isCopyable && dwgEntAdd(result, block, &record) == 0) return -1;
        // Tested after the add, so the ENDBLK itself is copied and closes the new block. Running
        // out of entities before an ENDBLK is a failure.
        if (type == DWG_ENT_ENDBLK) return 0;
    }
    return 0;
}

/// The name that a copy of a source block takes in the result, by the rules of the engine's own
/// drawings.
std::string copiedBlockName(DwgRecord* result, DwgEntRecord& blockEntity, bool isDimension,
                            int newDimensionBlock) {
    // In a result with 40 blocks, a new dimension block becomes "*D8928" (40 + 8888), and an
    // INSERT's "*U12" becomes "*U40". A named block keeps its name, and so does a dimension block
    // when no new one is asked for; such names can then be found again in the result.
    DwgBlockBegin& begin = blockEntity.block;
    if (isDimension && newDimensionBlock) {
        return kDimensionBlockPrefix +
               std::to_string(dwgBlockCount(result) + kDimensionBlockNumberBase);
    }
    if (isDimension || begin.name[0] != '*') return begin.name;
    begin.storedName[0] = '\0';
    return std::string(begin.name,
                       std::min<std::size_t>(std::strlen(begin.name), kAnonymousPrefixLength)) +
           std::to_string(dwgBlockCount(result));
}

/// A drawing database numbers its anonymous blocks itself and takes no name of ours for them, so
/// in a result that has one the copies of anonymous blocks become named blocks of their own.
std::string resultBlockName(DwgRecord* result, DwgEntRecord& blockEntity, std::string name) {
    // Continuing that example, "*U40" becomes "CMP$U40". The anonymous flag is cleared together
    // with the star, so that flag and name agree.
    if (!isBridge(result) || name.empty() || name[0] != '*') return name;
    blockEntity.block.flags &= ~DWG_BLOCK_ANONYMOUS;
    blockEntity.block.storedName[0] = '\0';
    return kRenamedAnonymousPrefix + name.substr(1);
}

/// Reads a source block's BLOCK entity, and leaves the walk on it.
bool readBlockEntity(DwgRecord* source, int sourceBlock, EntityBuffer& blockEntity) {
    // A reference with a negative block index ends here, and its INSERT or DIMENSION is then not
    // copied. An entity of another type at the start of the block also counts as failure.
    if (sourceBlock < 0) return false;
    const DwgEntId id = dwgEntFirst(source, sourceBlock);
    return blockEntity.read(source, id) && blockEntity.type() == DWG_ENT_BLOCK;
}

/// Makes a block of the result from the source block whose BLOCK entity was read.
int createBlock(CompareSession& session, DwgRecord* source, DwgRecord* result, DwgEntRecord& record,
                bool resolvesXref) {
    record.block.flags &= ~DWG_BLOCK_XREF_LOADED;
    makeBlockMember(record.header);
    // The path has to be settled before dwgBlockCreate, which receives the record with it.
    // Dimension blocks skip this step.
    if (resolvesXref && (record.block.flags & DWG_BLOCK_XREF)) {
        QvCompareResolveXrefPath(source, record);
    }
    const int created = dwgBlockCreate(result, &record);
    if (created < 0) return -1;
    session.noteBlock(record.block.name, created);
    // Continues the walk that readBlockEntity left on the BLOCK entity, so a step that moves the
    // source's walk must not be put between the two.
    return copyBlockMembers(session, source, result, created) == 0 ? created : -1;
}

/// The block copy of INSERT and DIMENSION alike. A block that holds itself is copied once: the
/// reference inside it to the block being copied cannot be copied.
int copyBlock(DwgRecord* source, DwgRecord* result, int sourceBlock, bool isDimension,
              int newDimensionBlock) {
    SessionFor session(result);
    // Reading the block moves the source's walk, while an outer copyBlockMembers or
    // QvCompareCopyEntity may be halfway through its own walk over the same drawing. The guard
    // must be made before the first read.
    const SavedWalk walk(source);
    EntityBuffer blockEntity;
    if (!readBlockEntity(source, sourceBlock, blockEntity)) return -1;
    DwgEntRecord& record = blockEntity.record;
    const std::string name = resultBlockName(
        result, record, copiedBlockName(result, record, isDimension, newDimensionBlock));
    setText(record.block.name, name);
    // The two versions of a changed dimension can name the same block with different contents. A
    // nonzero newDimensionBlock skips the lookup, so that a block of its own is made for the
    // dimension.
    const bool reuses = !(isDimension && newDimensionBlock);
    const int found = reuses ? session->findBlock(name.c_str()) : -1;
    if (found >= 0) return found;
    if (!session->enterBlock(source, sourceBlock)) return -1;
    const int created = createBlock(*session, source, result, record, !isDimension);
    // Must follow on success and failure alike: a block still entered would be refused by
    // enterBlock at its next copy.
    session->leaveBlock(source, sourceBlock);
    return created;
}

void copyOne(CompareSession& session, DwgRecord* source, DwgRecord* result, int layer,
             DwgEntRecord& record, int newDimensionBlock, bool& isCopyable) {
    DwgEntHeader& header = record.header;
    // Must come before the layer is replaced, since a by-layer linetype is looked up through the
    // source layer.
    translateLinetype(session, source, header);
    header.layer = static_cast<std::uint16_t>(layer);
    header.colour = DWG_COLOUR_BYLAYER;
    // Entities are paired by equal handles, so both versions of a changed entity carry the same
    // one. It is cleared because both go into one drawing.
    std::memset(header.handle, 0, sizeof header.handle);
    if (header.type == DWG_ENT_INSERT) {
        isCopyable = QvCompareCopyBlock(source, result, record) >= 0;
    }
    if (header.type == DWG_ENT_DIMENSION) {
        isCopyable = QvCompareCopyDimBlock(source, result, record, newDimensionBlock) >= 0;
    }
    translateStyles(source, result, record);
}

}  // namespace

void QvSetCategoryName(QvCompareCategory& category, const char* name) {
    // The name must not be null, as a std::string is built from it. An empty name is valid, and
    // QvCompareAddLayers then makes no layer for the category.
    setText(category.name, std::string(name).substr(0, kCategoryNameLength));
}

int QvCompareCopyTables(QvCompareJob& job) {
    DwgRecord* first = job.drawingA;
    DwgRecord* second = job.drawingB;
    // Where a table keeps the first definition of a name, the order decides which drawing wins.
    // That is A, except when A is of the bridge type and B is not: then B's tables go first and
    // B's definitions stay.
    if (isBridgeType(job.drawingA) && !isBridgeType(job.drawingB)) std::swap(first, second);
    copyTablesOf(first, job.result);
    copyTablesOf(second, job.result);
    // The header does not follow the swap above: A's is taken whenever A has one to give, and B's
    // only otherwise.
    if (isBridge(job.drawingA)) {
        dwg13SetHeaderFrom(job.drawingA, job.result);
    } else if (isBridge(job.drawingB)) {
        dwg13SetHeaderFrom(job.drawingB, job.result);
    }
    return 0;
}

int QvCompareSetExtents(QvCompareJob& job) {
    uniteExtents(job, DWG_MODEL_SPACE);
    DwgVPort viewport{};
    dwgVPortReset(&viewport);
    // The result opens with the default model space view of A. The reset comes first, as it would
    // undo the view and the name.
    dwgGetDefaultView(job.drawingA, DWG_MODEL_SPACE, &viewport.view);
    setText(viewport.name, kActiveViewport);
    dwgVPortAdd(job.result, &viewport, nullptr);
    if (dwgAnyPaperSpace(job.drawingA)) uniteExtents(job, DWG_PAPER_SPACE);
    // Takes over the extents already set in the result, so it has to stay behind both calls of
    // uniteExtents.
    if (isBridge(job.result)) dwg13SetKxDbExtentsFromTarvos(job.result);
    return 0;
}

int QvCompareAddLayers(QvCompareJob& job) {
    // All categories are switched off first, so a layer index from an earlier use of the job does
    // not survive for a category whose name is now empty.
    for (QvCompareCategory& category : job.categories) category.layer = -1;
    for (QvCompareCategory& category : job.categories) {
        if (category.name[0] == '\0') continue;
        DwgLayer layer{};
        dwgLayerReset(&layer);
        dwgLayerSetup(&layer, category.name, category.colour, DWG_KEEP, DWG_KEEP);
        // Stays at -1 if the add sets no index, and the category then counts as off.
        int index = -1;
        dwgLayerAdd(job.result, &layer, &index);
        category.layer = index;
    }
    return 0;
}

// The caller passes the main entity already read into the record, with the source's indexes still
// in it. For a complex entity the record is reused for the sub-entities, so on return it holds the
// last one read, not the main entity.
int QvCompareCopyEntity(DwgRecord* source, DwgRecord* result, int layer, DwgEntId id,
                        DwgEntRecord& record, int newDimensionBlock) {
    SessionFor session(result);
    const bool isComplex = QvIsComplexEntity(record);
    // Puts the walk on the main entity, so that dwgEntNext gives its first sub-entity. Whether the
    // entity is complex is settled before the loop, because the record is overwritten there.
    if (isComplex) dwgEntGoto(source, DWG_ENTITY_SECTION, id);
    if (record.header.type == DWG_ENT_VIEWPORT) prepareViewport(record);
    while (true) {
        bool isCopyable = true;
        copyOne(*session, source, result, layer, record, newDimensionBlock, isCopyable);
        if (!isCopyable) return -1;
        if (dwgEntAdd(result, DWG_ENTITY_SECTION, &record) == 0) return -1;
        // The mark belongs to the source drawing, and is cleared after the POLYLINE was added and
        // before the walk goes on to its vertices.
        if (isBridge(source) && record.header.type == DWG_ENT_POLYLINE &&
            dwg13GetInSequence(source) == DWG13_SEQUENCE_MESH) {
            dwg13SetInSequence(source, DWG13_SEQUENCE_NONE);
        }
        // Tested after the add, so the SEQEND is copied too: a POLYLINE with three vertices makes
        // five adds. A cancel takes effect between two entities, after the current one is in the
        // result.
        if (!isComplex || record.header.type == DWG_ENT_SEQEND || session->isCancelled()) break;
        const DwgEntId next = dwgEntNext(source);
        if (next == 0) break;
        readInto(source, next, record);
        if (record.header.type == DWG_ENT_NONE) break;
    }
    return 0;
}

int QvCompareCopyBlock(DwgRecord* source, DwgRecord* result, DwgEntRecord& insert) {
    const int block = copyBlock(source, result, insert.insert.block, false, 0);
    // From here on the field holds an index of the result, so a second call on the same record
    // would take it for a block of the source. On failure the source's index stays, and the record
    // must not be added.
    if (block >= 0) insert.insert.block = block;
    return block;
}

int QvCompareCopyDimBlock(DwgRecord* source, DwgRecord* result, DwgEntRecord& dimension,
                          int newDimensionBlock) {
    const int block = copyBlock(source, result, dimension.dimension.block, true, newDimensionBlock);
    if (block >= 0) dimension.dimension.block = block;
    return block;
}

void QvCompareResolveXrefPath(DwgRecord* source, DwgEntRecord& block) {
    const int count = dwgXrefCount(source);
    for (int index = 0; index < count; ++index) {
        char stored[DWG_MAX_PATH] = {};
        if (dwgXrefGetAll(source, index, stored, nullptr, nullptr, nullptr, nullptr) < 0) {
            continue;
        }
        // Paths are matched without regard to case, and the first match ends the search. If the
        // lookup of that reference gives no path, the block keeps the one it has.
        if (strcasecmp(stored, block.block.xrefPath) != 0) continue;
        char found[DWG_MAX_PATH] = {};
        if (dwgXrefGet(source, index, found, nullptr, nullptr) >= 0 && found[0] != '\0') {
            setText(block.block.xrefPath, found);
        }
        return;
    }
}

void QvCompareMapTextStyle(DwgRecord* source, DwgRecord* result, DwgEntRecord& record) {
    SessionFor session(result);
    std::uint16_t* style = nullptr;
    // Only the field that this type uses is picked. Attributes and their definitions keep their
    // text in a nested value, so their style lies one level deeper. The index is replaced in
    // place, so each record may be mapped only once.
    switch (record.header.type) {
        case DWG_ENT_TEXT:
            style = &record.text.style;
            break;
        case DWG_ENT_ATTDEF:
        case DWG_ENT_ATTRIB:
            style = &record.attribute.value.style;
            break;
        case DWG_ENT_MTEXT:
            style = &record.mtext.style;
            break;
        case DWG_ENT_SHAPE:
            style = &record.shape.style;
            break;
        default:
            return;
    }
    *style = static_cast<std::uint16_t>(session->textStyle(source, *style));
}

void QvCompareMapDimStyle(DwgRecord* source, DwgRecord* result, DwgEntRecord& record) {
    SessionFor session(result);
    std::uint16_t* style = nullptr;
    switch (record.header.type) {
        case DWG_ENT_DIMENSION:
            style = &record.dimension.style;
            break;
        case DWG_ENT_LEADER:
            style = &record.leader.style;
            break;
        case DWG_ENT_TOLERANCE:
            style = &record.tolerance.style;
            break;
        default:
            return;
    }
    *style = static_cast<std::uint16_t>(session->dimStyle(source, *style));
}

void QvCompareMapMlineStyle(DwgRecord* source, DwgRecord* result, DwgEntRecord& record) {
    if (record.header.type != DWG_ENT_MLINE) return;
    // The index is replaced in place here as well, so this too may run only once on a record.
    SessionFor session(result);
    record.mline.style =
        static_cast<std::uint16_t>(session->mlineStyle(source, record.mline.style));
}

void QvCompareResetDimColors(DwgRecord* source, DwgEntRecord& record) {
    DwgEntHeader& header = record.header;
    std::uint8_t* start = dwgEEDIndex(source, &record, kOwnApplication);
    if (!start || !header.eed) return;
    // The position is kept as an offset because the scan runs on a copy of the data, where the
    // pointer into header.eed is of no use.
    const std::size_t offset = static_cast<std::size_t>(start - header.eed);
    if (offset >= header.eedSize) return;
    // The scan reads whole items; a copy with room to spare keeps a cut item inside.
    std::vector<std::uint8_t> data(header.eed, header.eed + header.eedSize);
    data.resize(data.size() + 2 * DWG_EED_VALUE_SIZE);
    // Taken after the resize, which may move the buffer. It marks the end of the real data, not of
    // the spare room, so an item that reaches into the spare bytes is refused.
    const std::uint8_t* end = data.data() + header.eedSize;
    std::uint8_t* item = data.data() + offset;
    std::uint8_t value[DWG_EED_VALUE_SIZE] = {};
    int code = 0;
    while (item < end) {
        std::uint8_t* next = dwgEEDScan(item, &code, value);
        if (!next || next > end) break;
        item = next;
        if (code != DWG_EED_INT16) continue;
        // An override is a pair of a variable's number and its value: the value is never taken
        // for a number, also when the variable is not a colour.
        const auto number = platform::loadLittle<std::int16_t>(value);
        const bool isColour = std::ranges::find(kDimensionColourOverrides, number) !=
                              std::end(kDimensionColourOverrides);
        if (item >= end) break;
        // The value is scanned whatever its type, so that the walk steps over the complete pair.
        // For the items 176, 1 the 1 is replaced; for 40, 176 the pair is skipped and the 176 is
        // left alone.
        next = dwgEEDScan(item, &code, value);
        if (!next || next > end) break;
        if (isColour && code == DWG_EED_INT16) {
            // The item's first byte is its code, so the number starts one byte in. It is
            // overwritten at the same width, and the size of the data does not change.
            platform::storeLittle<std::int16_t>(item + 1, DWG_COLOUR_BYLAYER);
        }
        item = next;
    }
    // Also reached when the scan stopped early: the overrides changed up to that point are kept.
    // Only the original size is written back, without the spare room.
    std::memcpy(header.eed, data.data(), header.eedSize);
}
