#pragma once

#include <string>

/// Starts the view engine. The application ends it with `dwgTerm`.
class CQvEngine {
public:
    CQvEngine();

    void LoadDefaultShx(const std::string& directory, const std::string& fileName);
};
