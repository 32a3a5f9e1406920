#pragma once

#include "database/include/entity.h"

class KxDbImpShape;

/// One symbol of a shape file, which the drawing knows through a text style record.
class KxDbShape : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbShape, KxDbImpShape);

    KxDbShape();
    KxDbShape(const KxGePoint3d& position, double size, const char* name, double rotation = 0,
              double widthFactor = 1);

    KxGePoint3d position() const;
    Ozra::ErrorStatus setPosition(const KxGePoint3d& position);
    double size() const;
    Ozra::ErrorStatus setSize(double size);

    /// A copy for the caller to free with delString. Null unless the shape is in the current
    /// drawing and its file can be loaded.
    char* name() const;
    /// Takes the first shape of that name in the shape files of the drawing, which must be the
    /// current one. Answers eRecordNotInTable when there is none.
    Ozra::ErrorStatus setName(const char* name);

    double rotation() const;
    Ozra::ErrorStatus setRotation(double angle);
    double widthFactor() const;
    Ozra::ErrorStatus setWidthFactor(double factor);
    double oblique() const;
    Ozra::ErrorStatus setOblique(double angle);
    double thickness() const;
    Ozra::ErrorStatus setThickness(double thickness);
    KxGeVector3d normal() const;
    /// Answers eDegenerateGeometry for a vector too short to give a direction.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);

    int16_t shapeNumber() const;
    Ozra::ErrorStatus setShapeNumber(int16_t number);
    /// The text style record of the shape file.
    KxDbHardPointerId shapeIndex() const;
    Ozra::ErrorStatus setShapeIndex(KxDbHardPointerId style);

protected:
    explicit KxDbShape(KxDbSystemInternals* internals) : KxDbEntity(internals) {}
};
