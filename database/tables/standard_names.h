#pragma once

// The names of the records and applications that every drawing has, as they are stored.

namespace KxDb {

inline constexpr char kModelSpaceName[] = "*MODEL_SPACE";
inline constexpr char kPaperSpaceName[] = "*PAPER_SPACE";
inline constexpr char kActiveViewportName[] = "*ACTIVE";
inline constexpr char kOwnApplicationName[] = "OZRA";
inline constexpr char kLayerZeroName[] = "0";
inline constexpr char kDefpointsLayerName[] = "DEFPOINTS";
inline constexpr char kByBlockLinetypeName[] = "BYBLOCK";
inline constexpr char kByLayerLinetypeName[] = "BYLAYER";
inline constexpr char kContinuousLinetypeName[] = "CONTINUOUS";

}  // namespace KxDb
