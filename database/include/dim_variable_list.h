#pragma once

#include <cstdint>

/// The dimension variables, as tables. Each is a macro that calls X once for each row. In a file
/// they stand in this order: the integers, DIMTXSTY (an object id, which has no row), the reals,
/// the texts, the colours. The defaults suit a drawing in inches.
///
/// "group" is the DXF group of the variable in a dimension style record. For the coupling to the
/// current drawing see header_variable_list.h.

// clang-format off

/// X(field, setter, "NAME", group, default, storage, coupling). Storage `int32_t` is a switch.
#define KXDB_DIM_INTEGERS(X) \
    X(dimtol,   setDimtol,   "DIMTOL",   71,  0, int32_t, Custom) \
    X(dimlim,   setDimlim,   "DIMLIM",   72,  0, int32_t, Custom) \
    X(dimtih,   setDimtih,   "DIMTIH",   73,  1, int32_t, Stored) \
    X(dimtoh,   setDimtoh,   "DIMTOH",   74,  1, int32_t, Stored) \
    X(dimse1,   setDimse1,   "DIMSE1",   75,  0, int32_t, Stored) \
    X(dimse2,   setDimse2,   "DIMSE2",   76,  0, int32_t, Stored) \
    X(dimalt,   setDimalt,   "DIMALT",   170, 0, int32_t, Stored) \
    X(dimtofl,  setDimtofl,  "DIMTOFL",  172, 0, int32_t, Stored) \
    X(dimsah,   setDimsah,   "DIMSAH",   173, 0, int32_t, Stored) \
    X(dimtix,   setDimtix,   "DIMTIX",   174, 0, int32_t, Stored) \
    X(dimsoxd,  setDimsoxd,  "DIMSOXD",  175, 0, int32_t, Stored) \
    X(dimaltd,  setDimaltd,  "DIMALTD",  171, 2, int8_t,  Stored) \
    X(dimzin,   setDimzin,   "DIMZIN",   78,  0, int8_t,  Stored) \
    X(dimsd1,   setDimsd1,   "DIMSD1",   281, 0, int32_t, Stored) \
    X(dimsd2,   setDimsd2,   "DIMSD2",   282, 0, int32_t, Stored) \
    X(dimtolj,  setDimtolj,  "DIMTOLJ",  283, 1, int8_t,  Mirrored) \
    X(dimjust,  setDimjust,  "DIMJUST",  280, 0, int8_t,  Stored) \
    X(dimfit,   setDimfit,   "DIMFIT",   287, 3, int8_t,  Stored) \
    X(dimupt,   setDimupt,   "DIMUPT",   288, 0, int32_t, Stored) \
    X(dimtzin,  setDimtzin,  "DIMTZIN",  284, 0, int8_t,  Stored) \
    X(dimaltz,  setDimaltz,  "DIMALTZ",  285, 0, int8_t,  Stored) \
    X(dimalttz, setDimalttz, "DIMALTTZ", 286, 0, int8_t,  Stored) \
    X(dimtad,   setDimtad,   "DIMTAD",   77,  0, int8_t,  Stored) \
    X(dimunit,  setDimunit,  "DIMUNIT",  270, 2, int16_t, Mirrored) \
    X(dimaunit, setDimaunit, "DIMAUNIT", 275, 0, int16_t, Mirrored) \
    X(dimdec,   setDimdec,   "DIMDEC",   271, 4, int16_t, Mirrored) \
    X(dimtdec,  setDimtdec,  "DIMTDEC",  272, 4, int16_t, Mirrored) \
    X(dimaltu,  setDimaltu,  "DIMALTU",  273, 2, int16_t, Mirrored) \
    X(dimalttd, setDimalttd, "DIMALTTD", 274, 2, int16_t, Mirrored)

/// X(field, setter, "NAME", group, default, rule). The rule says what the header's setter makes of
/// a zero and of a sign (see tables/header/header_dim_variables.cpp).
#define KXDB_DIM_REALS(X) \
    X(dimscale, setDimscale, "DIMSCALE", 40,  1.0,    kMagnitude) \
    X(dimasz,   setDimasz,   "DIMASZ",   41,  0.18,   kMagnitude) \
    X(dimexo,   setDimexo,   "DIMEXO",   42,  0.0625, kMagnitude) \
    X(dimdli,   setDimdli,   "DIMDLI",   43,  0.375,  kMagnitude) \
    X(dimexe,   setDimexe,   "DIMEXE",   44,  0.125,  kMagnitude) \
    X(dimrnd,   setDimrnd,   "DIMRND",   45,  0.0,    kMagnitude) \
    X(dimdle,   setDimdle,   "DIMDLE",   46,  0.0,    kMagnitude) \
    X(dimtp,    setDimtp,    "DIMTP",    47,  0.0,    kSigned) \
    X(dimtm,    setDimtm,    "DIMTM",    48,  0.0,    kSigned) \
    X(dimtxt,   setDimtxt,   "DIMTXT",   140, 0.18,   kTextHeight) \
    X(dimcen,   setDimcen,   "DIMCEN",   141, 0.09,   kSigned) \
    X(dimtsz,   setDimtsz,   "DIMTSZ",   142, 0.0,    kMagnitude) \
    X(dimaltf,  setDimaltf,  "DIMALTF",  143, 25.4,   kAlternateFactor) \
    X(dimlfac,  setDimlfac,  "DIMLFAC",  144, 1.0,    kLengthFactor) \
    X(dimtvp,   setDimtvp,   "DIMTVP",   145, 0.0,    kSigned) \
    X(dimtfac,  setDimtfac,  "DIMTFAC",  146, 1.0,    kToleranceFactor) \
    X(dimgap,   setDimgap,   "DIMGAP",   147, 0.09,   kSigned)

/// X(field, getter, setter, "NAME", group, kind), the kind being Suffix or ArrowBlock.
/// All are empty by default.
#define KXDB_DIM_TEXTS(X) \
    X(dimpost,  getDimpost,  setDimpost,  "DIMPOST",  3, Suffix) \
    X(dimapost, getDimapost, setDimapost, "DIMAPOST", 4, Suffix) \
    X(dimblk,   getDimblk,   setDimblk,   "DIMBLK",   5, ArrowBlock) \
    X(dimblk1,  getDimblk1,  setDimblk1,  "DIMBLK1",  6, ArrowBlock) \
    X(dimblk2,  getDimblk2,  setDimblk2,  "DIMBLK2",  7, ArrowBlock)

/// X(field, setter, "NAME", group). All are "by block" by default.
#define KXDB_DIM_COLORS(X) \
    X(dimclrd, setDimclrd, "DIMCLRD", 176) \
    X(dimclre, setDimclre, "DIMCLRE", 177) \
    X(dimclrt, setDimclrt, "DIMCLRT", 178)

// clang-format on

/// Declares a getter and a setter for each dimension variable, inside a class that has them all.
/// A text getter hands out a copy, which the caller frees with `delString`.
#define KXDB_DECLARE_DIM_ACCESSORS              \
    KXDB_DIM_INTEGERS(KXDB_DECLARE_DIM_INTEGER) \
    KXDB_DIM_REALS(KXDB_DECLARE_DIM_REAL)       \
    KXDB_DIM_TEXTS(KXDB_DECLARE_DIM_TEXT)       \
    KXDB_DIM_COLORS(KXDB_DECLARE_DIM_COLOR)     \
    KxDbObjectId dimtxsty() const;              \
    Ozra::ErrorStatus setDimtxsty(KxDbObjectId textStyle);

#define KXDB_DECLARE_DIM_INTEGER(getter, setter, ...) \
    int getter() const;                               \
    Ozra::ErrorStatus setter(int value);
#define KXDB_DECLARE_DIM_REAL(getter, setter, ...) \
    double getter() const;                         \
    Ozra::ErrorStatus setter(double value);
#define KXDB_DECLARE_DIM_TEXT(field, getter, setter, ...) \
    Ozra::ErrorStatus getter(char*& copy) const;          \
    Ozra::ErrorStatus setter(const char* text);
#define KXDB_DECLARE_DIM_COLOR(getter, setter, ...) \
    KxCmColor getter() const;                       \
    Ozra::ErrorStatus setter(const KxCmColor& color);
