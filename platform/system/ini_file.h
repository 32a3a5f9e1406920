#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Sections of `name=value` lines, in the order of the file. Names are case-blind, and of two equal
/// ones the first holds. Blanks around names and values, one pair of quotes around a value, and
/// lines that begin with `;` are dropped.
class IniFile {
public:
    struct Entry {
        std::string name;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    static IniFile parse(std::string_view text);

    /// Nothing if the file cannot be read.
    static std::optional<IniFile> read(const std::string& path);

    const std::vector<Section>& sections() const { return m_sections; }
    const Section* section(std::string_view name) const;
    std::optional<std::string> value(std::string_view section, std::string_view name) const;

    /// False if the text had a line that is neither a section, an entry in one, nor a comment.
    bool isWellFormed() const { return m_wellFormed; }

    void setValue(std::string_view section, std::string_view name, std::string_view value);
    void removeValue(std::string_view section, std::string_view name);

    /// The sections as the text of a file, without the comments.
    std::string text() const;

private:
    void parseLine(std::string_view line);

    std::vector<Section> m_sections;
    bool m_wellFormed = true;
};

}  // namespace platform
