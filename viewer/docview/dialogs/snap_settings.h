#pragma once

#include "viewer/support/form_dialog.h"

class CQvView;
class CSettingsOptGroup;
class CSettings2OptGroup;
class CSnapMarkerPage;
class CSnapModePage;

/// The snap modes and the snap marker. OK stores them in the groups, and where the user asks for
/// it in the application's too.
class CRedlinePropSheet : public FormDialog {
public:
    explicit CRedlinePropSheet(CQvView& view);
    CRedlinePropSheet(CSettingsOptGroup& snap, CSettings2OptGroup& marker, bool allowsMarkup,
                      int backgroundMode, QWidget* parent = nullptr);

    void accept() override;

private:
    CSnapModePage* m_modes;
    CSnapMarkerPage* m_marker;
};
