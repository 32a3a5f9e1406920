/*
 * Declares the record, iterator and table through which the tiles of viewport configurations are
 * read and changed. The record adds screen position, grid, snap and icon settings to what its
 * abstract view base holds. The typed templates tie the three classes together, so that table and
 * iterator deal in this record type. Since tiles of one configuration share a name, collecting a
 * whole configuration means walking the records and comparing names; a single match is only one
 * tile.
 */
#pragma once

#include <cstdint>

#include "database/include/abstract_view_table.h"

class KxDbImpViewportTable;
class KxDbImpViewportTableRecord;

/// One tile of a model-space viewport configuration. The tiles of a configuration share its name,
/// and the current one is "*ACTIVE".
class KxDbViewportTableRecord : public KxDbAbstractViewTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbViewportTableRecord, KxDbImpViewportTableRecord);

    KxDbViewportTableRecord();

    /// The tile, in fractions of the screen.
    KxGePoint2d lowerLeftCorner() const;
    // Moving a tile takes both corner setters. A tile that fills the right half of the screen has
    // its lower left corner at (0.5, 0) and its upper right corner at (1, 1).
    void setLowerLeftCorner(const KxGePoint2d& corner);
    KxGePoint2d upperRightCorner() const;
    void setUpperRightCorner(const KxGePoint2d& corner);

    bool ucsFollowMode() const;
    void setUcsFollowMode(bool follows);
    std::uint16_t circleSides() const;
    void setCircleSides(std::uint16_t sides);
    bool fastZoomsEnabled() const;
    void setFastZoomsEnabled(bool enabled);

    bool iconEnabled() const;
    void setIconEnabled(bool enabled);
    bool iconAtOrigin() const;
    void setIconAtOrigin(bool atOrigin);

    bool gridEnabled() const;
    void setGridEnabled(bool enabled);
    KxGePoint2d gridIncrements() const;
    void setGridIncrements(const KxGePoint2d& increments);

    bool snapEnabled() const;
    void setSnapEnabled(bool enabled);
    bool isometricSnapEnabled() const;
    void setIsometricSnapEnabled(bool enabled);
    std::int16_t snapPair() const;
    void setSnapPair(std::int16_t pair);
    double snapAngle() const;
    void setSnapAngle(double angle);
    KxGePoint2d snapBase() const;
    void setSnapBase(const KxGePoint2d& base);
    KxGePoint2d snapIncrements() const;
    void setSnapIncrements(const KxGePoint2d& increments);
};

class KxDbViewportTableIterator
    : public KxDbTypedTableIterator<KxDbViewportTableRecord, KxDbAbstractViewTableIterator> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// Its records may share names.
class KxDbViewportTable
    : public KxDbTypedSymbolTable<KxDbViewportTableRecord, KxDbViewportTableIterator,
                                  KxDbAbstractViewTable> {
    KXDB_DECLARE_MEMBERS(KxDbViewportTable, KxDbImpViewportTable);

    KxDbViewportTable();
};
