#pragma once

#include <vector>

#include "database/fileio/dwg/file_header.h"
#include "database/include/date.h"

/// A gap between the object records of a file.
struct KxDbDwgFreeBlock {
    uint32_t position = 0;  ///< 0 for none.
    uint32_t links[2] = {};
    uint32_t size = 0;
};

/// The section of a drawing file that lists its gaps by their size. This library writes a file
/// whole, and so leaves none.
class KxDbDwgFreeSpaceSection {
public:
    struct SizeClass {
        uint32_t limit = 0;
        KxDbDwgFreeBlock block = {};
    };

    /// Reads the section if both are given.
    explicit KxDbDwgFreeSpaceSection(KxDbDwgFiler* filer = nullptr,
                                     const KxDbDwgFileHeader* header = nullptr);

    void initialize();
    /// Binds the filer, which stays the caller's, and reads the section if the header locates one.
    Ozra::ErrorStatus dwgIn(KxDbDwgFiler* filer, const KxDbDwgFileHeader* header);
    /// Writes the section at the position of the bound filer.
    Ozra::ErrorStatus dwgOut(int64_t& position, int64_t& size) const;
    /// Measures the bound filer's file, and notes the result.
    int64_t fileSize();
    void unbind() { m_filer = nullptr; }

    uint32_t firstCount = 0;
    uint32_t handleCount = 0;
    KxDbDate updateDate;
    uint32_t firstObjectOffset = 0;
    std::vector<SizeClass> sizeClasses;
    uint32_t objectMapOffset = 0;
    int64_t notedFileSize = 0;

private:
    Ozra::ErrorStatus dwgInFields();

    KxDbDwgFiler* m_filer = nullptr;
};
