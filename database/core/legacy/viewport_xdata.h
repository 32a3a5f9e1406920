#pragma once

// A viewport entity keeps its view in its extended data: in the list of the application "OZRA",
// after the text "MVIEW" and between braces, as 26 items and a list of frozen layers.
//
// A group that is malformed gives eBadPaperspaceView and changes nothing. The number of the check
// that failed is then in the `viewportFault` of the engine's state.

#include "database/core/legacy/legacy_view.h"
#include "database/core/legacy/xdata_cursor.h"

class KxDbLegacyContext;
struct KxDbLegacyState;

// Each works in the context or the state given, in use or not, whose state then names the failed
// check.

/// Moves the cursor past "MVIEW" and its opening brace. Answers 0, or -1 when they are not there.
int kxdbFindMviewXdata(KxDbLegacyState& legacy, KxDbXdCursor& cursor, KxDbLegacyXdataItem& item);

Ozra::ErrorStatus kxdbReadVportXdata(KxDbLegacyContext& context, const KxDbXData& data,
                                     KxDbLegacyView& view);
/// Replaces the view, and keeps the frozen layers.
Ozra::ErrorStatus kxdbWriteVportXdata(KxDbLegacyContext& context, KxDbXData& data,
                                      const KxDbLegacyView& view);

/// Writes the group anew: the context's current view, and the layers of its current drawing that
/// are frozen in new viewports.
Ozra::ErrorStatus kxdbWriteNewVportXdata(KxDbLegacyContext& context, KxDbXdCursor& cursor);
/// Stores the context's current view in its entity record's extended data, and its number in the
/// record.
Ozra::ErrorStatus kxdbStoreHostVportXdata(KxDbLegacyContext& context);
