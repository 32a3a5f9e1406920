#pragma once

#include <optional>

#include "database/core/entity_impl.h"
#include "database/entities/entity_filing.h"
#include "database/include/ole_frame.h"

class KxDbImpFrame : public KxDbImpEntity {};

class KxDbImpOleFrame : public KxDbImpFrame {
public:
    KxDbImpOleFrame() : KxDbImpOleFrame(1) {}

    /// Null when the frame has no data.
    KxDbOleData* oleData();
    /// Copies the bytes.
    void setOleData(const KxDbOleData* data);
    /// Whether the data was read into a drawing that was not the current one.
    bool isForeign() const { return m_isForeign; }

    /// The host alone knows where the item is, so the extents stay as they are.
    Ozra::ErrorStatus getGeomExtents(KxDbExtents& /*extents*/) const override { return Ozra::eOk; }
    bool worldDraw(KxGiWorldDraw* /*draw*/) override { return false; }
    void viewportDraw(KxGiViewportDraw* draw) override;
    KXDB_DECLARE_FILING();

protected:
    explicit KxDbImpOleFrame(uint16_t version) : m_version(version) {}

private:
    virtual const char* subclassName() const { return "KxDbOleFrame"; }

    std::optional<KxDbOleData> m_data;
    bool m_isForeign = false;
    uint16_t m_version;
};

class KxDbImpOle2Frame : public KxDbImpOleFrame {
public:
    KxDbImpOle2Frame() : KxDbImpOleFrame(2) {}

private:
    const char* subclassName() const override { return "KxDbOle2Frame"; }
};
