#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/include/symbol_table.h"
#include "database/tables/symbol_name_index.h"
#include "database/tables/symbol_table_record_impl.h"

/// The ordered list of a table's records, with its lookups and its filing. A record's table index
/// is its position in the list, or the index of a special record, which is held apart.
class KxDbImpSymbolTable : public KxDbImpObject {
public:
    /// The numbers by which the release-12 engine knows the tables.
    enum Kind : int {
        kNoKind = -1,
        kBlockTable = 1,
        kLayerTable = 2,
        kTextStyleTable = 3,
        kFontTable = 4,
        kLinetypeTable = 5,
        kViewTable = 6,
        kUcsTable = 7,
        kViewportTable = 8,
        kRegAppTable = 9,
        kDimStyleTable = 10,
        kVxTable = 11,
    };

    struct SpecialRecord {
        int index;
        KxDbObjectId id;
    };

    KxDbImpSymbolTable();

    Kind legacyTableKind() const { return m_kind; }
    int legacyEntrySize() const;
    const char* dxfTableName() const override;
    Ozra::ErrorStatus copyTableName(char*& name) const;

    /// The list in table order, erased records included and special ones not.
    std::span<const KxDbObjectId> records() const { return m_records; }
    int count() const { return static_cast<int>(m_records.size()); }
    /// In the order in which a walk visits them.
    virtual std::span<const SpecialRecord> specialRecords() const { return {}; }
    /// Answers how many there are, two or none.
    int specialRecordIds(KxDbObjectId& first, KxDbObjectId& second) const;
    /// The list and the special records together.
    int numEntries() const { return count() + static_cast<int>(specialRecords().size()); }

    // Finding.

    KxDbObjectId nullRecordId() const { return {}; }
    Ozra::ErrorStatus getIdAt(int index, KxDbObjectId& id) const;
    Ozra::ErrorStatus indexOf(KxDbObjectId id, int& index) const;
    /// The first record of that name in table order.
    Ozra::ErrorStatus getIdByName(const char* name, KxDbObjectId& id, bool byStoredName = false,
                                  bool getErased = false) const;
    bool has(const char* name) const;
    /// As getIdByName by the name that the records report, erased records left out. What each
    /// name finds is kept until the table changes, so that a name looked up again is found at once.
    Ozra::ErrorStatus getIdByRecentName(const char* name, KxDbObjectId& id) const;
    /// Moves whenever what a name finds may change: a record placed, replaced or renamed, a
    /// special record set, the list read, undone or forgotten. Erasing a record does not move it:
    /// the erased state is asked at each look-up.
    uint64_t changeCount() const { return m_changeCount; }

    // Opening. A record that is not of the table's class gives eNotThatKindOfClass.

    Ozra::ErrorStatus openAt(int index, KxDb::OpenMode mode, KxDbSymbolTableRecord*& record,
                             bool openErased = false) const;
    Ozra::ErrorStatus openByName(const char* name, KxDb::OpenMode mode,
                                 KxDbSymbolTableRecord*& record, bool openErased = false) const;
    /// By the stored name.
    Ozra::ErrorStatus openRecord(const char* name, KxDb::OpenMode mode,
                                 KxDbSymbolTableRecord*& record, bool openErased = false) const;
    const KxRxClass* recordClass() const { return m_recordClass; }

    // Adding.

    virtual Ozra::ErrorStatus add(KxDbObjectId& id, KxDbSymbolTableRecord* record);
    Ozra::ErrorStatus add(KxDbSymbolTableRecord* record);
    /// For a record that has its id already.
    virtual Ozra::ErrorStatus addExisting(KxDbSymbolTableRecord* record);
    /// Replaces the record at an index, appends at the count, or sets a special record.
    virtual Ozra::ErrorStatus addAt(int index, KxDbObjectId& id, KxDbSymbolTableRecord* record);
    Ozra::ErrorStatus addAt(int index, KxDbSymbolTableRecord* record);
    Ozra::ErrorStatus addRecord(KxDbObjectId& id, KxDbSymbolTableRecord* record, bool checkName,
                                bool requireId);
    Ozra::ErrorStatus addRecordAt(int index, KxDbObjectId& id, KxDbSymbolTableRecord* record,
                                  bool checkName);

    /// A record calls this after its name changed.
    void refreshNameIndexEntry(KxDbObjectId id) const;
    /// Runs postRead on every record that is not erased.
    Ozra::ErrorStatus postReadRecords();

    std::unique_ptr<KxDbImpSymbolTableIterator> newIterator(bool atBeginning = true,
                                                            bool skipDeleted = true) const;

    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus subErase(bool erasing) override;
    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* undoClass) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

protected:
    KxDbImpSymbolTable(Kind kind, const KxRxClass* recordClass);

    /// Whether adding the record has to check that its name is free.
    virtual bool needsUniqueName(const KxDbSymbolTableRecord& /*record*/) const { return true; }
    /// The positions whose records report that name, in ascending order. They may lie in `scratch`.
    virtual std::span<const int> positionsReporting(const std::string& name,
                                                    std::vector<int>& scratch) const;
    /// Whether a record that depends on an external reference is saved with the drawing.
    virtual bool savesDependent(const KxDbSymbolTableRecord& /*record*/) const { return false; }
    /// The records that cloning and purging must keep although nothing may refer to them.
    virtual std::vector<KxDbObjectId> standardRecords() const { return {}; }
    std::vector<KxDbObjectId> firstRecord() const;

    const KxDbSymbolNameIndex& nameIndex() const;
    /// Puts the record into the table's database if need be, and makes the table its owner.
    Ozra::ErrorStatus adopt(KxDbSymbolTableRecord* record, int index);
    /// The position that a record has now, given the one that the file listed it at.
    int mapFilePosition(int position) const;

    void noteChange() const { ++m_changeCount; }

private:
    /// What a name finds before the erased state is asked: a special record, or else the
    /// positions of the records that report that name, in ascending order.
    struct FoundName {
        KxDbObjectId special;
        std::vector<int> positions;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    KxDbObjectId specialNamed(const std::string& key) const;
    Ozra::ErrorStatus firstListed(std::span<const int> positions, bool getErased,
                                  KxDbObjectId& id) const;
    const FoundName& recentName(const char* name) const;
    Ozra::ErrorStatus openId(KxDbObjectId id, KxDb::OpenMode mode, KxDbSymbolTableRecord*& record,
                             bool openErased) const;
    bool isNameTaken(const KxDbSymbolTableRecord& record, int index) const;
    void place(int index, KxDbObjectId id);
    void recordListChange(int index);
    void forgetLookups();
    void renumberRecords() const;
    Ozra::ErrorStatus dwgOutStandardRecords(KxDbDwgFiler* filer) const;
    KxDbObjectId idToSave(KxDbObjectId id) const;

    Kind m_kind;
    const KxRxClass* m_recordClass;
    std::vector<KxDbObjectId> m_records;
    std::vector<int> m_filePositions;  ///< empty unless the list was read from a file
    // Both are built on first need.
    mutable KxDbSymbolNameIndex m_nameIndex;
    mutable std::unordered_map<KxDbObjectId, int> m_positions;
    mutable uint64_t m_changeCount = 0;
    /// Keyed by the name as it was given; valid while the change count is the one kept with it.
    mutable std::unordered_map<std::string, FoundName, NameHash, std::equal_to<>> m_recentNames;
    mutable uint64_t m_recentNamesCount = 0;
};

/// Walks the special records of a table and then its list. It moves by position, so it reaches
/// records that are added ahead of it. Special records are visited even when they are erased.
class KxDbImpSymbolTableIterator {
public:
    explicit KxDbImpSymbolTableIterator(const KxDbImpSymbolTable& table) : m_table(table) {}

    void start(bool atBeginning = true, bool skipDeleted = true);
    void step(bool forward = true, bool skipDeleted = true);
    bool done() const { return m_ordinal == kDone; }
    /// The table index of the current record.
    int position() const;

    Ozra::ErrorStatus getRecordId(KxDbObjectId& id) const;
    Ozra::ErrorStatus getRecord(KxDbSymbolTableRecord*& record, KxDb::OpenMode mode,
                                bool openErased = false) const;
    Ozra::ErrorStatus seek(KxDbObjectId id);
    Ozra::ErrorStatus seek(const KxDbSymbolTableRecord* record);

private:
    static constexpr int kDone = -1;

    int specialCount() const { return static_cast<int>(m_table.specialRecords().size()); }
    bool isOnErasedRecord() const;

    const KxDbImpSymbolTable& m_table;
    int m_ordinal = kDone;  ///< counts the special records too
};
