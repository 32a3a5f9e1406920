#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "database/core/object_impl.h"
#include "database/include/symbol_table_record.h"
#include "database/tables/standard_names.h"

class KxDbImpSymbolTable;
struct KxDbLegacyTableEntry;

namespace KxDb {

/// The table indexes that are no position in a table's list.
inline constexpr int kUnknownTableIndex = -1;
inline constexpr int kModelSpaceIndex = -3;
inline constexpr int kPaperSpaceIndex = -2;
inline constexpr int kByBlockLinetypeIndex = 32766;
inline constexpr int kByLayerLinetypeIndex = 32767;

}  // namespace KxDb

/// A text in upper case, as names are stored and looked up. Null gives the empty text.
std::string kxdbUpperCaseName(const char* name);

/// What every table record has: a name, a place in its table and an external-reference state.
/// The records of each kind keep their plain values in public fields; whoever changes one asserts
/// write access first, as `change` does.
class KxDbImpSymbolTableRecord : public KxDbImpObject {
public:
    static constexpr size_t kMaxNameBytes = 248;

    enum XrefState : int32_t { kXrefNone = 0, kXrefResolved = 1, kXrefUnresolved = 2 };

    /// The bits of DXF group 70, and of a release-12 entry, that all kinds share.
    enum XrefFlag : int { kDependentFlag = 0x10, kResolvedFlag = 0x20 };

    template <class Field, class Value>
    void change(Field& field, const Value& value) {
        assertWriteEnabled();
        field = value;
    }

    // The name. The reported one differs from the stored one only for anonymous blocks.

    virtual const std::string& name() const { return m_name; }
    const std::string& storedName() const { return m_name; }
    Ozra::ErrorStatus namePointer(const char*& text) const;
    Ozra::ErrorStatus getName(char*& copy) const;
    Ozra::ErrorStatus storedNamePointer(const char*& text) const;
    Ozra::ErrorStatus getStoredName(char*& copy) const;

    virtual Ozra::ErrorStatus setName(const char* name);
    Ozra::ErrorStatus validateName(const char* name, bool checkDuplicate, bool checkSyntax) const;
    /// For readers: stores a name as it is, with no check, and tells the table.
    void storeName(std::string name);
    /// Lets the owning table's name index follow a change of the name.
    void updateTableIndex() const;

    // The place in the table.

    /// KxDb::kUnknownTableIndex for a record that is in no table.
    int tableIndex() const;
    void setTableIndex(int index) { m_tableIndex = index; }
    /// The owning table, without opening it; or null.
    KxDbImpSymbolTable* table() const;

    // The external reference that the record came from.

    bool isDependent() const { return m_isDependent; }
    virtual bool isResolved() const { return m_xrefState == kXrefResolved; }
    XrefState xrefState() const { return m_xrefState; }
    void setXrefState(XrefState state) { change(m_xrefState, state); }
    KxDbObjectId xrefBlockId() const { return m_xrefBlockId; }
    virtual Ozra::ErrorStatus setXrefBlockId(KxDbObjectId id);
    int xrefFlags() const;
    void setXrefFlags(int flags);

    /// Completes and checks the record once a whole DXF file has been read.
    virtual Ozra::ErrorStatus postRead() { return Ozra::eOk; }

    /// The record as the legacy engine holds it. Making the entry mends links to erased records.
    virtual void toLegacyEntry(KxDbLegacyTableEntry& entry);
    virtual Ozra::ErrorStatus fromLegacyEntry(const KxDbLegacyTableEntry& entry);

    /// A record that takes another id takes that id's place in the table.
    void setStub(KxDbStub* stub) override;
    Ozra::ErrorStatus bindStub(KxDbStub* stub, bool relink = false) override;
    Ozra::ErrorStatus subErase(bool erasing) override;
    Ozra::ErrorStatus wblockClone(KxRxObject* owner, KxDbObject*& clone, KxDbIdMapping& mapping,
                                  bool isPrimary) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

protected:
    /// The rule by which setName takes a name, which is in upper case by then.
    virtual Ozra::ErrorStatus checkNewName(const std::string& name) const;

    /// Whether the drawing cannot do without this record, so that it must not be erased.
    virtual bool isNeededBy(const KxDbDatabase& /*drawing*/) const { return false; }

    /// Whether the id opens, and names an object that this record may point to.
    Ozra::ErrorStatus checkPointerTarget(KxDbObjectId id) const;

    using GroupReader = std::function<void(const resbuf&)>;

    /// Whether the DXF form of the kind has a group 70.
    virtual bool hasDxfFlags() const { return true; }
    /// Reads the base groups and the marker of the class, hands each further group to `readGroup`,
    /// and requires the name and the flags among them. When all that went well, `checkWhole` runs.
    /// Both report a failure through the filer.
    Ozra::ErrorStatus dxfInGroups(KxDbDxfFiler* filer, const char* className,
                                  const GroupReader& readGroup,
                                  const std::function<void()>& checkWhole = {});
    /// Stores the name of a group 2, or fails the filer with the message.
    void dxfInName(KxDbDxfFiler* filer, const char* text, bool allowBar, int messageId,
                   std::initializer_list<const char*> alsoAllowed = {});
    /// Takes the dependency from a group 70. Nothing that DXF holds is resolved yet.
    void dxfInXrefFlags(int flags) { setXrefFlags(flags & ~kResolvedFlag); }
    /// The same, but a chain of result buffers may not take a dependency away.
    void dxfInLastingXrefFlags(KxDbDxfFiler* filer, int flags, int messageId);

    /// Writes the base groups, the marker of the class, the name and the flags.
    Ozra::ErrorStatus dxfOutHead(KxDbDxfFiler* filer, const char* className, int ownFlags = 0,
                                 const char* name = nullptr) const;
    /// Whether the filer writes a file, and the record is dependent.
    bool isDependentInFile(const KxDbDxfFiler* filer) const;
    /// The same, but not for a record whose external-reference block is in its own database.
    bool isForeignInFile(const KxDbDxfFiler* filer) const;

private:
    std::string m_name;
    KxDbObjectId m_xrefBlockId;
    mutable int m_tableIndex = KxDb::kUnknownTableIndex;
    XrefState m_xrefState = kXrefNone;
    bool m_isDependent = false;
};
