/*
 * Finds the needed libraries by walking an ELF file's section headers to the first dynamic
 * section, then looking up each name in the string table linked to it. All reads go through
 * ElfFile, which checks them against the file's length, so an offset from a damaged file ends as
 * nothing instead of a wild read. The ELF header must be accepted before any section is looked up,
 * since the section arithmetic rests on its fields.
 */
#include "tests/headless/tests/dynamic_section.h"

#include <elf.h>

#include <cstring>
#include <fstream>

namespace test {

namespace {

/// Reads records at given offsets of a file, and knows how long the file is.
class ElfFile {
public:
    explicit ElfFile(const std::filesystem::path& file) : m_stream(file, std::ios::binary) {
        std::error_code error;
        m_size = std::filesystem::file_size(file, error);
        // On an error file_size returns the largest value, which would let every offset pass. Zero
        // makes each record read fail, so an absent file yields nothing.
        if (error) m_size = 0;
    }

    /// The record of type T at this offset, or nothing when the file is too short for it.
    template <typename T>
    std::optional<T> recordAt(uint64_t offset) {
        T record;
        if (!read(offset, &record, sizeof(T))) return std::nullopt;
        return record;
    }

    /// The text that starts at this offset of a string table, if it ends inside the table.
    std::optional<std::string> stringAt(const Elf64_Shdr& table, uint64_t offset) {
        if (offset >= table.sh_size) return std::nullopt;
        std::string text(table.sh_size - offset, '\0');
        if (!read(table.sh_offset + offset, text.data(), text.size())) return std::nullopt;
        // The buffer holds the rest of the table, so the first zero byte ends this name. From
        // "a\0b\0" at offset 0 it is found at 1 and the text becomes "a". With no zero byte the
        // name would run out of the table.
        const size_t end = text.find('\0');
        if (end == std::string::npos) return std::nullopt;
        text.resize(end);
        return text;
    }

private:
    bool read(uint64_t offset, void* bytes, uint64_t count) {
        // The first test keeps the subtraction from wrapping, and offset + count is avoided
        // because it could overflow. In a file of 120 bytes, 64 bytes at offset 100 are refused,
        // as only 20 remain.
        if (offset > m_size || m_size - offset < count) return false;
        m_stream.seekg(std::streamoff(offset));
        m_stream.read(static_cast<char*>(bytes), std::streamsize(count));
        return bool(m_stream);
    }

    std::ifstream m_stream;
    uint64_t m_size = 0;
};

bool isElf64LittleEndian(const Elf64_Ehdr& header) {
    // The identification bytes read the same in every class and byte order, so they can be judged
    // before the wider fields. The entry size must match because sectionAt steps by
    // sizeof(Elf64_Shdr).
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
           header.e_shentsize == sizeof(Elf64_Shdr);
}

std::optional<Elf64_Shdr> sectionAt(ElfFile& file, const Elf64_Ehdr& header, uint32_t index) {
    if (index >= header.e_shnum) return std::nullopt;
    return file.recordAt<Elf64_Shdr>(header.e_shoff + uint64_t(index) * sizeof(Elf64_Shdr));
}

std::optional<std::vector<std::string>> neededOf(ElfFile& file, const Elf64_Ehdr& header,
                                                 const Elf64_Shdr& dynamic) {
    const std::optional<Elf64_Shdr> strings = sectionAt(file, header, dynamic.sh_link);
    if (!strings) return std::nullopt;
    std::vector<std::string> needed;
    // Only whole entries are read: a section of 40 bytes gives those at 0 and 16, and the last 8
    // bytes are ignored.
    for (uint64_t offset = 0; offset + sizeof(Elf64_Dyn) <= dynamic.sh_size;
         offset += sizeof(Elf64_Dyn)) {
        const std::optional<Elf64_Dyn> entry = file.recordAt<Elf64_Dyn>(dynamic.sh_offset + offset);
        if (!entry) return std::nullopt;
        // DT_NULL ends the array even when the section has room left after it.
        if (entry->d_tag == DT_NULL) break;
        if (entry->d_tag != DT_NEEDED) continue;
        std::optional<std::string> name = file.stringAt(*strings, entry->d_un.d_val);
        if (!name) return std::nullopt;
        needed.push_back(std::move(*name));
    }
    return needed;
}

}  // namespace

std::optional<std::vector<std::string>> neededLibraries(const std::filesystem::path& file) {
    ElfFile elf(file);
    const std::optional<Elf64_Ehdr> header = elf.recordAt<Elf64_Ehdr>(0);
    if (!header || !isElf64LittleEndian(*header)) return std::nullopt;
    for (uint32_t index = 0; index < header->e_shnum; ++index) {
        const std::optional<Elf64_Shdr> section = sectionAt(elf, *header, index);
        if (!section) return std::nullopt;
        if (section->sh_type == SHT_DYNAMIC) return neededOf(elf, *header, *section);
    }
    // A file without a dynamic section, such as a static program, is valid and needs nothing,
    // hence an empty list and not nullopt.
    return std::vector<std::string>();
}

}  // namespace test
