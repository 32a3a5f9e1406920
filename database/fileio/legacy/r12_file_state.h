#pragma once

// What the reader of release-12 files keeps between the steps of one read.

#include "database/fileio/legacy/r12/header_items.h"

struct KxDbR12FileState {
    /// Where the sections lie in the file whose header was read last.
    KxDbR12Directory directory;
    /// What a file gets for the header items that it lacks.
    KxDbR12HeaderImage headerDefaults;
    /// Set when the read had to fall back on the drawing's second header.
    bool usesSecondHeader = false;
};
