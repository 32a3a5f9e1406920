#pragma once

// What the readers of drawing files and the objects that they read tell each other.

/// Set when the release-12 reader had to fall back on a drawing's second header. Some damage is
/// tolerated then.
inline bool kxdbHeaderFallbackMark = false;

/// Set whenever an object reads the id of an extension dictionary from DXF.
inline bool kxdbDxfExtensionDictionaryRead = false;
