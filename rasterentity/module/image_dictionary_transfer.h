#pragma once

#include "database/include/editor.h"

/// Carries the image dictionary of a drawing that is inserted into another: copies it whole when
/// the destination has none, and otherwise copies in the definitions of new names and maps those
/// of known names onto the destination's own.
class ImageDictInsertReactor : public KxEditorReactor {
public:
    void insertCloned(KxDbDatabase* to, KxDbIdMapping& mapping, KxDbDatabase* from) override;
};

/// The transfer itself; a failure leaves in place what was cloned or mapped so far.
Ozra::ErrorStatus transferImageDictionary(KxDbDatabase* to, KxDbIdMapping& mapping,
                                          KxDbDatabase* from);
