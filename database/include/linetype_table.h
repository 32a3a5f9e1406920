#pragma once

#include "database/include/symbol_table.h"
#include "geometry/foundation/vector2d.h"

class KxDbImpLinetypeTable;
class KxDbImpLinetypeTableRecord;

/// A pattern of dashes, each of which may carry a shape or a text. An index outside the pattern is
/// fatal. Texts given as `char*` are copies for `delString`.
class KxDbLinetypeTableRecord : public KxDbSymbolTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbLinetypeTableRecord, KxDbImpLinetypeTableRecord);

    KxDbLinetypeTableRecord();

    Ozra::ErrorStatus asciiDescription(char*& description) const;
    Ozra::ErrorStatus asciiDescription(const char*& description) const;
    Ozra::ErrorStatus setAsciiDescription(const char* description);

    double patternLength() const;
    void setPatternLength(double length);

    bool isScaledToFit() const;
    void setIsScaledToFit(bool isScaled);

    int numDashes() const;
    /// Replaces the pattern by 0 to 127 blank elements.
    void setNumDashes(int count);

    double dashLengthAt(int index) const;
    void setDashLengthAt(int index, double length);

    /// The text style that names the element's shape file or font.
    KxDbObjectId shapeStyleAt(int index) const;
    void setShapeStyleAt(int index, KxDbObjectId style);

    int shapeNumberAt(int index) const;
    void setShapeNumberAt(int index, int number);

    KxGeVector2d shapeOffsetAt(int index) const;
    void setShapeOffsetAt(int index, const KxGeVector2d& offset);

    double shapeScaleAt(int index) const;
    void setShapeScaleAt(int index, double scale);

    double shapeRotationAt(int index) const;
    void setShapeRotationAt(int index, double rotation);

    bool shapeIsUcsOrientedAt(int index) const;
    void setShapeIsUcsOrientedAt(int index, bool isOriented);

    /// Answers eNotApplicable for an element that is no text.
    Ozra::ErrorStatus textAt(int index, char*& text) const;
    Ozra::ErrorStatus textAt(int index, const char*& text) const;
    /// Null removes the text. Answers eInvalidInput for a bad index, and eStringTooLong when all
    /// texts with their terminators would reach 256 bytes.
    Ozra::ErrorStatus setTextAt(int index, const char* text);
};

class KxDbLinetypeTableIterator : public KxDbTypedTableIterator<KxDbLinetypeTableRecord> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// Holds BYBLOCK and BYLAYER apart from its list, whose first record is CONTINUOUS.
class KxDbLinetypeTable
    : public KxDbTypedSymbolTable<KxDbLinetypeTableRecord, KxDbLinetypeTableIterator> {
    KXDB_DECLARE_MEMBERS(KxDbLinetypeTable, KxDbImpLinetypeTable);

    KxDbLinetypeTable();
};
