#include "database/include/header_access.h"

#include "database/core/database_impl.h"
#include "database/include/database.h"

KxDbImpHeader& KxDbHeaderAccess::impHeader() const {
    return static_cast<const KxDbDatabase*>(this)->imp()->header();
}

#define KXDB_GETTER(Type, getter)           \
    Type KxDbHeaderAccess::getter() const { \
        return impHeader().getter();        \
    }
#define KXDB_OUT_GETTER(Type, getter)                              \
    Ozra::ErrorStatus KxDbHeaderAccess::getter(Type value) const { \
        return impHeader().getter(value);                          \
    }
#define KXDB_SETTER(Type, setter)                            \
    Ozra::ErrorStatus KxDbHeaderAccess::setter(Type value) { \
        return impHeader().setter(value);                    \
    }

#define KXDB_INT(getter, setter, ...) KXDB_GETTER(int, getter) KXDB_SETTER(int, setter)
#define KXDB_SHORT(getter, setter, ...) KXDB_GETTER(short, getter) KXDB_SETTER(short, setter)
#define KXDB_REAL(getter, setter, ...) KXDB_GETTER(double, getter) KXDB_SETTER(double, setter)
#define KXDB_ID(getter, setter) KXDB_GETTER(KxDbObjectId, getter) KXDB_SETTER(KxDbObjectId, setter)
#define KXDB_VALUE(Type, getter, setter, ...) \
    KXDB_GETTER(Type, getter) KXDB_SETTER(const Type&, setter)
#define KXDB_COLOR(getter, setter, ...) KXDB_VALUE(KxCmColor, getter, setter)
#define KXDB_TEXT(field, getter, setter, ...) \
    KXDB_OUT_GETTER(char*&, getter) KXDB_SETTER(const char*, setter)
#define KXDB_UCS(Type, getter, ...) KXDB_GETTER(Type, getter)
#define KXDB_DATE(getter, setter) KXDB_GETTER(KxDbDate, getter)

KXDB_HEADER_FLAGS(KXDB_INT)
KXDB_HEADER_SHORTS(KXDB_SHORT)
KXDB_HEADER_REALS(KXDB_REAL)
KXDB_HEADER_SPACE_VARIABLES(KXDB_VALUE)
KXDB_HEADER_UCS_VARIABLES(KXDB_UCS)
KXDB_HEADER_DATES(KXDB_DATE)
KXDB_DIM_INTEGERS(KXDB_INT)
KXDB_DIM_REALS(KXDB_REAL)
KXDB_DIM_TEXTS(KXDB_TEXT)
KXDB_DIM_COLORS(KXDB_COLOR)

KXDB_GETTER(KxDbObjectId, ucsname)
KXDB_GETTER(KxDbObjectId, pucsname)
KXDB_ID(clayer, setClayer)
KXDB_ID(textstyle, setTextstyle)
KXDB_ID(celtype, setCeltype)
KXDB_ID(dimstyle, setDimstyle)
KXDB_ID(cmlstyleID, setCmlstyleID)
KXDB_ID(dimtxsty, setDimtxsty)
KXDB_COLOR(cecolor, setCecolor)
KXDB_VALUE(KxDbHandle, handseed, setHandseed)

KXDB_OUT_GETTER(char*&, getMenu)
KXDB_OUT_GETTER(char*&, getProjectName)
KXDB_SETTER(const char*, setProjectName)
KXDB_OUT_GETTER(int&, dimadec)
KXDB_SETTER(int, setDimadec)
KXDB_OUT_GETTER(char*&, dimdsep)
KXDB_SETTER(const char*, setDimdsep)
KXDB_OUT_GETTER(KxDbDimStyleTableRecord*, getDimstyleData)
KXDB_SETTER(const KxDbDimStyleTableRecord*, setDimstyleData)
KXDB_SETTER(KxDbObjectId, setDimstyleData)

Ozra::ErrorStatus KxDbHeaderAccess::updateExt() {
    return impHeader().updateExt();
}

Ozra::ErrorStatus KxDbHeaderAccess::loadLineTypeFile(const char* /*fileName*/,
                                                     const char* /*linetypeName*/) {
    return Ozra::eNotSupported;
}
