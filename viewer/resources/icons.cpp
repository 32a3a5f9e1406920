/*
 * Turns named line shapes into icons that are drawn afresh as SVG for the size, mode and palette
 * of the moment. A lookup by name wraps the shape in an icon engine, unless the desktop theme
 * offers a picture for it, and the engine fills a small SVG template when it paints.
 */
#include "viewer/resources/icons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

#include "viewer/resources/icon_shapes.h"

namespace res {
namespace {

constexpr double kDisabledOpacity = 0.32;
// The tint comes first so that the strokes lie over it.
constexpr char kDocument[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)"
    R"(<g fill="none" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round">)"
    R"(<path d="%5" fill="%2" fill-opacity="0.28"/>)"
    R"(<path d="%3" stroke="%1"/><path d="%4" stroke="%2"/></g></svg>)";

QString accentColor(const IconShape& shape, bool isOnDark) {
    if (shape.isMarkup) return isOnDark ? "#ff7b72" : "#d62f2f";
    return isOnDark ? "#6cb6ff" : "#1769c9";
}

class ShapeIconEngine : public QIconEngine {
public:
    explicit ShapeIconEngine(const IconShape& shape) : m_shape(shape) {}

    QIconEngine* clone() const override { return new ShapeIconEngine(m_shape); }

    void paint(QPainter* painter, const QRect& area, QIcon::Mode mode, QIcon::State) override {
        // Light text implies a dark background. A selected icon is treated as on dark whatever the
        // palette says.
        const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
        const bool isOnDark = mode == QIcon::Selected || ink.lightnessF() > 0.5;
        const bool isDisabled = mode == QIcon::Disabled;
        const QString outline = isOnDark ? "#e4e7eb" : "#343a42";
        // A disabled icon loses its accent colour as well as most of its opacity.
        const QString accent = isDisabled ? outline : accentColor(m_shape, isOnDark);
        const QString document =
            QString(kDocument).arg(outline, accent, m_shape.outline, m_shape.accent, m_shape.tint);
        painter->save();
        if (isDisabled) painter->setOpacity(kDisabledOpacity);
        QSvgRenderer(document.toUtf8()).render(painter, area);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap picture(size);
        // A new QPixmap has undefined contents, and the shape covers only part of it.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, picture.rect(), mode, state);
        return picture;
    }

private:
    // Only a reference, shared by clones: the shape must outlive every icon made from it.
    const IconShape& m_shape;
};

}  // namespace

QIcon icon(std::string_view name) {
    for (const IconShape& shape : iconShapes()) {
        if (name != shape.name) continue;
        if (*shape.themeName && QIcon::hasThemeIcon(shape.themeName)) {
            return QIcon::fromTheme(shape.themeName);
        }
        // The QIcon takes ownership of the engine.
        return QIcon(new ShapeIconEngine(shape));
    }
    return {};
}

}  // namespace res
