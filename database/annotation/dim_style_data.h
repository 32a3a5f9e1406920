#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "database/include/color.h"
#include "database/include/dim_variable_list.h"
#include "database/include/object_id.h"
#include "geometry/foundation/error_status.h"

class KxDbDatabase;
class KxDbDwgFiler;
class KxDbDxfFiler;

/// The dimension variables that are plain values: all but the text style.
struct KxDbDimVars {
    static constexpr std::size_t kMaxSuffixLength = 120;
    static constexpr std::size_t kMaxArrowBlockLength = 256;

#define KXDB_INTEGER(field, setter, name, group, initial, Storage, ...) Storage field = initial;
#define KXDB_REAL(field, setter, name, group, initial, ...) double field = initial;
#define KXDB_TEXT(field, ...) std::string field;
#define KXDB_COLOR(field, ...) KxCmColor field;
    KXDB_DIM_INTEGERS(KXDB_INTEGER)
    KXDB_DIM_REALS(KXDB_REAL)
    KXDB_DIM_TEXTS(KXDB_TEXT)
    KXDB_DIM_COLORS(KXDB_COLOR)
#undef KXDB_INTEGER
#undef KXDB_REAL
#undef KXDB_TEXT
#undef KXDB_COLOR
};

/// One field of `KxDbDimVars`, for code that treats them all alike.
struct KxDbDimVarField {
    using Member =
        std::variant<int32_t KxDbDimVars::*, int8_t KxDbDimVars::*, int16_t KxDbDimVars::*,
                     double KxDbDimVars::*, std::string KxDbDimVars::*, KxCmColor KxDbDimVars::*>;

    const char* name;
    int group;  ///< in a DXF dimension style record
    Member member;
};

/// The DXF group of DIMTXSTY, the one variable that is no field of `KxDbDimVars`.
inline constexpr int kDimTextStyleGroup = 340;

/// Every field, in the order of a drawing file.
std::span<const KxDbDimVarField> kxdbDimVarFields();

/// The field that a DXF group holds, or null.
const KxDbDimVarField* kxdbDimVarFieldOfGroup(int group);

/// The dimension variables of a drawing's header or of a dimension style record.
class KxDbDimStyleData : public KxDbDimVars {
public:
    KxDbObjectId dimtxsty;

    /// Arrowhead block names are kept in upper case; null, "." and the word for "none" give the
    /// empty name. Answers eInvalidInput, and changes nothing, for a name that no block can have.
    Ozra::ErrorStatus setDimblk(const char* name);
    Ozra::ErrorStatus setDimblk1(const char* name);
    Ozra::ErrorStatus setDimblk2(const char* name);
    Ozra::ErrorStatus setArrowBlock(std::string KxDbDimVars::*field, const char* name);

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer);
    /// `database` has the arrowhead blocks, to which purge and wblock get references.
    /// `styleId` names the dimension style record that holds these variables, if one does.
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer, KxDbDatabase* database = nullptr,
                                   const KxDbObjectId* styleId = nullptr) const;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const;

    /// Tells the dimensions that use a style that its variables changed.
    bool isChanged() const { return m_changed; }
    void setChanged(int changed) { m_changed = changed == 1; }

private:
    bool m_changed = false;
};
