/*
 * Gives the messages about faulty symbol table records compile-time numbers with readable names,
 * so that code can ask for a text without a bare figure. A value is a key into the text file, so
 * changing one here without the other makes a message show the wrong text or none.
 */
#pragma once

/// The numbers of the texts in data/strings/symbol_tables.txt.
namespace KxDbTableMessage {

// The numbers have gaps, 16363 being followed by 16365, so a number can't be worked out from its
// place in the list.
inline constexpr int kWrongTableName = 16361;
inline constexpr int kBadLayerName = 16362;
inline constexpr int kBadLayerFlags = 16363;
inline constexpr int kBadStyleName = 16365;
inline constexpr int kNamedShapeFile = 16366;
inline constexpr int kBadLinetypeName = 16367;
inline constexpr int kBadLinetypeFlags = 16368;
inline constexpr int kBadDashCount = 16369;
inline constexpr int kTooManyDashes = 16370;
inline constexpr int kTooFewDashes = 16371;
inline constexpr int kBadViewName = 16372;
inline constexpr int kBadUcsName = 16374;
inline constexpr int kBadUcsAxes = 16375;
inline constexpr int kBadRecordName = 16376;
inline constexpr int kBadApplicationName = 16377;
inline constexpr int kBadDimStyleName = 16378;
inline constexpr int kBadDimStyleText = 16380;
inline constexpr int kBlockWithoutMarkers = 16381;
inline constexpr int kMissingName = 16382;
inline constexpr int kMissingFlags = 16383;
inline constexpr int kUndefinedLinetype = 16384;
inline constexpr int kUndefinedDimTextStyle = 16385;
inline constexpr int kExpectedDashGroup = 16387;
inline constexpr int kDashBeforeCount = 16388;
inline constexpr int kBadDashFlags = 16389;
inline constexpr int kBadLayerColor = 16390;

}  // namespace KxDbTableMessage
