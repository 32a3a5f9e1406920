#pragma once

#include <memory>

#include "database/core/entity_impl.h"
#include "database/core/legacy/legacy_view.h"
#include "database/entities/entity_filing.h"
#include "database/include/viewport.h"

class KxDbLegacyContext;
struct KxDbLegacyState;

/// The settings that a viewport keeps in its extended data.
using KxDbViewportViewData = KxDbLegacyView;

class KxDbImpViewport : public KxDbImpEntity {
public:
    using View = KxDbViewportViewData;

    static constexpr int16_t kLegacyType = 24;

    /// What a reader leaves for the first close to do.
    enum Pending : uint32_t {
        kTurnOn = 2,
        kMakeCurrent = 4,
        kLoadView = 8,
        kIsOverall = 16,
    };

    // Whoever changes these asserts write access first.
    KxGePoint3d centerPoint;
    double width = 0;
    double height = 0;
    uint32_t pending = 0;
    /// The place among the active viewports that a DXF file gave (group 68), 0 for none. The
    /// reader links the VX records in this order once every viewport of the file is in.
    int16_t stackingPlace = 0;

    KxDbObjectId vxRecordId() const { return m_vxRecordId; }
    /// With the null id, a new viewport makes itself another record.
    void setVXTableRecordId(KxDbObjectId id);
    /// The number of the viewport in files; 0 without a record.
    int32_t vxIndex() const;
    int16_t number() const;
    bool isOn() const;
    Ozra::ErrorStatus setOn(bool on);

    /// The legacy engine's record while the viewport is active, and otherwise its own settings.
    const View& view() const;
    template <class Field>
    Ozra::ErrorStatus setViewValue(Field View::*field, const std::type_identity_t<Field>& value) {
        recordModified();
        if (liveView()) return Ozra::eViewportIsActive;
        ownView().*field = value;
        return Ozra::eOk;
    }
    Ozra::ErrorStatus setViewBits(short View::*field, short bits, bool on);
    Ozra::ErrorStatus setViewHeight(double value) { return setViewValue(&View::height, value); }
    Ozra::ErrorStatus setViewCenter(const KxGePoint2d& center) {
        return setViewValue(&View::center, center);
    }

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    Ozra::ErrorStatus subClose() override;
    Ozra::ErrorStatus subCancel() override;
    void subSetDatabaseDefaults(KxDbDatabase* database) override;

    Ozra::ErrorStatus getGeomExtents(KxDbExtents& extents) const override;
    Ozra::ErrorStatus transformBy(const KxGeMatrix3d& xform) override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    KXDB_DECLARE_FILING();

private:
    const View* liveView() const;
    /// The legacy engine's state of the viewport's drawing while it is current in some context, in
    /// use or not; else null.
    KxDbLegacyState* currentDrawingState() const;
    View& ownView() const;
    bool hasViewGroup(KxDbLegacyContext& context) const;
    void storeView();
    bool isInOwnPaperSpace() const;
    Ozra::ErrorStatus makeVXRecord();
    void finishFirstClose();

    KxDbObjectId m_vxRecordId;
    /// From the first use until the viewport is closed.
    mutable std::unique_ptr<View> m_view;
};
