/*
 * Packs messages into one binary file: a header, the blocks of records, a table of modules, a
 * table of blocks, then a length and a signature. The messages are first gathered into blocks by
 * module and number, and the blocks are then laid end to end while their offsets go into the
 * tables. This relies on Texts being sorted, since a message is only ever added to the last block
 * of the last module.
 */
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "data/text_compiler/writers.h"
#include "database/runtime/message_format.h"

namespace {

constexpr int kMessagesPerBlock = 16;
constexpr char kDescription[] = "Brisca messages";

void appendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> 8 * i);
}

void appendBigEndian16(std::string& bytes, size_t value) {
    bytes += static_cast<char>(value >> 8);
    bytes += static_cast<char>(value);
}

void appendRecord(std::string& block, int number, const std::string& text) {
    // The closing zero is part of the body, so it is scrambled and counted with the text.
    std::string body = text + '\0';
    Xmf::scramble(body);

    std::string record;
    appendBigEndian16(record, number);
    record += static_cast<char>(Xmf::kText);
    // The length covers header and body, but not the padding byte added below.
    appendBigEndian16(record, Xmf::kRecordHeaderSize + body.size());
    record.resize(Xmf::kRecordHeaderSize);
    block += record + body;
    // Keeps the next record at an even offset within the block.
    if (block.size() % 2 != 0) block += '\0';
}

/// The blocks of each module. Where the numbering has gaps, a block may be empty.
struct Module {
    int highestNumber = 0;
    std::vector<std::string> blocks;
};

std::vector<Module> gatherModules(const Texts& texts) {
    std::vector<Module> modules;
    for (const auto& [id, text] : texts) {
        if (id.number < 1 || id.number > Xmf::kMaxMessageNumber) {
            throw std::runtime_error("no message can have the number " + std::to_string(id.number));
        }
        // Ids come in ascending order, so this never drops a module. Module numbers that are
        // skipped leave modules without blocks, whose highest number is 0.
        modules.resize(id.module + 1);
        Module& module = modules.back();
        module.highestNumber = id.number;
        // Number 16 still falls into the first block, as 15 / 16 + 1 = 1, and 17 opens the second.
        module.blocks.resize((id.number - 1) / kMessagesPerBlock + 1);
        appendRecord(module.blocks.back(), id.number, text);
        // The block table has only two bytes for a block's size.
        if (module.blocks.back().size() > Xmf::kMaxBlockSize) {
            throw std::runtime_error("module " + std::to_string(id.module) + " is too wordy");
        }
    }
    return modules;
}

std::string header(int moduleCount, int blockCount, int indexOffset) {
    std::int32_t fields[Xmf::kFieldCount] = {};
    fields[Xmf::kModuleCountField] = moduleCount;
    fields[Xmf::kIndexOffsetField] = indexOffset;
    fields[Xmf::kMessagesPerBlockField] = kMessagesPerBlock;
    fields[Xmf::kBlockCountField] = blockCount;
    fields[Xmf::kBudgetField] = Xmf::kNoBudget;

    // The resizing fills with zeros, so the version lands at its fixed offset whatever the length
    // of the description.
    std::string bytes(Xmf::kDescriptionOffset, '\0');
    bytes += kDescription;
    bytes.resize(Xmf::kVersionOffset);
    appendLittleEndian(bytes, Xmf::kVersion, 2);
    for (const std::int32_t field : fields) appendLittleEndian(bytes, field, 4);
    return bytes;
}

}  // namespace

std::string compileMessages(const Texts& texts) {
    const std::vector<Module> modules = gatherModules(texts);
    std::string blocks;
    std::string moduleTable;
    std::string blockTable;
    int blockCount = 0;
    for (const Module& module : modules) {
        appendLittleEndian(moduleTable, module.highestNumber, 2);
        // The index of the module's first block in the block table, counted across all modules.
        appendLittleEndian(moduleTable, blockCount, 4);
        for (const std::string& block : module.blocks) {
            appendLittleEndian(blockTable, Xmf::kBlockInUse, 2);
            appendLittleEndian(blockTable, block.size(), 2);
            // Offsets count from the start of the file, so the header has to come out exactly
            // kHeaderSize long. The entry is made before the block is appended.
            appendLittleEndian(blockTable, Xmf::kHeaderSize + blocks.size(), 4);
            blocks += block;
            ++blockCount;
        }
    }

    std::string file = header(modules.size(), blockCount, Xmf::kHeaderSize + blocks.size());
    file += blocks + moduleTable + blockTable;
    // The length is taken before the append, so it counts neither itself nor the signature.
    appendLittleEndian(file, file.size(), 4);
    file.append(Xmf::kSignature.begin(), Xmf::kSignature.end());
    return file;
}
