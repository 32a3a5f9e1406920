#pragma once

// The module's own compiled message file, modeler.xmx beside the module. The drawing database's
// reader holds the database's file, so the module reads its own.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace modeler {

class MessageFile {
public:
    /// False, holding nothing, for a file that is missing or not a message file.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_isOpen; }
    /// Null when the file has no such message.
    const char* text(int module, int number);

private:
    struct Module {
        int highestNumber = 0;
        int firstBlock = 0;
    };
    struct Block {
        int size = 0;
        int offset = 0;
    };

    std::optional<std::string> find(int module, int number) const;

    std::vector<char> m_data;
    std::vector<Module> m_modules;
    std::vector<Block> m_blocks;
    int m_messagesPerBlock = 0;
    bool m_isOpen = false;
    std::map<std::pair<int, int>, std::string> m_texts;
};

/// The file of the loaded module, and where it lies.
MessageFile& messageFile();
std::string messageFilePath();

}  // namespace modeler
