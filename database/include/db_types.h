#pragma once

// The small enumerations that the database's classes share.

#include <cstdint>

namespace KxDb {

/// An object has up to 255 readers or one writer. A notify open goes beside either.
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

enum Visibility : int16_t { kVisible = 0, kInvisible = 1 };

enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };

enum MeasurementValue { kEnglish = 0, kMetric = 1 };

enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };

enum SubentType : uint32_t {
    kNullSubentType = 0,
    kFaceSubentType = 1,
    kEdgeSubentType = 2,
    kVertexSubentType = 3,
};

/// No entity of this library answers snap queries; applications give the values their meaning.
enum OsnapMode : int32_t {};

/// Why an entity is asked to draw itself by saveAs.
enum SaveType { kR12Save = 0, kR13Save = 1, kR14Save = 2 };

/// The operation that an id mapping serves.
enum DeepCloneType : int32_t {
    kCloneCopy = 0,
    kCloneExplode = 1,
    kCloneBlock = 2,
    kCloneXrefBind = 3,
    kCloneTableMerge = 4,
    kCloneInsert = 6,
    kCloneWblock = 7,
    kCloneObjects = 8,
    kCloneXrefInsert = 9,
    kCloneInsertCopy = 10,
};

/// Colour indexes with a meaning of their own.
inline constexpr uint16_t kColorByBlock = 0;
inline constexpr uint16_t kColorByLayer = 256;
inline constexpr uint16_t kColorNotSet = 257;

}  // namespace KxDb
