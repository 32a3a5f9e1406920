#pragma once

#include <numbers>
#include <string>
#include <vector>

#include "database/core/object_impl.h"
#include "database/include/color.h"
#include "database/include/mline_style.h"

struct KxAfFile;

/// One line of a multiline.
struct KxDbMlineStyleElement {
    double offset = 0;  ///< from the path, before the multiline's scale
    uint16_t colorIndex = KxCmColor::kByBlock;
    KxDbObjectId linetype;  ///< null is continuous
};

class KxDbImpMlineStyle : public KxDbImpObject {
public:
    using Element = KxDbMlineStyleElement;

    static constexpr size_t kMaxNameLength = 31;
    static constexpr size_t kMaxDescriptionLength = 255;
    static constexpr size_t kMaxElements = 16;

    /// As a drawing file has them. DXF and style files order them differently.
    enum Flag : int16_t {
        kShowMiters = 1,
        kFilled = 2,
        kStartSquareCap = 16,
        kStartRoundCap = 32,
        kStartInnerArcs = 64,
        kEndSquareCap = 256,
        kEndRoundCap = 512,
        kEndInnerArcs = 1024,
    };

    struct Data {
        int16_t flags = 0;
        int16_t fillColor = KxCmColor::kByLayer;
        double startAngle = std::numbers::pi / 2;
        double endAngle = std::numbers::pi / 2;
        std::string name;
        std::string description;
        std::vector<Element> elements;
    };

    const Data& data() const { return m_data; }
    bool hasFlag(Flag flag) const { return (m_data.flags & flag) != 0; }
    bool hasElement(int index) const {
        return index >= 0 && size_t(index) < m_data.elements.size();
    }
    /// For the legacy engine: an element with its linetype's index, which is -1 for none.
    Ozra::ErrorStatus getElementLinetypeIndex(int index, double& offset, int& colorIndex,
                                              int32_t& linetypeIndex) const;

    void initMlineStyle();
    void setName(const char* name);
    void setDescription(const char* description);
    void setFlag(Flag flag, bool on);
    void setFillColor(int colorIndex);
    Ozra::ErrorStatus setAngle(double Data::*angle, double value);
    /// Answers where it went.
    int addElement(const Element& element);
    Ozra::ErrorStatus setElement(int& index, const Element& element);
    Ozra::ErrorStatus removeElementAt(int index);

    /// These work on the filer or, if that is null, on a style file. Reading a whole style ends
    /// with eEndOfObject.
    virtual Ozra::ErrorStatus readStyle(KxDbDxfFiler* filer, KxAfFile* file);
    virtual Ozra::ErrorStatus writeStyle(KxDbDxfFiler* filer, KxAfFile* file) const;

    Ozra::ErrorStatus wblockClone(KxRxObject* owner, KxDbObject*& clone, KxDbIdMapping& mapping,
                                  bool isPrimary) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
    void copyFrom(const KxRxObject* /*other*/) override {}

private:
    class Reader;

    Data m_data;
};
