#pragma once

#include <cstdint>

#include "database/include/symbol_table.h"

class KxDbImpTextStyleTable;
class KxDbImpTextStyleTableRecord;

/// A text style, or the nameless entry of a shape file. A setter answers eInvalidInput, and changes
/// nothing, for a value outside its range. Texts given as `char*` are copies for `delString`.
class KxDbTextStyleTableRecord : public KxDbSymbolTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbTextStyleTableRecord, KxDbImpTextStyleTableRecord);

    KxDbTextStyleTableRecord();

    bool isShapeFile() const;
    void setIsShapeFile(bool isShapeFile);

    bool isVertical() const;
    void setIsVertical(bool isVertical);

    /// Zero, for a height that each text chooses, or positive.
    double textSize() const;
    Ozra::ErrorStatus setTextSize(double size);

    /// From 0.01 to 100.
    double xScale() const;
    Ozra::ErrorStatus setXScale(double scale);

    /// In radians; at most 85 degrees either way, and stored within one positive turn.
    double obliquingAngle() const;
    Ozra::ErrorStatus setObliquingAngle(double angle);

    /// The height last used; positive.
    double priorSize() const;
    Ozra::ErrorStatus setPriorSize(double size);

    std::uint8_t flagBits() const;
    void setFlagBits(std::uint8_t bits);

    Ozra::ErrorStatus fileName(char*& name) const;
    Ozra::ErrorStatus fileName(const char*& name) const;
    /// An installed TrueType file also sets the face; any other file clears it.
    Ozra::ErrorStatus setFileName(const char* name);

    Ozra::ErrorStatus bigFontFileName(char*& name) const;
    Ozra::ErrorStatus bigFontFileName(const char*& name) const;
    Ozra::ErrorStatus setBigFontFileName(const char* name);

    Ozra::ErrorStatus font(char*& typeface, bool& bold, bool& italic, int& characterSet,
                           int& pitchAndFamily) const;
    /// An installed face also sets the file name.
    Ozra::ErrorStatus setFont(const char* typeface, bool bold, bool italic, int characterSet,
                              int pitchAndFamily);
};

class KxDbTextStyleTableIterator : public KxDbTypedTableIterator<KxDbTextStyleTableRecord> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// Shape files are told apart by their file names, other styles by their names.
class KxDbTextStyleTable
    : public KxDbTypedSymbolTable<KxDbTextStyleTableRecord, KxDbTextStyleTableIterator> {
    KXDB_DECLARE_MEMBERS(KxDbTextStyleTable, KxDbImpTextStyleTable);

    KxDbTextStyleTable();
};
