#pragma once

#include "database/fileio/dwg/file_header.h"

class KxDbImpHeader;

/// Writes the copy of the file header, with the handles of the tables, from which a damaged file
/// can be recovered.
Ozra::ErrorStatus kxdbWriteSecondHeader(KxDbDwgFiler* filer, const KxDbDwgFileHeader& fileHeader,
                                        const KxDbImpHeader& variables);
