#pragma once

// The steps that all entity classes take in filing their own fields.

#include <bitset>
#include <initializer_list>
#include <optional>

#include "database/entities/extrusion.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"

/// Stands in the public section of an implementation, and declares its four filing operations.
#define KXDB_DECLARE_FILING()                                           \
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;        \
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override; \
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;        \
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override

/// Whether the filer carries fields other than ids.
inline bool kxdbReadsValues(const KxDbDwgFiler* filer) {
    return filer->filerType() != KxDb::kFilerIdTranslate;
}
inline bool kxdbWritesValues(const KxDbDwgFiler* filer) {
    return kxdbReadsValues(filer) && filer->filerType() != KxDb::kFilerPurge;
}

/// Reads the DXF groups of one class. Keep the values in locals, so that a failure changes nothing.
///
///     KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), "KxDbLine");
///     while (groups.next()) {
///         if (groups->code == kStart) start = groups->point3d();
///         else if (!groups.takeExtrusion()) return groups.reject();
///     }
///     if (!groups.isComplete({kStart})) return groups.status();
class KxDbClassGroups {
public:
    /// Nothing is read when the parent class has failed, or the class's marker does not follow.
    KxDbClassGroups(KxDbDxfFiler* filer, Ozra::ErrorStatus parentStatus, const char* className);

    bool next();
    const resbuf* operator->() const { return &m_group; }
    const resbuf& operator*() const { return m_group; }

    /// Keeps the current group for storeExtrusion, if it is the thickness or the normal.
    bool takeExtrusion();
    /// Fails the filer with `recorded` for the current group, and answers eInvalidDxfCode.
    Ozra::ErrorStatus reject(Ozra::ErrorStatus recorded = Ozra::eInvalidDxfCode);

    // After the last group.

    /// Whether all went well and every mandatory group came. If not, answer status().
    bool isComplete(std::initializer_list<int> mandatory = {});
    Ozra::ErrorStatus status() const { return m_status; }
    bool hasSeen(int code) const { return isOwnCode(code) && m_seen[code]; }
    /// That of the class's group, else the one that the filer met.
    double thickness() const { return m_thickness ? *m_thickness : m_filer->thickness(); }
    const KxGeVector3d& normal() const { return m_normal; }
    void storeExtrusion(KxDbExtrusion& extrusion) const { extrusion.store(thickness(), m_normal); }

private:
    static constexpr int kCodeCount = KxDb::kDxfHardOwner + 10;
    static bool isOwnCode(int code) { return code >= 0 && code < kCodeCount; }

    KxDbDxfFiler* m_filer;
    Ozra::ErrorStatus m_status;
    bool m_isAtClass = false;
    resbuf m_group;
    std::bitset<kCodeCount> m_seen;
    std::optional<double> m_thickness;
    KxGeVector3d m_normal = KxGeVector3d::kZAxis;
};
