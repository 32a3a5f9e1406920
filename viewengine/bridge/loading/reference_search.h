#pragma once

#include "viewengine/include/basics.h"

enum { DWG13_SEARCH_PATHS_SIZE = 2048 };

/// The folders in which an installed CAD product looks for references, each followed by ';'.
void dwg13RefSearchPaths(const char* project, char paths[DWG13_SEARCH_PATHS_SIZE]);

/// Looks for a file that a drawing refers to, and leaves where it is in `path`, which holds
/// DWG_MAX_PATH characters. Answers a file descriptor for the caller to close, -1, or
/// DWG13_XREFS_CANCELLED.
int dwg13FindRefFile(void* controllingUnknown, const DwgRecord* dwg, const char* searchPath,
                     const char* extension, char* path, int searchFlag, FileMissingHandler handler);
