#pragma once

// A multiline style is the same run of groups in DXF and in a style file. A style file holds each
// style after a line "MLSTYLE", two lines to a group, with its angles in degrees, up to a group 0.

#include <string>

#include "database/include/dxf_filer.h"

struct KxAfFile;

struct KxDbMlineStyleGroup {
    enum Code {
        kName = 2,
        kDescription = 3,
        kLinetype = 6,
        kOffset = 49,
        kStartAngle = 51,
        kEndAngle = 52,
        kColor = 62,
        kFlags = 70,
        kElementCount = 71,
    };

    int code = 0;
    std::string text;
    double real = 0;  ///< an angle is in radians
    int integer = 0;
};

/// The groups of a DXF filer or, if that is null, of a style file.
class KxDbMlineStyleGroups {
public:
    KxDbMlineStyleGroups(KxDbDxfFiler* filer, KxAfFile* file) : m_filer(filer), m_file(file) {}

    /// Goes to the next style of a file. False when there is none.
    bool seekStyle();
    /// A file's group 0 is eEndOfObject.
    Ozra::ErrorStatus read(KxDbMlineStyleGroup& group);
    /// Has the group that was read last come again.
    void pushBack();

    void writeStart();
    void write(int code, const std::string& text);
    void write(int code, int value);
    void write(int code, double value);
    void writeEnd();

private:
    Ozra::ErrorStatus readFromFiler();
    Ozra::ErrorStatus readFromFile();
    bool readLine(std::string& line);

    KxDbDxfFiler* m_filer;
    KxAfFile* m_file;
    KxDbMlineStyleGroup m_last;
    bool m_repeatLast = false;
};
