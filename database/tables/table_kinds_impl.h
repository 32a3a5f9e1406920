#pragma once

// What each kind of symbol table does differently from KxDbImpSymbolTable.

#include <array>

#include "database/tables/symbol_table_impl.h"

class KxDbBlockTableRecord;

/// A table that holds two special records apart from its list, and owns them for good.
class KxDbImpTableWithSpecialRecords : public KxDbImpSymbolTable {
public:
    std::span<const SpecialRecord> specialRecords() const override { return m_special; }

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;

protected:
    KxDbImpTableWithSpecialRecords(Kind kind, const KxRxClass* recordClass, int firstIndex,
                                   int secondIndex);

    bool isSpecial(int index) const;
    Ozra::ErrorStatus setSpecialRecord(int index, KxDbObjectId& id, KxDbSymbolTableRecord* record);

private:
    std::array<SpecialRecord, 2> m_special;
};

class KxDbImpBlockTable : public KxDbImpTableWithSpecialRecords {
public:
    KxDbImpBlockTable();

    /// Opens a block by its stored name.
    Ozra::ErrorStatus getAt(const char* name, KxDb::OpenMode mode, KxDbBlockTableRecord*& record,
                            bool openErased = false) const;

    Ozra::ErrorStatus addExisting(KxDbSymbolTableRecord* record) override;
    using KxDbImpSymbolTable::addAt;
    /// A space also becomes the database's; eInvalidInput when that has another one.
    Ozra::ErrorStatus addAt(int index, KxDbObjectId& id, KxDbSymbolTableRecord* record) override;

private:
    bool needsUniqueName(const KxDbSymbolTableRecord& record) const override;
    std::span<const int> positionsReporting(const std::string& name,
                                            std::vector<int>& scratch) const override;
    bool savesDependent(const KxDbSymbolTableRecord& record) const override;
};

class KxDbImpLayerTable : public KxDbImpSymbolTable {
public:
    KxDbImpLayerTable();

    /// The index that a layer has now, given its place in the file that was read; -1 for none.
    int mapFileIndex(int index) const { return index == 0 ? 0 : mapFilePosition(index); }

private:
    bool savesDependent(const KxDbSymbolTableRecord& record) const override;
    std::vector<KxDbObjectId> standardRecords() const override { return firstRecord(); }
};

class KxDbImpLinetypeTable : public KxDbImpTableWithSpecialRecords {
public:
    KxDbImpLinetypeTable();

    /// The index that a linetype has now, given its place in the file that was read; -1 for none.
    int mapFileIndex(int index) const { return isSpecial(index) ? index : mapFilePosition(index); }

    using KxDbImpSymbolTable::add;
    Ozra::ErrorStatus add(KxDbObjectId& id, KxDbSymbolTableRecord* record) override;
    using KxDbImpSymbolTable::addAt;
    /// BYBLOCK, BYLAYER and the record at index 0 also become the database's standard linetypes.
    Ozra::ErrorStatus addAt(int index, KxDbObjectId& id, KxDbSymbolTableRecord* record) override;

private:
    bool savesDependent(const KxDbSymbolTableRecord& record) const override;
    std::vector<KxDbObjectId> standardRecords() const override { return firstRecord(); }
};

class KxDbImpTextStyleTable : public KxDbImpSymbolTable {
public:
    KxDbImpTextStyleTable();

    /// The index of the live shape-file style of that file, in any case; -1 when there is none.
    int findShapeFile(const char* fileName) const;

    using KxDbImpSymbolTable::add;
    Ozra::ErrorStatus add(KxDbObjectId& id, KxDbSymbolTableRecord* record) override;
    using KxDbImpSymbolTable::addAt;
    Ozra::ErrorStatus addAt(int index, KxDbObjectId& id, KxDbSymbolTableRecord* record) override;

private:
    bool needsUniqueName(const KxDbSymbolTableRecord& record) const override;
    bool savesDependent(const KxDbSymbolTableRecord& record) const override;
    std::vector<KxDbObjectId> standardRecords() const override { return firstRecord(); }
};

class KxDbImpFontTable : public KxDbImpSymbolTable {
public:
    KxDbImpFontTable();

private:
    bool needsUniqueName(const KxDbSymbolTableRecord& /*record*/) const override { return false; }
};

class KxDbImpAbstractViewTable : public KxDbImpSymbolTable {
public:
    KxDbImpAbstractViewTable();

protected:
    using KxDbImpSymbolTable::KxDbImpSymbolTable;
};

class KxDbImpViewTable : public KxDbImpAbstractViewTable {
public:
    KxDbImpViewTable();
};

class KxDbImpViewportTable : public KxDbImpAbstractViewTable {
public:
    KxDbImpViewportTable();

private:
    bool needsUniqueName(const KxDbSymbolTableRecord& /*record*/) const override { return false; }
    std::vector<KxDbObjectId> standardRecords() const override;
};

class KxDbImpUCSTable : public KxDbImpSymbolTable {
public:
    KxDbImpUCSTable();
};

class KxDbImpRegAppTable : public KxDbImpSymbolTable {
public:
    KxDbImpRegAppTable();

private:
    bool savesDependent(const KxDbSymbolTableRecord& /*record*/) const override { return true; }
    std::vector<KxDbObjectId> standardRecords() const override { return firstRecord(); }
};

class KxDbImpDimStyleTable : public KxDbImpSymbolTable {
public:
    KxDbImpDimStyleTable();

    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
};

class KxDbImpVXTable : public KxDbImpSymbolTable {
public:
    KxDbImpVXTable();

private:
    bool needsUniqueName(const KxDbSymbolTableRecord& /*record*/) const override { return false; }
};
