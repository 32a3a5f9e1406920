#pragma once

// What the readers of drawing files and the objects that they read tell each other.

/// True while the release-12 read in progress falls back on a drawing's second header. Some damage
/// is tolerated then. The reader answers it for its own read.
bool kxdbHeaderFallbackMark();

/// Set whenever an object reads the id of an extension dictionary from DXF.
inline bool kxdbDxfExtensionDictionaryRead = false;
