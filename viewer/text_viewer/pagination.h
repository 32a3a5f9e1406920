#pragma once

#include <QFont>
#include <QSizeF>
#include <QStringList>

class QPagedPaintDevice;

namespace docviewer {

/// The lines of each page, for paper of a size in inches. Long lines wrap, and a form feed starts
/// a page. There is always a page.
QList<QStringList> paginate(const QString& text, const QFont& font, const QSizeF& paper);

bool printText(QPagedPaintDevice& printer, const QString& text, const QFont& font);

}  // namespace docviewer
