#pragma once

#include "database/include/color.h"
#include "database/include/date.h"
#include "database/include/dim_variable_list.h"
#include "database/include/handle.h"
#include "database/include/header_variable_list.h"
#include "database/include/object_id.h"
#include "geometry/foundation/error_status.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"

class KxDbDatabase;
class KxDbDimStyleTableRecord;
class KxDbImpHeader;

/// The header variables of a drawing: the part of `KxDbDatabase` that reads and sets them.
///
/// Each row of header_variable_list.h and dim_variable_list.h gives a pair such as
/// `double ltscale() const` and `Ozra::ErrorStatus setLtscale(double)`. A setter that refuses a
/// value changes nothing. A text getter hands out a copy, which the caller frees with `delString`.
class KxDbHeaderAccess {
public:
    KXDB_HEADER_FLAGS(KXDB_DECLARE_HEADER_FLAG)
    KXDB_HEADER_SHORTS(KXDB_DECLARE_HEADER_SHORT)
    KXDB_HEADER_REALS(KXDB_DECLARE_HEADER_REAL)
    KXDB_HEADER_SPACE_VARIABLES(KXDB_DECLARE_SPACE_VARIABLE)
    KXDB_DECLARE_DIM_ACCESSORS

#define KXDB_UCS(Type, getter, ...) Type getter() const;
#define KXDB_DATE(getter, setter) KxDbDate getter() const;
    KXDB_HEADER_UCS_VARIABLES(KXDB_UCS)
    KXDB_HEADER_DATES(KXDB_DATE)
#undef KXDB_UCS
#undef KXDB_DATE

    /// Null stands for the world.
    KxDbObjectId ucsname() const;
    KxDbObjectId pucsname() const;

    /// What new entities take.
    KxDbObjectId clayer() const;
    KxDbObjectId textstyle() const;
    KxDbObjectId celtype() const;
    KxDbObjectId dimstyle() const;
    KxDbObjectId cmlstyleID() const;
    KxCmColor cecolor() const;
    Ozra::ErrorStatus setClayer(KxDbObjectId id);
    Ozra::ErrorStatus setTextstyle(KxDbObjectId id);
    Ozra::ErrorStatus setCeltype(KxDbObjectId id);
    Ozra::ErrorStatus setDimstyle(KxDbObjectId id);
    Ozra::ErrorStatus setCmlstyleID(KxDbObjectId id);
    Ozra::ErrorStatus setCecolor(const KxCmColor& color);

    /// The handle that the next object gets.
    KxDbHandle handseed() const;
    Ozra::ErrorStatus setHandseed(const KxDbHandle& handle);

    Ozra::ErrorStatus getMenu(char*& copy) const;

    /// A project name has at most 31 characters.
    Ozra::ErrorStatus getProjectName(char*& copy) const;
    Ozra::ErrorStatus setProjectName(const char* name);

    /// The decimal places of angles (-1: as DIMDEC) and the decimal separator of dimensions. Only
    /// the current drawing has them; for another, all but `dimdsep` answer eWrongDatabase.
    Ozra::ErrorStatus dimadec(int& places) const;
    Ozra::ErrorStatus setDimadec(int places);
    Ozra::ErrorStatus dimdsep(char*& copy) const;
    Ozra::ErrorStatus setDimdsep(const char* separator);

    /// Copies the dimension variables into a record that is open for write.
    Ozra::ErrorStatus getDimstyleData(KxDbDimStyleTableRecord* record) const;
    /// Takes them from a record, as far as the first one that is refused.
    Ozra::ErrorStatus setDimstyleData(const KxDbDimStyleTableRecord* record);
    Ozra::ErrorStatus setDimstyleData(KxDbObjectId recordId);

    /// Recomputes EXTMIN and EXTMAX from the entities of model space.
    Ozra::ErrorStatus updateExt();

    /// This library reads no linetype files: answers eNotSupported.
    Ozra::ErrorStatus loadLineTypeFile(const char* fileName, const char* linetypeName);

private:
    friend class KxDbDatabase;

    KxDbHeaderAccess() = default;
    ~KxDbHeaderAccess() = default;

    KxDbImpHeader& impHeader() const;
};
