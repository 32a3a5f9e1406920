#pragma once

#include "geometry/filing/file_io.h"

class KxDbDwgFiler;
class KxDbDxfFiler;

// Geometry records carried by the drawing database's filers. The records are those that
// KxGeFileIO writes and reads; each front end hands them a filer of its own kind, which sends every
// item to the database filer, and a tag as the version. Both tags are newer than every release,
// so a record is read in the newest layout. A record written through one front end is read back
// through the same one only.

/// Every item goes to the drawing filer's typed operation of its kind, whose status comes back.
class KxGeDwgIO {
public:
    static constexpr KxGeLibVersion KxGeDwgIOVersion{255, 255, 255, 255};

#define KXDB_DECLARE_DWG_FIELDS(Type)                                           \
    static Ozra::ErrorStatus outFields(KxDbDwgFiler* filer, const Type& value); \
    static Ozra::ErrorStatus inFields(KxDbDwgFiler* filer, Type& value);
    KXGE_FILED_TYPES(KXDB_DECLARE_DWG_FIELDS)
#undef KXDB_DECLARE_DWG_FIELDS
};

/// Every item is one DXF group: 70 a flag, 90 a whole number, 40 a real, and 10 each point and
/// vector, in the order of the record. A reader takes the next group whatever its code, and the
/// status of every item is the DXF filer's own status after it.
class KxGeDxfIO {
public:
    static constexpr KxGeLibVersion KxGeDxfIOVersion{254, 254, 254, 254};

#define KXDB_DECLARE_DXF_FIELDS(Type)                                           \
    static Ozra::ErrorStatus outFields(KxDbDxfFiler* filer, const Type& value); \
    static Ozra::ErrorStatus inFields(KxDbDxfFiler* filer, Type& value);
    KXGE_FILED_TYPES(KXDB_DECLARE_DXF_FIELDS)
#undef KXDB_DECLARE_DXF_FIELDS
};
