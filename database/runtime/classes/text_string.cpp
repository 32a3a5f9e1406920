/*
 * Implements the text string over an optional std::string, so that no text and an empty text are
 * two states. The pointer accessor tells them apart, while length and comparison treat them alike.
 * Assignment ends in cpyFromAscii, whereas cloning uses the copy constructor and so keeps the
 * exact state.
 */
#include <climits>
#include <cstring>

#include "database/include/rx_text_string.h"
#include "database/runtime/classes/ordering.h"

namespace {

std::string_view textOf(const KxRxTextString* string) {
    if (!string || string->len() == 0) return {};
    return {string->getAsciiPtr(), string->len()};
}

}  // namespace

KXRX_DEFINE_CLASS(KxRxTextString, KxRxObject);

KxRxTextString::KxRxTextString(const char* text) {
    KxRxTextString::cpyFromAscii(text);
}

KxRxTextString::KxRxTextString(const KxRxTextString& other) = default;

KxRxTextString& KxRxTextString::operator=(const KxRxTextString& other) {
    copy(&other);
    return *this;
}

KxRxTextString& KxRxTextString::operator=(const char* text) {
    cpyFromAscii(text);
    return *this;
}

KxRxObject* KxRxTextString::clone() const {
    return new KxRxTextString(*this);
}

bool KxRxTextString::isEqualTo(const KxRxObject* other) const {
    return comparedTo(other) == KxRx::kEqual;
}

// Null and objects of another class are not orderable, which makes isEqualTo false for them.
KxRx::Ordering KxRxTextString::comparedTo(const KxRxObject* other) const {
    const auto* otherString = dynamic_cast<const KxRxTextString*>(other);
    return otherString ? cmp(otherString) : KxRx::kNotOrderable;
}

const char* KxRxTextString::getAsciiPtr() const {
    return m_text ? m_text->c_str() : nullptr;
}

KxRxTextString::operator const char*() const {
    return getAsciiPtr();
}

// A null or empty source empties an existing text but does not create one: a string that never had
// a text still answers a null pointer.
void KxRxTextString::cpyFromAscii(const char* text) {
    if (text && *text) {
        m_text = text;
    } else if (m_text) {
        m_text->clear();
    }
}

char* KxRxTextString::cpyToAscii() const {
    return len() > 0 ? strdup(m_text->c_str()) : nullptr;
}

std::uint32_t KxRxTextString::getChar(std::uint32_t position) const {
    // The byte is sign-extended: 0xE9 comes back as 0xFFFFFFE9, which setChar refuses as above
    // UCHAR_MAX.
    return position < len() ? static_cast<signed char>((*m_text)[position]) : 0;
}

std::uint32_t KxRxTextString::operator[](std::uint32_t position) const {
    return getChar(position);
}

bool KxRxTextString::setChar(std::uint32_t position, std::uint32_t character) {
    if (position >= len() || character > UCHAR_MAX) return false;
    (*m_text)[position] = static_cast<char>(character);
    return true;
}

void KxRxTextString::copy(const KxRxTextString* other) {
    cpyFromAscii(other ? other->getAsciiPtr() : nullptr);
}

void KxRxTextString::cat(const KxRxTextString* other) {
    // The sum is built in a new string before the assignment, so a string can be appended to
    // itself.
    if (other && other->m_text) m_text = m_text.value_or("") + *other->m_text;
}

std::uint32_t KxRxTextString::len() const {
    return m_text ? m_text->size() : 0;
}

KxRx::Ordering KxRxTextString::cmp(const KxRxTextString* other) const {
    return KxRx::compareTexts(textOf(this), textOf(other));
}

void KxRxTextString::initStrData() {
    m_text.reset();
}

void KxRxTextString::killStrData() {
    initStrData();
}
