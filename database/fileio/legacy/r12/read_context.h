#pragma once

// The steps in which a release-12 drawing file is read into the current drawing.

#include <memory>
#include <vector>

#include "database/fileio/legacy/r12/entity_adder.h"
#include "database/fileio/legacy/r12_header.h"
#include "database/include/viewport_table.h"

class KxDbLegacyContext;
struct KxDbLegacyState;

/// The state of one read.
struct KxDbR12ReadContext {
    KxDbR12ReadContext(KxDbLegacyContext& legacyContext, KxDbImpDatabase& database, KxAfFile* file,
                       bool recover);

    /// A checking one when recovering.
    std::unique_ptr<KxDbR12EntityAdder> newAdder() const;

    /// The engine context that the read works in, with the drawing being read current in it.
    KxDbLegacyContext& legacyContext;
    KxDbImpDatabase& database;
    KxAfFile* file;
    bool recover;
    /// With plain addresses and sizes.
    KxDbR12Directory directory;
    /// The view of the header, until the viewport table has taken it.
    std::unique_ptr<KxDbViewportTableRecord> activeViewport;
    KxDbEntitySequenceChecker checker;

    // What the table records said that can be used only later, by table index.
    std::vector<int32_t> blockAddresses;
    std::vector<int32_t> vxLinks;

    /// How many more records the file can possibly hold. Blocks that overlap would exceed it.
    int64_t recordsLeft = 0;
};

Ozra::ErrorStatus kxdbR12ReadHeader(KxDbR12ReadContext& context);
Ozra::ErrorStatus kxdbR12ReadTables(KxDbR12ReadContext& context);
Ozra::ErrorStatus kxdbR12ReadBlocks(KxDbR12ReadContext& context);
Ozra::ErrorStatus kxdbR12ReadEntities(KxDbR12ReadContext& context);
/// With the sort limit of the read's state.
Ozra::ErrorStatus kxdbR12EraseUnusedXrefLinetypes(const KxDbLegacyState& legacy,
                                                  KxDbDatabase* database);

/// Makes an entity from the legacy entity record, whose layer and radius it mends first.
Ozra::ErrorStatus kxdbR12MakeEntity(KxDbLegacyContext& context, KxDbEntity*& entity,
                                    KxDbDatabase* database);
