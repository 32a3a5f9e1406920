/*
 * Keeps DXF data in memory, so that a test can compare what an object writes with a list written
 * by hand, or feed such a list back to an object. groupsOf runs the object's dxfOutFields against
 * a recording filer and returns what was collected. readGroups goes the other way: it turns a list
 * into a resbuf chain and runs dxfInFields over it. Both filers report the file type and leave out
 * default values, so an object that asks them is told that it deals with a file.
 */
#pragma once

// DXF without a file: groups that a test writes down or an object writes, and filers over them.

#include <variant>

#include "database/core/filers/resbuf_in_filer.h"
#include "database/include/object.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"

// Equality compares the kind of value as well as the value itself, so code 40 with the int 1
// differs from code 40 with the double 1.0.
struct DxfGroup {
    int code;
    std::variant<int, double, std::string, KxGePoint3d, KxDbObjectId> value;

    bool operator==(const DxfGroup&) const = default;
};

using DxfGroups = std::vector<DxfGroup>;

/// Collects what an object would write to a file, from its first subclass marker on.
class DxfRecorder : public KxDbDxfFiler {
public:
    using Status = Ozra::ErrorStatus;

    DxfGroups groups;

    Status rewindFiler() override { return Ozra::eOk; }
    Status filerStatus() const override { return Ozra::eOk; }
    void resetFilerStatus() override {}
    KxDb::FilerType filerType() const override { return KxDb::kFilerFile; }
    bool includesDefaultValues() const override { return false; }

    Status writeObjectId(int code, const KxDbObjectId& id) override { return add({code, id}); }
    Status writeChar(int code, char value) override { return add({code, value}); }
    Status writeString(int code, const char* text) override { return add({code, text}); }
    Status writeBChunk(int, const kds_binary&) override { return Ozra::eNotImplemented; }
    // A handle is accepted but leaves no group, so an expected list must not contain one.
    Status writeKxDbHandle(int, const KxDbHandle&) override { return Ozra::eOk; }
    Status writeInt32(int code, int32_t value) override { return add({code, value}); }
    Status writeInt16(int code, int16_t value) override { return add({code, value}); }
    // The variant accepts no narrowing from unsigned, hence the cast. A value above 2147483647 is
    // recorded as negative: 4294967295 becomes -1.
    Status writeUInt32(int code, uint32_t value) override { return add({code, int(value)}); }
    Status writeUInt16(int code, uint16_t value) override { return add({code, value}); }
    Status writeUInt8(int code, uint8_t value) override { return add({code, value}); }
    Status writeBoolean(int code, bool value) override { return add({code, int(value)}); }
    Status writeDouble(int code, double value, int) override { return add({code, value}); }
    Status writePoint3d(int code, const KxGePoint3d& p, int) override { return add({code, p}); }
    Status writePoint2d(int code, const KxGePoint2d& p, int) override {
        // Flat points and vectors are stored as 3D points with a z of 0, so an expected list
        // writes KxGePoint3d for them too.
        return add({code, KxGePoint3d(p.x, p.y, 0)});
    }
    Status writeVector2d(int code, const KxGeVector2d& v, int) override {
        return add({code, KxGePoint3d(v.x, v.y, 0)});
    }
    Status writeVector3d(int code, const KxGeVector3d& v, int) override {
        return add({code, KxGePoint3d(v.x, v.y, v.z)});
    }
    Status writeScale3d(int, const KxGeScale3d&, int) override { return Ozra::eNotImplemented; }

private:
    Status add(DxfGroup group) {
        // Groups before the first subclass marker are dropped but still answered with eOk, so that
        // the writer goes on. Once the marker is stored the list is no longer empty, and later
        // groups are kept whatever their code.
        if (!groups.empty() || group.code == KxDb::kDxfSubclass) groups.push_back(std::move(group));
        return Ozra::eOk;
    }
};

inline DxfGroups groupsOf(const KxDbObject& object) {
    DxfRecorder recorder;
    object.dxfOutFields(&recorder);
    return recorder.groups;
}

/// Lets the object read the groups as if they stood in a file, read in the engine's context given.
inline Ozra::ErrorStatus readGroups(KxDbObject& object, const DxfGroups& groups,
                                    bool absorbCommonGroups = false,
                                    KxDbLegacyContext* read = nullptr) {
    struct FileFiler : KxDbResBufInFiler {
        FileFiler(const resbuf* head, KxDbLegacyContext* read)
            : KxDbResBufInFiler(head), m_read(read) {}
        KxDb::FilerType filerType() const override { return KxDb::kFilerFile; }
        bool includesDefaultValues() const override { return false; }
        KxDbLegacyContext* legacyContext() const override { return m_read; }

    private:
        KxDbLegacyContext* m_read;
    };

    KxDbResBufBuilder chain;
    for (const auto& [code, value] : groups) {
        resbuf& item = chain.append(code);
        // A variant holds one alternative, so one of these five tests matches. An int goes into
        // the 32-bit field whatever the group's code is.
        if (const auto* integer = std::get_if<int>(&value)) item.value.int32 = *integer;
        if (const auto* real = std::get_if<double>(&value)) item.value.real = *real;
        if (const auto* text = std::get_if<std::string>(&value)) item.setText(*text);
        if (const auto* point = std::get_if<KxGePoint3d>(&value)) item.setPoint(*point);
        if (const auto* id = std::get_if<KxDbObjectId>(&value)) item.setObjectId(*id);
    }
    chain.append(KxDb::kDxfObjectType).setText("EOF");
    // The filer works on the chain's head, so the chain is declared first and outlives it.
    FileFiler filer(chain.head(), read);
    filer.haltAtClassBoundries(true);
    filer.absorbCommonGroups(absorbCommonGroups);
    return object.dxfInFields(&filer);
}

/// The groups of a table record: its two subclass markers, and then `own`.
inline DxfGroups recordGroups(const char* className, DxfGroups own) {
    // With own holding just a group of code 2, the result has the codes 100, 100 and 2.
    own.insert(own.begin(), {{100, "KxDbSymbolTableRecord"}, {100, className}});
    return own;
}
