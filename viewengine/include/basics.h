#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define TARVOS_BEGIN_C extern "C" {
#define TARVOS_END_C }
#else
#define TARVOS_BEGIN_C
#define TARVOS_END_C
#endif

/// A drawing. Callers of the library hold it by pointer only.
typedef struct DwgRecord DwgRecord;

/// Names an entity of one drawing for as long as the drawing lives. Never an address; 0 is none.
typedef uint32_t DwgEntId;

enum {
    /// The size of every buffer that receives a path.
    DWG_MAX_PATH = 4096,
    /// The size of a symbol name with its terminator.
    DWG_NAME_SIZE = 32,
    /// Given to a setter in place of a value, leaves that value as it is.
    DWG_KEEP = -2,
    /// Given in place of a block index, names the drawing's own entity section.
    DWG_ENTITY_SECTION = -1
};

/// What the engine's functions answer, unless they say otherwise.
enum DwgStatus {
    DWG_FAILED = -1,
    DWG_OK = 0,
    DWG_STOPPED = 3,  ///< by a FileMissingHandler
    DWG_ERR_MEMORY = 1000,
    DWG_ERR_OPEN = 2000,
    DWG_ERR_READ = 2001,
    DWG_ERR_FORMAT = 2014,
    DWG_ERR_VERSION = 2015,
    DWG_ERR_ARGUMENT = 2016,  ///< null, of the wrong kind, out of range, or a buffer too small
    DWG_ERR_SWAP_FULL = 2023,
    DWG_ERR_UNSUPPORTED_COMMAND = 2024,
    DWG_ERR_WRITE = 2025,
    DWG_ERR_RANGE = 10001,
    DWG_ERR_EXISTS = 10002,
    DWG_ERR_NOT_FOUND = 10003,
    DWG_ERR_NO_SHAPE_FILE = 11000,
    DWG_ERR_EED_TOO_LARGE = 12000,
    DWG_ERR_NOT_IN_MEMORY = 12001,
    DWG_ERR_VIEWPORT_DATA = 12002,
    DWG_ERR_DXF_GROUP = 13000,
    DWG_ERR_DXF_PAIR_COUNT = 13001
};

/// Asked when a shape file or an external reference is not found. `name` is a buffer of
/// DWG_MAX_PATH characters that the handler may rewrite; it may also store a text of its own in
/// `userPath`, which the engine copies. Answers a FileMissingAnswer; any other value skips the
/// file.
typedef int (*FileMissingHandler)(char* name, char** userPath);

enum FileMissingAnswer { FILE_MISSING_SKIP = 0, FILE_MISSING_RETRY = 1, FILE_MISSING_STOP = 3 };
