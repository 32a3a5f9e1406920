// The header's variables that have no place in the header section.

#include <charconv>
#include <cstring>

#include "database/include/memory.h"
#include "database/tables/dictionary_var.h"
#include "database/tables/header/header.h"

namespace {

constexpr char kProjectName[] = "ProjectName";
constexpr char kAnglePlaces[] = "dimadec";
constexpr char kDecimalSeparator[] = "dimdsep";
constexpr char kIndexControl[] = "indexctl";

constexpr size_t kMaxProjectNameLength = 31;
constexpr int kMaxAnglePlaces = 8;
constexpr int kMaxIndexControl = 3;

/// The lowest value also stands for a variable that is absent or unsound.
Ozra::ErrorStatus readNumber(const KxDbImpHeader& header, const char* name, int lowest, int highest,
                             int& value) {
    value = lowest;
    if (!header.isCurrent()) return Ozra::eWrongDatabase;

    std::string text;
    if (!kxdbReadDictionaryVar(header.database(), name, text)) return Ozra::eOk;

    text.erase(0, text.find_first_not_of(" \t+"));
    int number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec != std::errc() || number < lowest || number > highest) return Ozra::eOutOfRange;

    value = number;
    return Ozra::eOk;
}

Ozra::ErrorStatus storeText(KxDbDatabase* database, const char* name, const char* text,
                            size_t maxLength) {
    if (text && std::strlen(text) > maxLength) return Ozra::eStringTooLong;
    return kxdbStoreDictionaryVar(database, name, text);
}

}  // namespace

Ozra::ErrorStatus KxDbImpHeader::getProjectName(char*& copy) const {
    std::string name;
    kxdbReadDictionaryVar(m_database, kProjectName, name);
    return newString(name.c_str(), copy);
}

Ozra::ErrorStatus KxDbImpHeader::setProjectName(const char* name) {
    return storeText(m_database, kProjectName, name, kMaxProjectNameLength);
}

Ozra::ErrorStatus KxDbImpHeader::dimadec(int& places) const {
    return readNumber(*this, kAnglePlaces, -1, kMaxAnglePlaces, places);
}

Ozra::ErrorStatus KxDbImpHeader::setDimadec(int places) {
    if (!isCurrent()) return Ozra::eWrongDatabase;
    return kxdbStoreDictionaryVar(m_database, kAnglePlaces, std::to_string(places).c_str());
}

Ozra::ErrorStatus KxDbImpHeader::dimdsep(char*& copy) const {
    std::string separator;
    if (isCurrent()) kxdbReadDictionaryVar(m_database, kDecimalSeparator, separator);
    return newString(separator.c_str(), copy);
}

Ozra::ErrorStatus KxDbImpHeader::setDimdsep(const char* separator) {
    if (!isCurrent()) return Ozra::eWrongDatabase;
    return storeText(m_database, kDecimalSeparator, separator, 1);
}

Ozra::ErrorStatus KxDbImpHeader::indexctl(int& value) const {
    return readNumber(*this, kIndexControl, 0, kMaxIndexControl, value);
}
