#pragma once

#include <QString>
#include <vector>

/// One line of a list of layers, blocks, views or external references.
struct NameListItem {
    static constexpr int kNoData = -1;

    QString text;
    int data = kNoData;       ///< the index in the drawing's table
    bool isSelected = false;  ///< shown; in a list of views, the one in force
};

/// What a sheet view fills for a dialog, and takes back from it.
using NameList = std::vector<NameListItem>;
