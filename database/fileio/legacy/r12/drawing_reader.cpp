/*
 * Reads one R12 drawing from an open file into a database object. The read runs in a legacy
 * context of its own, where readDrawing takes a fixed series of steps and stops at the first that
 * fails. The steps share one KxDbR12ReadContext: the header step fills its directory, and the
 * block and entity steps find their sections through it. Afterwards the drawing is released from
 * that context and, unless another drawing was current in the caller, made current there.
 */
#include <cstring>
#include <functional>

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/scanner.h"
#include "database/core/read_mode.h"
#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/r12/read_context.h"
#include "database/fileio/legacy/r12/recovery.h"
#include "database/fileio/legacy/table_scanner.h"
#include "database/fileio/reader_messages.h"
#include "database/runtime/buffered_file.h"
#include "database/runtime/host_hooks.h"
#include "database/runtime/real_repair.h"
#include "database/tables/view_record_impl.h"

namespace {

enum Message {
    kRecoveryStarts = 16111,
    kRecoveryAccepted = 16112,
    kRecoveryFailed = 16113,
    kDamagedFile = 16137,
    kProgressCaption = 16138,
    kHeaderUnreadable = 18924,
    kStandardContentsNotMade = 18925,
    kTablesUnreadable = 18926,
    kBlocksUnreadable = 18927,
    kEntitiesUnreadable = 18928,
    kXrefLinetypesNotSettled = 18929,
};

constexpr int kBytesPerProgressStep = 40;
constexpr size_t kLongestShownName = 200;
constexpr int32_t kUnknownSectionSize = 0xFFFF;

void startProgressMeter(KxAfFile* file) {
    // A file of 4,000 bytes gives 100 steps; one below 40 bytes gives 0 and leaves the limit as it
    // was.
    if (const int64_t steps = afsize(file) / kBytesPerProgressStep; steps > 0)
        kxdbProgressMeter.limit = steps;
    const char* name = afname(file);
    // The null check comes first because strlen needs a real string. A name of 200 characters is
    // shown, one of 201 gives an empty caption argument.
    const bool isShown = name && std::strlen(name) <= kLongestShownName;
    kxdbProgressMeter.start(kxdbFormat(kxdbString(kProgressCaption), isShown ? name : "").c_str());
}

// Decides what follows a header read with a negative result. Without recovery the damage is
// reported and the read ends; with it, a result of 0 from kxdbR12Recover lets kxdbR12ReadHeader go
// on as after a normal read.
Ozra::ErrorStatus recoverDirectory(const KxDbR12ReadContext& context) {
    const std::string damage = kxdbTakeDamage(context.legacyContext.state());
    if (!context.recover) {
        kxdbPrintMessage(kDamagedFile, damage.c_str());
        kxdbReportReadFailure(kDamagedFile, damage.c_str());
        return Ozra::eBadDwgTrailer;
    }
    kxdbPrintMessage(kRecoveryStarts);
    const bool isRecovered = kxdbR12Recover(context.legacyContext, context.file) == 0;
    kxdbPrintMessage(isRecovered ? kRecoveryAccepted : kRecoveryFailed);
    return isRecovered ? Ozra::eOk : Ozra::eDwgNotRecoverable;
}

// Clears the bits outside kAddressMask, so that later sums such as blocksStart + blocksSize work
// on plain offsets.
KxDbR12Directory withPlainAddresses(KxDbR12Directory directory) {
    for (int32_t* word : {&directory.entitiesStart, &directory.entitiesEnd, &directory.blocksStart,
                          &directory.blocksSize, &directory.extraStart, &directory.extraSize}) {
        *word &= KxDbR12Directory::kAddressMask;
    }
    // Compared after the masking above. Left at 65,535, the size would limit BlockReader to 6,553
    // records for a block, so the largest size that the mask allows takes its place.
    if (directory.blocksSize == kUnknownSectionSize)
        directory.blocksSize = KxDbR12Directory::kAddressMask;
    return directory;
}

Ozra::ErrorStatus makeStandardContents(KxDbLegacyContext& context, KxDbImpDatabase& database) {
    KxDbLegacyState& legacy = context.state();
    // Comes before initContents, so that the seed is in place when the standard objects are made.
    // A stored seed of 0 becomes 1.
    if (legacy.handlesOn) database.setHandseed(std::max(legacy.handseed, KxDbHandle(1)));
    const Ozra::ErrorStatus status = database.initContents(false);
    if (status != Ozra::eOk) return status;

    legacy.mlineStyleId = database.header().cmlstyleID();
    // The entity section looks up its viewports through the current drawing of this context, so
    // this has to happen before that step.
    database.makeCurrent(context, false);
    database.header().captureLegacyGlobals(context);
    return Ozra::eOk;
}

/// Each step that fails tells the host which part of the drawing it is.
Ozra::ErrorStatus readDrawing(KxDbR12ReadContext& context) {
    // The order is a chain of needs: the header gives the directory, the standard contents make
    // the drawing current in the read context, and the blocks and entities rely on both.
    const struct {
        std::function<Ozra::ErrorStatus()> read;
        Message failure;
    } steps[] = {
        {[&] { return kxdbR12ReadHeader(context); }, kHeaderUnreadable},
        {[&] { return makeStandardContents(context.legacyContext, context.database); },
         kStandardContentsNotMade},
        {[&] { return kxdbR12ReadTables(context); }, kTablesUnreadable},
        {[&] { return kxdbR12ReadBlocks(context); }, kBlocksUnreadable},
        {[&] { return kxdbR12ReadEntities(context); }, kEntitiesUnreadable},
        {[&] {
             return kxdbR12EraseUnusedXrefLinetypes(context.legacyContext.state(),
                                                    context.database.database());
         },
         kXrefLinetypesNotSettled},
    };
    for (const auto& [read, failure] : steps) {
        if (const Ozra::ErrorStatus status = read(); status != Ozra::eOk) {
            kxdbReportReadFailure(failure, status);
            return status;
        }
    }
    return Ozra::eOk;
}

}  // namespace

// recordsLeft starts at the number of records the file could hold if each were a bare header.
// readRecord counts it down, and the entity loops stop once it is below 0, which bounds the work
// on a damaged file.
KxDbR12ReadContext::KxDbR12ReadContext(KxDbLegacyContext& legacyContext, KxDbImpDatabase& database,
                                       KxAfFile* file, bool recover)
    : legacyContext(legacyContext),
      database(database),
      file(file),
      recover(recover),
      recordsLeft(afsize(file) / KxR12::kRecordHeaderSize) {
    // Filled once here; each checking adder then copies it, so adders that are in use together
    // keep separate states.
    if (recover) kxdbFillEntitySequenceTable(checker);
}

std::unique_ptr<KxDbR12EntityAdder> KxDbR12ReadContext::newAdder() const {
    if (recover) return std::make_unique<KxDbR12CheckingAdder>(legacyContext, database, checker);
    return std::make_unique<KxDbR12PlainAdder>(legacyContext, database);
}

Ozra::ErrorStatus kxdbR12ReadHeader(KxDbR12ReadContext& context) {
    // A file that cannot even be identified must not get another drawing's values.
    kxdbR12ResetHeader(context.legacyContext);
    // A positive result ends the read even when recovering, a negative one goes to
    // recoverDirectory, and 0 goes straight on.
    const int result = kxdbReadR12Header(context.legacyContext, context.file);
    if (result > 0) return Ozra::eInvalidDwgVersion;
    if (result < 0) {
        if (const auto status = recoverDirectory(context); status != Ozra::eOk) return status;
    }

    kxdbRepairPoint3d(context.legacyContext.state().header.paper.insbase);
    KxDbLegacyState& legacy = context.legacyContext.state();
    context.activeViewport = std::make_unique<KxDbViewportTableRecord>();
    // The new record takes the plan of the limits of the drawing read, not of the current one.
    context.activeViewport->imp()->setDefaultsFromLimits(legacy);
    context.activeViewport->imp()->storeName(KxDb::kActiveViewportName);
    context.activeViewport->imp()->fromLegacyGlobals(legacy);
    // Taken after a possible recovery, so that whatever recovery changed in the directory is
    // included.
    context.directory = withPlainAddresses(kxdbR12Directory(context.legacyContext));
    return Ozra::eOk;
}

namespace {

/// The whole read, in the engine context given.
Ozra::ErrorStatus readInContext(KxDbLegacyContext& legacyContext, KxDbImpDatabase& database,
                                KxAfFile* file, bool recover) {
    KxDbLegacyState& legacy = legacyContext.state();
    scandrReset(legacyContext);
    startProgressMeter(file);
    kxdbTakeDamage(legacy);
    legacy.isRecovering = recover;
    KxDbR12ReadContext context(legacyContext, database, file, recover);
    const Ozra::ErrorStatus status = readDrawing(context);

    // From here on the lines run after success and failure alike. An early return above them would
    // leave isRecovering and handlesOn as the read set them.
    kxdbInitHeaderRegion(legacyContext);
    scandrReset(legacyContext);
    kxdbTakeDamage(legacy);
    legacy.isRecovering = false;
    kxdbSetHeaderFallbackMark(legacyContext, false);
    legacy.handlesOn = 1;
    if (database.isCurrentIn(legacyContext)) database.header().captureLegacyGlobals(legacyContext);
    return status;
}

}  // namespace

Ozra::ErrorStatus KxDbImpDatabase::readR12Dwg(KxAfFile* file, bool recover) {
    // The caller is the context in use when the read starts.
    return readR12Dwg(kxdbLegacyContext(), file, recover);
}

Ozra::ErrorStatus KxDbImpDatabase::readR12Dwg(KxDbLegacyContext& caller, KxAfFile* file,
                                              bool recover) {
    // The read works in an engine context of its own: the drawing that is current keeps its state,
    // and so does any read that this one comes in the middle of.
    const bool wasCurrent = isCurrentIn(caller);
    // Worked out before releaseCurrent below. It is true only when some other drawing is current
    // in the caller; with none, or with this one, the drawing may become current at the end.
    const bool keepsEarlierDrawing = caller.state().currentDrawing && !wasCurrent;
    if (wasCurrent) releaseCurrent(caller);
    KxDbLegacyContext readContext;
    const Ozra::ErrorStatus status = readInContext(readContext, *this, file, recover);
    // False when the read failed before makeStandardContents made the drawing current; nothing is
    // then handed to the caller. After a later failure the drawing is still handed over, as status
    // plays no part here.
    const bool isCurrentAtEnd = isCurrentIn(readContext);
    if (isCurrentAtEnd) releaseCurrent(readContext);
    // Read with no other drawing current, the drawing becomes the current one, with its view.
    if (isCurrentAtEnd && !keepsEarlierDrawing) {
        // The views go over while readContext still exists; it is destroyed on return.
        kxdbGiveLegacyViews(kxdbLegacyViewsOf(readContext), caller);
        makeCurrent(caller, true);
        kxdbUpdateViewTransform(caller.state());
    }
    kxdbProgressMeter.stop();
    kxdbR12ReadDoneHook();
    return status;
}
