#pragma once

#include <array>
#include <memory>

#include "database/include/symbol_table.h"
#include "database/tables/symbol_table_record_impl.h"

class KxDbImpFontTable;
class KxDbShapeFont;

/// The shape-font engine's description of one loaded font. Its name is that of the font's file.
class KxDbImpFontTableRecord : public KxDbImpSymbolTableRecord {
public:
    std::array<bool, 8> kindFlags = {};  ///< the engine's bits 1, 2, 4 ... 128
    double above = 0;
    double belowRatio = 0;
    uint16_t firstShape = 0;
    uint16_t lastShape = 0;
    uint32_t offsetTablePosition = 0;
    std::shared_ptr<const KxDbShapeFont> font;  ///< never filed
    std::string text;                           ///< the name that was asked for
    uint32_t trueTypeMarker = 0;
    std::array<double, 3> extraReals = {};
    std::array<uint16_t, 2> extraWords = {};

    Ozra::ErrorStatus subClose() override;
    void toLegacyEntry(KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    Ozra::ErrorStatus checkNewName(const std::string& name) const override;

    template <class Record, class Transfer>
    static void fileFields(Record& record, Transfer transfer);
};

class KxDbFontTableRecord : public KxDbSymbolTableRecord {
    KXDB_DECLARE_MEMBERS(KxDbFontTableRecord, KxDbImpFontTableRecord);

    KxDbFontTableRecord();
};

class KxDbFontTableIterator : public KxDbTypedTableIterator<KxDbFontTableRecord> {
public:
    using KxDbTypedTableIterator::KxDbTypedTableIterator;
};

/// The fonts that have been loaded for a drawing. Its records may share names.
class KxDbFontTable : public KxDbTypedSymbolTable<KxDbFontTableRecord, KxDbFontTableIterator> {
    KXDB_DECLARE_MEMBERS(KxDbFontTable, KxDbImpFontTable);

    KxDbFontTable();
};
