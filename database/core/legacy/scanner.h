#pragma once

// The legacy engine works on one entity of the current drawing at a time. The scanner takes it from
// each to the next, and makes new entities from its record.

#include <array>
#include <memory>

#include "database/core/stub.h"
#include "database/tables/entity_space_iterator.h"

/// Where new entities go.
struct KxDbEntityMaker {
    KxDbObjectId owner;
    /// The polyline or insert that is taking its vertices or attributes, or null.
    KxDbObjectId complexEntity;
};

/// The entities that were last appended to model and paper space.
struct KxDbLastEntities {
    static constexpr int kDepth = 5;
    using Earlier = std::array<KxDbObjectId, kDepth>;

    void note(KxDbObjectId appended, bool toPaperSpace);

    KxDbObjectId id;
    bool isInPaperSpace = false;
    /// For each space, the last ones before the other space was appended to; the oldest first.
    Earlier earlierInModelSpace;
    Earlier earlierInPaperSpace;
};

struct KxDbScanner {
    /// Stands on the entity that is read next.
    KxDbEntitySpaceIterator walk;
    /// Stands on the owner while the walk is among its vertices or attributes.
    KxDbEntitySpaceIterator outerWalk;
    /// The entity behind the legacy entity record, or null. It is open for read unless it is
    /// temporary.
    KxDbEntity* openEntity = nullptr;
    KxDbObjectId currentId;
    /// Read it through scandrScanRecord.
    KxDbLegacyScanRecord scanRecord;
    /// A new entity whose scan record is filled only when it is asked for, or null.
    KxDbObjectId scanRecordDue;
    /// The open entity was loaded as it is, and is not closed; one that is owned is deleted.
    bool isTemporary = false;
    bool ownsTemporary = false;
    /// The open entity is a caller's, who closes it if he sets another.
    bool isSetByCaller = false;
    /// The open entity was made current by a run of a class without open or close hooks of its
    /// own, so that its read ends in place where it is open for read alone.
    bool isOpenEntityReadInPlace = false;
    /// Whether the walk keeps its filter state while it is among vertices or attributes.
    bool keepsFilterState = true;
    /// The filter state of the walk outside the vertices or attributes that it is among.
    KxDbScanStack scanStack;

    KxDbEntityMaker spaceMaker;
    KxDbEntityMaker blockMaker;
    KxDbLastEntities lastEntities;
    /// Whether a broken sequence is damage that stops the maker, or is only printed.
    bool stopsOnMessage = false;
    /// Why the last entity could not be read, made or added.
    Ozra::ErrorStatus failure = Ozra::eOk;
};

class KxDbLegacyContext;

/// The scanner of a context of the engine, in use or not.
KxDbScanner& kxdbScannerOf(KxDbLegacyContext& context);

// Each of these works on the scanner, the entity record and the drawing of the context that it is
// given. The forms without one work on the context in use, for callers that have none at hand.

/// Lets go of everything that the scanner knows of a drawing.
void scandrReset(KxDbLegacyContext& context);
/// The same for a database that is about to be deleted, whether or not it is current.
void scandrForgetDatabase(KxDbLegacyContext& context, const KxDbDatabase* database);
void scandrForgetDatabase(const KxDbDatabase* database);

// Walking: model space and then paper space, or else one block up to its end. A polyline or an
// insert is followed by its vertices or attributes, and then by its sequence end.

/// Goes to the first entity of model space, or else of paper space. False when there is none.
bool scandrStart(KxDbLegacyContext& context);
/// Reads the next entity that is not erased into the record. Answers 0, or 1 at the end.
/// The control points of a splined polyline are read only with SPLFRAME on, or when asked for.
int scandrReadNext(KxDbLegacyContext& context, bool withSplineFrames = false);
/// Reads that entity, erased or not; the walk goes on after it.
Ozra::ErrorStatus scandrReadEntityById(KxDbLegacyContext& context, KxDbObjectId id);

void kxdbSetScanFilterStack(KxDbScanner& scanner, const KxDbFilterStack* stack);
void kxdbSetScanIteratorFlag(KxDbScanner& scanner, bool keepsFilterState);

struct KxDbScanPosition {
    enum Tag { kAtEntity, kAfterEntity, kAtStartOfOwner };

    KxDbObjectId id;  ///< null for the start of the drawing
    Tag tag = kAtEntity;
};

KxDbScanPosition scandrSavePosition(const KxDbScanner& scanner);
void scandrRestorePosition(KxDbLegacyContext& context, const KxDbScanPosition& position);

/// The record, the walk and the current entity, for a caller who interrupts another's work.
struct KxDbScanState;
struct KxDbScanStateDeleter {
    void operator()(KxDbScanState* state) const;
};
using KxDbScanStatePtr = std::unique_ptr<KxDbScanState, KxDbScanStateDeleter>;

/// Leaves the scanner without a current entity.
KxDbScanStatePtr scandrSaveState(KxDbLegacyContext& context);
KxDbScanStatePtr scandrSaveState();
void scandrRestoreState(KxDbLegacyContext& context, KxDbScanStatePtr state);
void scandrRestoreState(KxDbScanStatePtr state);

// The current entity.

KxDbObjectId scandrCurrentId(const KxDbScanner& scanner);
/// Of the current entity, or of the one that was current last.
const KxDbLegacyScanRecord& scandrScanRecord(KxDbScanner& scanner);
/// Closes the entity behind the legacy entity record.
void scandrCloseEntity(KxDbScanner& scanner);
/// Closes the entity that the scanner holds open in the context that the drawing is current in,
/// so that an object of the drawing can be opened again; for a drawing current nowhere, or none,
/// the scanner of the context in use.
void scandrCloseEntityOf(const KxDbDatabase* drawing);
/// Makes an entity that the caller has open the current one, without reading it into the record.
void scandrSetCurrentEntity(KxDbLegacyContext& context, KxDbEntity* entity,
                            const KxDbLegacyScanRecord& scanRecord);
/// Drops the current entity and does not close it.
void scandrForgetCurrent(KxDbScanner& scanner);
/// Reads an entity into the record and makes it the temporary current one. Answers `owns`.
bool scandrLoadEntity(KxDbLegacyContext& context, KxDbEntity* entity, bool owns);
void scandrReleaseEntity(KxDbScanner& scanner);

/// Writes the record back into the current entity, which may change its class and its space.
Ozra::ErrorStatus scandrWriteEntity(KxDbLegacyContext& context, bool moveAllowed);
Ozra::ErrorStatus scandrUpgradeCurrent(const KxDbScanner& scanner);
/// Stores the record's extended data first.
Ozra::ErrorStatus scandrDowngradeCurrent(KxDbLegacyContext& context);

/// Fills an entity from the record, whose indexes are those of that database.
void kxdbFromLegacyInDatabase(KxDbLegacyContext& context, KxDbEntity* entity,
                              KxDbDatabase* database);
void scandrStubExtents(KxDbStub* stub, int32_t extents[6]);

// Making and adding. These answer 0, and the entity is then the current one; or -1, with the reason
// in the scanner's `failure`, and the entity is then deleted.

/// Makes an entity from the context's record, in the space that the record names, of the context's
/// current drawing.
int scandrMakeInCurrentSpace(KxDbLegacyContext& context, bool keepHandle = false,
                             bool display = true);
/// The same in the block that is being defined. A block begin starts the engine's `pendingBlockId`.
int scandrMakeInBlock(KxDbLegacyContext& context, bool keepHandle);
/// When the entity record takes the values of an entity that is taken over.
enum class KxDbRecordFill {
    kNow,
    /// When the record is next asked for (`KxDbLegacyContext::deferRecord`): for a reader that
    /// lets nothing change the entity until it settles the record.
    kWhenAsked,
};
/// Take over an entity that is open for write. It gets a new handle unless it has an id.
int scandrAddEntity(KxDbLegacyContext& context, KxDbEntity* entity,
                    KxDbRecordFill fill = KxDbRecordFill::kNow);
int scandrAddEntityToSpace(KxDbLegacyContext& context, KxDbEntity* entity, bool paperSpace,
                           bool display, KxDbRecordFill fill = KxDbRecordFill::kNow);

class KxDbEntitySpace;
class KxDbImpDatabase;
class KxDbKeptExtents;
class KxRxClass;

/// What a run keeps of a class that the whole road has taken into the run's space, found once
/// for the run: the plain release-12 form of the class, and how its entities are linked and
/// measured.
struct KxDbRunClass {
    const KxRxClass* type = nullptr;
    bool isPlainLegacyClass = false;
    /// Whether nothing that a read brings after an entity of that class can change its extents,
    /// short of an extension dictionary.
    bool isSelfContainedClass = false;
    /// Whether the class keeps the entity's base hooks of opening and closing (kxdbReadsInPlace).
    bool isReadInPlaceClass = false;
    /// Whether a member is linked in one pass: its class reads in place, and so keeps the
    /// entity's own defaults, graphics cache and setting of the owner, and the space's owner lies
    /// in the members' drawing.
    bool isLinkedInOnePass = false;
};

/// What the entities of a run, appended one after another to the end of one space, share, found
/// once for the run: the space and its owner, the classes that the space took, and the extents
/// that the read gathers there. A space takes or refuses an entity by its class alone, and the
/// owner stays in memory as long as its drawing. The run holds nothing that is not so for as long
/// as its drawing lasts. An entity of a class that the run has not seen takes the whole road, and
/// the run then goes on with that class too; one that differs from the run otherwise (another
/// space or drawing, one in a sequence) takes the whole road and starts the run again.
struct KxDbAppendRun {
    /// A drawing's entities seldom come in more classes than this in one space.
    static constexpr size_t kMostClasses = 8;

    KxDbObjectId owner;  ///< Null before the first entity.
    const KxDbObject* ownerObject = nullptr;
    KxDbEntitySpace* space = nullptr;
    /// In the order that the whole road took them.
    std::array<KxDbRunClass, kMostClasses> classes;
    size_t classCount = 0;
    /// The drawing of the run's entities.
    const KxDbImpDatabase* database = nullptr;
    /// Null where the read does not measure the space.
    KxDbKeptExtents* keptExtents = nullptr;
};
/// scandrAddEntityToSpace without display for an entity that has its id, with the record filled
/// as `fill` says: every entity is appended, heard of and made current as by that, and the work
/// that the run shares is done once.
int scandrAppendToRun(KxDbLegacyContext& context, KxDbEntity* entity, bool paperSpace,
                      KxDbAppendRun& run, KxDbRecordFill fill = KxDbRecordFill::kWhenAsked);
