#pragma once

#include "database/include/text.h"

class KxDbImpAttribute;
class KxDbImpAttributeDefinition;

/// The value that one block reference has for a tag. The value is the text string.
class KxDbAttribute : public KxDbText {
    KXDB_DECLARE_MEMBERS(KxDbAttribute, KxDbImpAttribute);

    KxDbAttribute();
    KxDbAttribute(const KxGePoint3d& position, const char* text, const char* tag,
                  KxDbObjectId style = {});

    /// A copy for the caller to free with delString; null when there is none.
    char* tag() const;
    Ozra::ErrorStatus setTag(const char* tag);
    bool isInvisible() const;
    Ozra::ErrorStatus setInvisible(bool invisible);
    bool isConstant() const;
    bool isVerifiable() const;
    bool isPreset() const;
    uint16_t fieldLength() const;
    Ozra::ErrorStatus setFieldLength(uint16_t length);

protected:
    explicit KxDbAttribute(KxDbSystemInternals* internals) : KxDbText(internals) {}
};

/// Describes, inside a block, a value that each reference of the block carries. The text string is
/// the default value.
class KxDbAttributeDefinition : public KxDbText {
    KXDB_DECLARE_MEMBERS(KxDbAttributeDefinition, KxDbImpAttributeDefinition);

    KxDbAttributeDefinition();
    KxDbAttributeDefinition(const KxGePoint3d& position, const char* text, const char* tag,
                            const char* prompt, KxDbObjectId style = {});

    /// Copies for the caller to free with delString; null when there is none.
    char* prompt() const;
    char* tag() const;
    Ozra::ErrorStatus setPrompt(const char* prompt);
    Ozra::ErrorStatus setTag(const char* tag);

    bool isInvisible() const;
    Ozra::ErrorStatus setInvisible(bool invisible);
    bool isConstant() const;
    Ozra::ErrorStatus setConstant(bool constant);
    bool isVerifiable() const;
    Ozra::ErrorStatus setVerifiable(bool verifiable);
    bool isPreset() const;
    Ozra::ErrorStatus setPreset(bool preset);
    uint16_t fieldLength() const;
    Ozra::ErrorStatus setFieldLength(uint16_t length);

protected:
    explicit KxDbAttributeDefinition(KxDbSystemInternals* internals) : KxDbText(internals) {}
};
