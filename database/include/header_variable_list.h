#pragma once

/// The header variables of a drawing, as tables. Each is a macro that calls X once for each row;
/// the store, the accessors and the filing are all made from them. Rows stand in file order.
///
/// A row is X(getter, setter, "NAME", default, coupling, rule).
/// The coupling says what happens while the database is the current drawing:
///   Stored    the header's own value answers;
///   Mirrored  the legacy engine's copy answers, and a change is announced to the editor;
///   Custom    the variable has further effects, and accessors of its own.
/// The rule names the values that the setter accepts (see tables/header/header_variables.cpp).

// clang-format off

/// Switches, held as `int`.
#define KXDB_HEADER_FLAGS(X) \
    X(dimaso,       setDimaso,       "DIMASO",    1, Mirrored, anyValue) \
    X(dimsho,       setDimsho,       "DIMSHO",    1, Mirrored, anyValue) \
    X(plinegen,     setPlinegen,     "PLINEGEN",  0, Stored,   anyValue) \
    X(orthomode,    setOrthomode,    "ORTHOMODE", 0, Stored,   anyValue) \
    X(regenmode,    setRegenmode,    "REGENMODE", 1, Stored,   anyValue) \
    X(fillmode,     setFillmode,     "FILLMODE",  1, Stored,   anyValue) \
    X(qtextmode,    setQtextmode,    "QTEXTMODE", 0, Stored,   anyValue) \
    X(psltscale,    setPsltscale,    "PSLTSCALE", 1, Stored,   anyValue) \
    X(limcheck,     setLimcheck,     "LIMCHECK",  0, Stored,   anyValue) \
    X(blipmode,     setBlipmode,     "BLIPMODE",  0, Stored,   anyValue) \
    X(usrtimer,     setUsrtimer,     "USRTIMER",  1, Stored,   anyValue) \
    X(skpoly,       setSkpoly,       "SKPOLY",    0, Stored,   anyValue) \
    X(angdir,       setAngdir,       "ANGDIR",    0, Stored,   anyValue) \
    X(splframe,     setSplframe,     "SPLFRAME",  0, Stored,   anyValue) \
    X(attreq,       setAttreq,       "ATTREQ",    1, Stored,   anyValue) \
    X(attdia,       setAttdia,       "ATTDIA",    0, Stored,   anyValue) \
    X(mirrtext,     setMirrtext,     "MIRRTEXT",  1, Stored,   anyValue) \
    X(worldview,    setWorldview,    "WORLDVIEW", 1, Stored,   anyValue) \
    X(tilemode,     setTilemode,     "TILEMODE",  1, Stored,   anyValue) \
    X(plimcheck,    setPlimcheck,    "PLIMCHECK", 0, Stored,   anyValue) \
    X(visretain,    setVisretain,    "VISRETAIN", 1, Custom,   anyValue) \
    X(delUsedObj,   setDelUsedObj,   "DELOBJ",    1, Stored,   anyValue) \
    X(dispSilh,     setDispSilh,     "DISPSILH",  0, Stored,   anyValue) \
    X(plineEllipse, setPlineEllipse, "PELLIPSE",  0, Stored,   anyValue)

/// Modes and counts, held as `short`. TEXTQLTY, which has no setter, follows them in a file.
#define KXDB_HEADER_SHORTS(X) \
    X(saveproxygraphics, setSaveproxygraphics, "SAVEPROXYGRAPHICS", 1, Mirrored, zeroToTwo) \
    X(dragmode,   setDragmode,   "DRAGMODE",   2,    Mirrored, zeroToTwo) \
    X(treedepth,  setTreedepth,  "TREEDEPTH",  3020, Stored,   anyValue) \
    X(lunits,     setLunits,     "LUNITS",     2,    Custom,   linearUnits) \
    X(luprec,     setLuprec,     "LUPREC",     4,    Mirrored, anyValue) \
    X(aunits,     setAunits,     "AUNITS",     0,    Mirrored, anyValue) \
    X(auprec,     setAuprec,     "AUPREC",     0,    Mirrored, anyValue) \
    X(osmode,     setOsmode,     "OSMODE",     0,    Mirrored, anyValue) \
    X(attmode,    setAttmode,    "ATTMODE",    1,    Custom,   anyValue) \
    X(coords,     setCoords,     "COORDS",     1,    Custom,   zeroToTwo) \
    X(pdmode,     setPdmode,     "PDMODE",     0,    Mirrored, pointMode) \
    X(pickstyle,  setPickstyle,  "PICKSTYLE",  1,    Mirrored, pickStyle) \
    X(useri1,     setUseri1,     "USERI1",     0,    Mirrored, anyValue) \
    X(useri2,     setUseri2,     "USERI2",     0,    Mirrored, anyValue) \
    X(useri3,     setUseri3,     "USERI3",     0,    Mirrored, anyValue) \
    X(useri4,     setUseri4,     "USERI4",     0,    Mirrored, anyValue) \
    X(useri5,     setUseri5,     "USERI5",     0,    Mirrored, anyValue) \
    X(splinesegs, setSplinesegs, "SPLINESEGS", 8,    Mirrored, anyValue) \
    X(surfu,      setSurfu,      "SURFU",      6,    Mirrored, anyValue) \
    X(surfv,      setSurfv,      "SURFV",      6,    Mirrored, anyValue) \
    X(surftype,   setSurftype,   "SURFTYPE",   6,    Mirrored, surfaceType) \
    X(surftab1,   setSurftab1,   "SURFTAB1",   6,    Mirrored, anyValue) \
    X(surftab2,   setSurftab2,   "SURFTAB2",   6,    Mirrored, anyValue) \
    X(splinetype, setSplinetype, "SPLINETYPE", 6,    Mirrored, splineType) \
    X(shadedge,   setShadedge,   "SHADEDGE",   3,    Mirrored, anyValue) \
    X(shadedif,   setShadedif,   "SHADEDIF",   70,   Mirrored, anyValue) \
    X(unitmode,   setUnitmode,   "UNITMODE",   0,    Mirrored, anyValue) \
    X(maxactvp,   setMaxactvp,   "MAXACTVP",   48,   Mirrored, viewportCount) \
    X(isolines,   setIsolines,   "ISOLINES",   4,    Mirrored, anyValue) \
    X(cmljust,    setCmljust,    "CMLJUST",    0,    Mirrored, anyValue)

/// Sizes, scales and angles, held as `double`.
#define KXDB_HEADER_REALS(X) \
    X(ltscale,   setLtscale,   "LTSCALE",   1.0,  Mirrored, anyValue) \
    X(textsize,  setTextsize,  "TEXTSIZE",  0.2,  Custom,   notZero) \
    X(tracewid,  setTracewid,  "TRACEWID",  0.05, Mirrored, anyValue) \
    X(sketchinc, setSketchinc, "SKETCHINC", 0.1,  Mirrored, anyValue) \
    X(filletrad, setFilletrad, "FILLETRAD", 0.0,  Mirrored, anyValue) \
    X(thickness, setThickness, "THICKNESS", 0.0,  Mirrored, anyValue) \
    X(angbase,   setAngbase,   "ANGBASE",   0.0,  Mirrored, anyValue) \
    X(pdsize,    setPdsize,    "PDSIZE",    0.0,  Mirrored, anyValue) \
    X(plinewid,  setPlinewid,  "PLINEWID",  0.0,  Mirrored, anyValue) \
    X(userr1,    setUserr1,    "USERR1",    0.0,  Mirrored, anyValue) \
    X(userr2,    setUserr2,    "USERR2",    0.0,  Mirrored, anyValue) \
    X(userr3,    setUserr3,    "USERR3",    0.0,  Mirrored, anyValue) \
    X(userr4,    setUserr4,    "USERR4",    0.0,  Mirrored, anyValue) \
    X(userr5,    setUserr5,    "USERR5",    0.0,  Mirrored, anyValue) \
    X(chamfera,  setChamfera,  "CHAMFERA",  0.0,  Mirrored, anyValue) \
    X(chamferb,  setChamferb,  "CHAMFERB",  0.0,  Mirrored, anyValue) \
    X(chamferc,  setChamferc,  "CHAMFERC",  0.0,  Mirrored, anyValue) \
    X(chamferd,  setChamferd,  "CHAMFERD",  0.0,  Mirrored, anyValue) \
    X(facetres,  setFacetres,  "FACETRES",  0.5,  Mirrored, anyValue) \
    X(cmlscale,  setCmlscale,  "CMLSCALE",  1.0,  Mirrored, anyValue) \
    X(celtscale, setCeltscale, "CELTSCALE", 1.0,  Mirrored, anyValue)

/// The variables that model and paper space have one each of, and that anybody may set.
/// A row is X(type, getter, setter, "NAME", space, field, coupling); with the coupling Shared the
/// legacy engine's copy answers, but a change is not announced.
#define KXDB_HEADER_SPACE_VARIABLES(X) \
    X(KxGePoint3d, insbase,    setInsbase,    "INSBASE",    model, insbase,   Stored) \
    X(KxGePoint3d, extmin,     setExtmin,     "EXTMIN",     model, extmin,    Shared) \
    X(KxGePoint3d, extmax,     setExtmax,     "EXTMAX",     model, extmax,    Shared) \
    X(KxGePoint2d, limmin,     setLimmin,     "LIMMIN",     model, limmin,    Mirrored) \
    X(KxGePoint2d, limmax,     setLimmax,     "LIMMAX",     model, limmax,    Mirrored) \
    X(double,      elevation,  setElevation,  "ELEVATION",  model, elevation, Stored) \
    X(KxGePoint3d, pinsbase,   setPinsbase,   "PINSBASE",   paper, insbase,   Stored) \
    X(KxGePoint3d, pextmin,    setPextmin,    "PEXTMIN",    paper, extmin,    Shared) \
    X(KxGePoint3d, pextmax,    setPextmax,    "PEXTMAX",    paper, extmax,    Shared) \
    X(KxGePoint2d, plimmin,    setPlimmin,    "PLIMMIN",    paper, limmin,    Mirrored) \
    X(KxGePoint2d, plimmax,    setPlimmax,    "PLIMMAX",    paper, limmax,    Mirrored) \
    X(double,      pelevation, setPelevation, "PELEVATION", paper, elevation, Stored)

/// The coordinate system of each space, which only the library sets. Rows as above.
#define KXDB_HEADER_UCS_VARIABLES(X) \
    X(KxGePoint3d,  ucsorg,   setUcsorg,   "UCSORG",   model, ucsorg,  Shared) \
    X(KxGeVector3d, ucsxdir,  setUcsxdir,  "UCSXDIR",  model, ucsxdir, Shared) \
    X(KxGeVector3d, ucsydir,  setUcsydir,  "UCSYDIR",  model, ucsydir, Shared) \
    X(KxGePoint3d,  pucsorg,  setPucsorg,  "PUCSORG",  paper, ucsorg,  Shared) \
    X(KxGeVector3d, pucsxdir, setPucsxdir, "PUCSXDIR", paper, ucsxdir, Shared) \
    X(KxGeVector3d, pucsydir, setPucsydir, "PUCSYDIR", paper, ucsydir, Shared)

/// Dates and durations, which only the library sets. A row is X(getter, setter).
#define KXDB_HEADER_DATES(X) \
    X(tdcreate,   setTdcreate) \
    X(tdupdate,   setTdupdate) \
    X(tdindwg,    setTdindwg) \
    X(tdusrtimer, setTdusrtimer)

// clang-format on

// These declare the getter and the setter of a row, inside a class.
#define KXDB_DECLARE_HEADER_FLAG(getter, setter, ...) \
    int getter() const;                               \
    Ozra::ErrorStatus setter(int value);
#define KXDB_DECLARE_HEADER_SHORT(getter, setter, ...) \
    short getter() const;                              \
    Ozra::ErrorStatus setter(short value);
#define KXDB_DECLARE_HEADER_REAL(getter, setter, ...) \
    double getter() const;                            \
    Ozra::ErrorStatus setter(double value);
#define KXDB_DECLARE_SPACE_VARIABLE(Type, getter, setter, ...) \
    Type getter() const;                                       \
    Ozra::ErrorStatus setter(const Type& value);
