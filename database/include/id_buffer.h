#pragma once

#include "database/include/object.h"

class KxDbImpIdBuffer;

/// A list of object ids. It grows in chunks, and the ids of the newest chunk come first.
class KxDbIdBuffer : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbIdBuffer, KxDbImpIdBuffer);

    /// `initialSize` is the size of the first chunk; 0 stands for 16.
    explicit KxDbIdBuffer(int initialSize = 0);

    int numIds() const;
    /// The null id for an index outside the list.
    KxDbObjectId id(int index) const;
    /// A buffer in a database refuses the null id and ids of other databases with eWrongDatabase.
    Ozra::ErrorStatus append(KxDbObjectId id);
};

/// Walks an id buffer, which must stay open. It starts in front of the first id.
class KxDbIdBufferIterator {
public:
    explicit KxDbIdBufferIterator(const KxDbIdBuffer* buffer) : m_buffer(buffer) {}

    int index() const { return m_index; }
    int numIds() const { return m_buffer->numIds(); }
    /// Both give the null id outside the list.
    KxDbObjectId currentId() const { return m_buffer->id(m_index); }
    KxDbObjectId next();

    /// An absent id gives eKeyNotFound, and the start.
    Ozra::ErrorStatus seek(KxDbObjectId id);
    /// Just outside the list gives eEndOfObject; further out gives eInvalidIndex, and no move.
    Ozra::ErrorStatus seekIndex(int index);

private:
    const KxDbIdBuffer* m_buffer;
    int m_index = -1;
};
