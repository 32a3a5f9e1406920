#pragma once

#include <cstdint>
#include <vector>

#include "database/include/dwg_filer.h"

/// The head of a drawing file of release 13 or 14: its version, its code page, and where its
/// sections lie. A section at offset 0 is absent.
class KxDbDwgFileHeader {
public:
    enum Section { kVariables = 0, kClasses = 1, kObjectMap = 2, kFreeSpace = 3, kMeasurement = 4 };

    KxDbDwgFileHeader();

    /// With the checksum and the sentinel.
    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer);
    Ozra::ErrorStatus dwgOutChecked(KxDbDwgFiler* filer) const;
    /// Without them. The version is the filer's.
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer, bool skipImageSeeker);
    Ozra::ErrorStatus dwgOut(KxDbDwgFiler* filer, bool omitImageSeeker) const;

    int fileSize() const;
    static constexpr int fixedLocatorCount() { return kMeasurement + 1; }
    int extraLocatorCount() const {
        return static_cast<int>(m_locators.size()) - fixedLocatorCount();
    }

    uint32_t sectionOffset(Section section) const { return m_locators[section].offset; }
    uint32_t sectionSize(Section section) const { return m_locators[section].size; }
    void setSectionOffset(Section section, int64_t offset) {
        m_locators[section].offset = static_cast<uint32_t>(offset);
    }
    void setSectionSize(Section section, int64_t size) {
        m_locators[section].size = static_cast<uint32_t>(size);
    }

    /// Where the preview image lies.
    uint32_t imageSeeker() const { return m_imageSeeker; }
    void setImageSeeker(int64_t offset) { m_imageSeeker = static_cast<uint32_t>(offset); }
    int codePage() const { return m_codePage; }
    void setCodePage(int index) { m_codePage = static_cast<uint8_t>(index); }

    // Sections that this library does not know are carried through unchanged.
    void setExtraSectionOffset(int index, int64_t offset) {
        extra(index).offset = static_cast<uint32_t>(offset);
    }
    /// The filer's position stays.
    Ozra::ErrorStatus readExtraSection(int index, KxDbDwgFiler* filer);
    Ozra::ErrorStatus writeExtraSection(int index, KxDbDwgFiler* filer);

private:
    struct Locator {
        uint8_t number = 0;
        uint32_t offset = 0;
        uint32_t size = 0;
        std::vector<uint8_t> bytes;  ///< Of an extra section, once it has been read.
    };

    Locator& extra(int index) { return m_locators[fixedLocatorCount() + index]; }

    std::vector<Locator> m_locators;
    uint32_t m_imageSeeker = 0;
    uint8_t m_codePage = 0;
    // Written back as they were read.
    uint16_t m_keptWord = 0;
    uint8_t m_keptByte = 0;
    /// Locators may overlap, but what is read of them never exceeds the size of the file.
    int64_t m_extraBytesRead = 0;
};
