#pragma once

#include <QByteArray>
#include <QString>

namespace docviewer {

/// `encoding` is a TextEncoding. A byte-order mark holds over it.
QString decodeText(const QByteArray& bytes, int encoding);

bool looksBinary(const QByteArray& bytes, int encoding);

/// Sixteen bytes a line: their offset, their values and their characters.
QString hexDump(const QByteArray& bytes);

}  // namespace docviewer
