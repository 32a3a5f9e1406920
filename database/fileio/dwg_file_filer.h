#pragma once

#include "database/include/dwg_filer.h"

struct KxAfFile;

/// Moves binary fields between memory and an open drawing file, which it does not own.
class KxDbDwgFileFiler : public KxDbDwgFiler {
public:
    KxDbDwgFileFiler();
    ~KxDbDwgFileFiler() override;

    KXDB_DECLARE_DWG_FILER_OPERATIONS();

    void setFile(KxAfFile* file);
    void setDwgVersion(KxDbDwgVersion version, KxDb::MaintenanceReleaseVersion maintenance);
};
