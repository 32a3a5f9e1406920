/*
 * Reads and writes the head of a drawing file: tag, maintenance byte, kind, image seeker, kept
 * values and a counted list of locators. dwgIn and dwgOutChecked wrap the plain field methods with
 * a checksum and a sentinel. Locators beyond the fixed ones belong to extra sections, whose bytes
 * are held in memory between readExtraSection and writeExtraSection.
 */
#include "database/fileio/dwg/file_header.h"

#include <climits>
#include <cstring>

#include "database/core/legacy/legacy_services.h"
#include "database/fileio/dwg/dwg_version.h"
#include "database/fileio/dwg/file_code_page.h"
#include "database/fileio/dwg/sentinel.h"
#include "database/include/library.h"

namespace {

constexpr int kTagSize = 11;
// One byte for the number and four each for offset and size: 1 + 4 + 4.
constexpr int kLocatorSize = 9;
constexpr char kFileKind = 1;
constexpr KxDbSentinel kSentinel = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                    0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};

}  // namespace

KxDbDwgFileHeader::KxDbDwgFileHeader() : m_locators(fixedLocatorCount()) {
    // The fixed locators are looked up by their place in the list, so place and number start out
    // equal.
    for (uint8_t number = 0; number < fixedLocatorCount(); ++number)
        m_locators[number].number = number;
}

int KxDbDwgFileHeader::fileSize() const {
    return kxdbEmptyDwgHeaderSize() + kLocatorSize * extraLocatorCount();
}

Ozra::ErrorStatus KxDbDwgFileHeader::dwgIn(KxDbDwgFiler* filer) {
    filer->controller().startCrc();
    const Ozra::ErrorStatus status = dwgInFields(filer, false);
    // The checksum has to stop before the stored one is read, or it would take in those two bytes
    // and could not match.
    filer->controller().stopCrc();
    if (status != Ozra::eOk) return status;
    const auto stored = filer->next<uint16_t>();
    if (filer->isOk() && kxdbCrcCheckOption() && stored != filer->controller().crc())
        return Ozra::eDwgCRCDoesNotMatch;
    return kxdbReadSentinel(filer, kSentinel);
}

Ozra::ErrorStatus KxDbDwgFileHeader::dwgInFields(KxDbDwgFiler* filer, bool skipImageSeeker) {
    char tag[kTagSize + 1] = {};
    char maintenance = 0;
    char kind = 0;
    uint32_t count = 0;
    filer->readBytes(tag, kTagSize);
    // Both are read to move past them; neither value is kept.
    filer->read(maintenance, kind);
    if (!skipImageSeeker) filer->read(m_imageSeeker);
    if (filer->read(m_keptWord, m_codePage, m_keptByte, count) != Ozra::eOk)
        return filer->filerStatus();

    // The count is checked before it sizes the list, so a damaged one cannot ask for a huge
    // allocation. With 90 bytes left, at most 90 / 9 = 10 locators pass. Counts up to the fixed
    // number need no check, as that many exist anyway.
    if (count > fixedLocatorCount() && filer->bitsLeft() / CHAR_BIT / kLocatorSize < count)
        return Ozra::eDwgObjectImproperlyRead;
    // The list never falls below the fixed locators, which the section accessors index without a
    // check. With a count of 3, the last two keep what they held.
    m_locators.resize(std::max<uint32_t>(count, fixedLocatorCount()));
    for (Locator& locator : std::span(m_locators).first(count))
        filer->read(locator.number, locator.offset, locator.size);
    if (!filer->isOk()) return filer->filerStatus();

    if (!kxdbIsListedDwgTag(tag)) return Ozra::eInvalidDwgVersion;
    if (kxdbDwgCodeForTag(tag) < KxDwgVersion::kEarlyRelease14)
        setCodePage(kxdbRelease13FileCodePage(m_codePage));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbDwgFileHeader::dwgOut(KxDbDwgFiler* filer, bool omitImageSeeker) const {
    KxDbDwgVersion version{};
    KxDb::MaintenanceReleaseVersion maintenance{};
    filer->dwgVersion(version, maintenance);
    if (!kxdbDwgTagForCode(version)) return Ozra::eInvalidDwgVersion;
    std::string tag = kxdbDwgTagForCode(version);
    // Pads the tag with zero bytes to its full width: a six-character tag gets five.
    tag.resize(kTagSize);

    for (const char character : tag) filer->writeChar(character);
    filer->write(static_cast<char>(maintenance), kFileKind);
    if (!omitImageSeeker) filer->write(m_imageSeeker);
    filer->write(m_keptWord, m_codePage, m_keptByte, static_cast<uint32_t>(m_locators.size()));
    for (const Locator& locator : m_locators)
        filer->write(locator.number, locator.offset, locator.size);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbDwgFileHeader::dwgOutChecked(KxDbDwgFiler* filer) const {
    filer->controller().startCrc();
    if (const auto status = dwgOut(filer, false); status != Ozra::eOk) return status;
    filer->writeUInt16(filer->controller().crc());
    return kxdbWriteSentinel(filer, kSentinel);
}

Ozra::ErrorStatus KxDbDwgFileHeader::readExtraSection(int index, KxDbDwgFiler* filer) {
    Locator& locator = extra(index);
    // Takes the earlier bytes of this section off the total, so that reading it again does not
    // count it twice.
    m_extraBytesRead -= std::ssize(locator.bytes);
    locator.bytes.clear();
    const int64_t position = filer->tell();
    filer->seek(0, KxDb::kSeekEnd);
    Ozra::ErrorStatus status = Ozra::eDwgObjectImproperlyRead;
    // The limit is on the sum over the extra sections. In a file of 1000 bytes with 700 already
    // read, a locator of 400 is refused.
    if (m_extraBytesRead + locator.size <= filer->tell())
        status = filer->seek(locator.offset, KxDb::kSeekStart);
    if (status == Ozra::eOk) status = filer->readByteArray(locator.bytes, locator.size);
    m_extraBytesRead += std::ssize(locator.bytes);
    filer->seek(position, KxDb::kSeekStart);
    return status;
}

Ozra::ErrorStatus KxDbDwgFileHeader::writeExtraSection(int index, KxDbDwgFiler* filer) {
    Locator& locator = extra(index);
    // The size follows the bytes in memory, so this must run before dwgOut writes the locators. A
    // section that was not read gets size 0.
    locator.size = static_cast<uint32_t>(locator.bytes.size());
    return filer->writeBytes(locator.bytes.data(), locator.bytes.size());
}
