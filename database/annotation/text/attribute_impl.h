/*
 * Declares what an attribute adds to a text, and what a definition adds to an attribute. The
 * definition inherits the fields, the flags and the DXF helpers, but goes back to the text's way
 * of finding its block and passing on changes, because the attribute's way leads through an owning
 * entity.
 */
#pragma once

#include "database/annotation/text/text_impl.h"
#include "database/include/attribute.h"

class KxDbImpAttribute : public KxDbImpText {
public:
    static constexpr int16_t kLegacyType = 16;

    // Bits of one byte that is filed as it stands, so the numbers must not change.
    enum Flag : uint8_t { kInvisible = 1, kConstant = 2, kVerifiable = 4, kPreset = 8 };

    std::string tag;
    uint16_t fieldLength = 0;
    uint8_t attributeFlags = 0;

    bool has(Flag flag) const { return (attributeFlags & flag) != 0; }
    // Leaves the other bits alone: with flags 9, turning kConstant on gives 11, and turning
    // kInvisible off then gives 10.
    Ozra::ErrorStatus setFlag(Flag flag, bool on) {
        return change(attributeFlags, on ? attributeFlags | flag : attributeFlags & ~flag);
    }
    /// Null when the owner cannot be had, or is no entity.
    virtual KxDbImpEntity* ownerEntityImp() const;

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    /// The block that holds the block reference.
    KxDbObjectId blockId() const override;
    void xmitPropagateModify() const override;
    bool worldDraw(KxGiWorldDraw* draw) override;
    KXDB_DECLARE_FILING();

protected:
    /// By ATTMODE.
    bool isShownIn(KxGiWorldDraw* draw) const;
    bool dxfInAttributeGroup(const resbuf& group);
    Ozra::ErrorStatus dxfOutAttributeGroups(KxDbDxfFiler* filer) const;
};

class KxDbImpAttributeDefinition : public KxDbImpAttribute {
public:
    static constexpr int16_t kLegacyType = 15;

    std::string prompt;

    KXDB_DECLARE_LEGACY_FORM();
    int16_t legacyType() const override { return signedLegacyType(kLegacyType); }
    /// Fatal: a definition belongs to a block.
    KxDbImpEntity* ownerEntityImp() const override;
    // Has to stay overridden: the attribute's version asks ownerEntityImp, which is fatal here.
    KxDbObjectId blockId() const override { return KxDbImpText::blockId(); }
    void xmitPropagateModify() const override { KxDbImpText::xmitPropagateModify(); }
    bool worldDraw(KxGiWorldDraw* draw) override;
    KXDB_DECLARE_FILING();
};
