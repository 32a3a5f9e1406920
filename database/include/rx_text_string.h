#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/include/rx_object.h"

/// 8-bit text as a runtime object. Comparisons go byte by byte, so case matters.
class KxRxTextString : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxTextString);

    KxRxTextString() = default;
    explicit KxRxTextString(const char* text);
    KxRxTextString(const KxRxTextString& other);
    KxRxTextString& operator=(const KxRxTextString& other);

    KxRxObject* clone() const override;
    bool isEqualTo(const KxRxObject* other) const override;
    KxRx::Ordering comparedTo(const KxRxObject* other) const override;

    virtual KxRxTextString& operator=(const char* text);
    /// Null while the string has never held a text.
    virtual const char* getAsciiPtr() const;
    virtual operator const char*() const;
    virtual void cpyFromAscii(const char* text);
    /// A copy for the caller to `free`; null for an empty string.
    virtual char* cpyToAscii() const;
    /// The byte, sign-extended; 0 beyond the end.
    virtual std::uint32_t getChar(std::uint32_t position) const;
    virtual std::uint32_t operator[](std::uint32_t position) const;
    /// False beyond the end, and for a character above 255.
    virtual bool setChar(std::uint32_t position, std::uint32_t character);
    virtual void copy(const KxRxTextString* other);
    virtual void cat(const KxRxTextString* other);
    virtual std::uint32_t len() const;
    virtual KxRx::Ordering cmp(const KxRxTextString* other) const;

protected:
    void initStrData();
    void killStrData();

private:
    std::optional<std::string> m_text;
};
