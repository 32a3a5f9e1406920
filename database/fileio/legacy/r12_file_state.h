#pragma once

// What the reader of release-12 files keeps between the steps of one read.

#include "database/fileio/legacy/r12/header_items.h"

/// The header items, bound to the image that a read fills, and the item that the read is at.
class KxDbR12HeaderItemStore {
public:
    KxDbR12HeaderItemStore() : m_items(kxdbR12HeaderItems(image)) {}
    // The items point into the store's own image.
    KxDbR12HeaderItemStore(const KxDbR12HeaderItemStore&) = delete;
    KxDbR12HeaderItemStore& operator=(const KxDbR12HeaderItemStore&) = delete;

    const KxDbR12HeaderItem& current() const { return m_items[size_t(m_selected)]; }
    int selected() const { return m_selected; }
    void select(int index) { m_selected = index; }

    /// What the items are read into.
    KxDbR12HeaderImage image;
    /// The index of the item that is to be read next; the item count once all are read.
    int counter = 0;

private:
    std::vector<KxDbR12HeaderItem> m_items;
    int m_selected = 0;
};

struct KxDbR12FileState {
    /// Where the sections lie in the file whose header was read last.
    KxDbR12Directory directory;
    /// What a file gets for the header items that it lacks.
    KxDbR12HeaderImage headerDefaults;
    KxDbR12HeaderItemStore headerItems;
    /// Set when the read had to fall back on the drawing's second header.
    bool usesSecondHeader = false;
};
