#pragma once

/// The DXF reader sets this while it reads entities from a file that came without a header.
inline bool kxdbDxfReadsEntitiesOnly = false;

/// Whether the tables are the drawing's own, and not those of the DXF file being read.
inline bool kxdbDxfTablesDone() {
    return kxdbDxfReadsEntitiesOnly;
}
