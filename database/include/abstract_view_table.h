#pragma once

#include "database/include/symbol_table.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"

class KxDbImpAbstractViewTable;
class KxDbImpAbstractViewTableRecord;

/// What named views and viewports share: from where and how the drawing is looked at.
class KxDbAbstractViewTableRecord : public KxDbSymbolTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbAbstractViewTableRecord, KxDbImpAbstractViewTableRecord);

    KxDbAbstractViewTableRecord();

    /// The window, in display coordinates.
    KxGePoint2d centerPoint() const;
    void setCenterPoint(const KxGePoint2d& center);
    double height() const;
    void setHeight(double height);
    double width() const;
    void setWidth(double width);

    KxGePoint3d target() const;
    void setTarget(const KxGePoint3d& target);
    /// From the target to the camera.
    KxGeVector3d viewDirection() const;
    void setViewDirection(const KxGeVector3d& direction);
    double viewTwist() const;
    void setViewTwist(double angle);

    // The four switches keep the values as they were set; each counts as on when it is not 0.
    int perspectiveEnabled() const;
    void setPerspectiveEnabled(int enabled);
    double lensLength() const;
    void setLensLength(double length);

    int frontClipEnabled() const;
    void setFrontClipEnabled(int enabled);
    int frontClipAtEye() const;
    void setFrontClipAtEye(int atEye);
    double frontClipDistance() const;
    void setFrontClipDistance(double distance);
    int backClipEnabled() const;
    void setBackClipEnabled(int enabled);
    double backClipDistance() const;
    void setBackClipDistance(double distance);

protected:
    explicit KxDbAbstractViewTableRecord(KxDbSystemInternals* internals);
};

class KxDbAbstractViewTableIterator : public KxDbTypedTableIterator<KxDbAbstractViewTableRecord> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// The base of the view and viewport tables.
class KxDbAbstractViewTable
    : public KxDbTypedSymbolTable<KxDbAbstractViewTableRecord, KxDbAbstractViewTableIterator> {
    KXDB_DECLARE_MEMBERS(KxDbAbstractViewTable, KxDbImpAbstractViewTable);

    KxDbAbstractViewTable();

protected:
    explicit KxDbAbstractViewTable(KxDbSystemInternals* internals);
};
