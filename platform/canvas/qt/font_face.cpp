/*
 * Turns a font request into a face of a definite pixel size, and answers metrics, advances,
 * outlines and painted text from it. The public methods go through Font::face(), which sees that
 * an application exists, looks in a cache that fonts share, and otherwise has the face built: a Qt
 * font is chosen, sized, and its tables read. The glyphs stay unstretched, and the face's
 * horizontal stretch is applied to widths, outlines and painting afterwards. Measured values are
 * kept in the face, behind its guard, so that fonts with the same face measure a glyph once
 * between them in the usual case.
 */
#include "platform/canvas/qt/font_face.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QtEndian>
#include <cmath>
#include <map>

#include "platform/canvas/qt/conversions.h"
#include "platform/canvas/surface.h"
#include "platform/system/font_tables.h"
#include "platform/system/fonts.h"

namespace canvas {
namespace {

constexpr int kReadingSize = 13;
constexpr int kMeasuringSize = 1000;
constexpr int kMaxSize = 32767;
constexpr std::size_t kMaxCachedFaces = 256;

/// Above this size in pixels, glyphs are filled as paths and not kept as bitmaps.
constexpr double kMaxBitmapGlyphSize = 200;

using FaceCache = std::map<FontRequest, std::shared_ptr<const Font::Face>>;

/// It is emptied as the application ends, since a font must not outlive that.
FaceCache& faceCache() {
    // The map is allocated and not destroyed at exit, so the order in which static objects go
    // cannot matter. Its emptying depends on the routine below.
    static auto& cache = *new FaceCache;
    // Clearing leaves the map empty, so the first use after an application has ended registers the
    // routine again, for the next application.
    if (cache.empty()) qAddPostRoutine([] { cache.clear(); });
    return cache;
}

/// The family as the installed fonts list it. Where one family comes from several foundries, the
/// toolkit names the one it took with the foundry in brackets: "Standard Symbols PS [URW ]".
std::string withoutFoundry(const QString& family) {
    const qsizetype foundry = family.lastIndexOf(QStringLiteral(" ["));
    // A name that starts with the bracket has no family before it and is kept whole, as is one
    // that does not end in a bracket.
    if (foundry <= 0 || !family.endsWith(u']')) return family.toStdString();
    return family.left(foundry).toStdString();
}

QFont qtFontFor(const FontRequest& request) {
    constexpr int kMinWeight = 1;
    constexpr int kMaxWeight = 1000;
    QFont font;
    if (!request.family.empty()) font.setFamily(QString::fromStdString(request.family));
    if (request.isFixedPitch) font.setStyleHint(QFont::Monospace);
    // A weight below 1 means none was asked for and leaves Qt's default; one above 1000 is cut to
    // the highest that Qt takes.
    if (request.weight >= kMinWeight) {
        font.setWeight(QFont::Weight(std::min(request.weight, kMaxWeight)));
    }
    font.setItalic(request.isItalic);
    // Unhinted outlines keep their proportions at whatever size they are drawn, so what is
    // measured at the measuring size can be scaled to another.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::NoAntialias));
    font.setPixelSize(kMeasuringSize);
    return font;
}

// A negative height is the em size itself, and a positive one is the cell, ascent plus descent.
// `measured` must be at the measuring size: with an ascent of 900 and a descent of 300 there,
// height 24 gives 24 * 1000 / 1200 = 20 pixels, while height -24 gives 24.
double emSizeFor(int height, const QRawFont& measured) {
    if (height == 0) return kReadingSize;
    if (height < 0) return -double(height);
    const double cell = measured.ascent() + measured.descent();
    return cell > 0 ? double(height) * kMeasuringSize / cell : height;
}

// The view borrows the bytes, so the array must outlive it; temporaries passed within one call
// expression do, until that expression ends.
std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), std::size_t(bytes.size())};
}

int characterSetOf(const QRawFont& glyphs) {
    return platform::characterSetOf(viewOf(glyphs.fontTable("cmap")),
                                    viewOf(glyphs.fontTable("OS/2")));
}

/// The family of the installed fonts of the request's character set that is nearest its style.
std::optional<std::string> familyOfCharacterSet(const FontRequest& request) {
    const platform::InstalledFont* nearest = nullptr;
    for (const platform::InstalledFont& installed : platform::installedFonts()) {
        if (installed.characterSet != request.characterSet) continue;
        // The first font of the character set stands in until one matches both weight and slant.
        // Closeness is not weighed beyond that: for weight 700, with 400 and then 600 installed,
        // 400 is taken.
        if (!nearest) nearest = &installed;
        if (installed.weight == request.weight && installed.isItalic == request.isItalic) {
            nearest = &installed;
            break;
        }
    }
    if (!nearest) return std::nullopt;
    return nearest->family;
}

/// Whether the toolkit took a font of another character set than the request's, and not because
/// the request named it.
bool isOfOtherCharacterSet(const FontRequest& request, const QRawFont& glyphs) {
    if (request.characterSet == FontRequest::kAnyCharacterSet) return false;
    if (characterSetOf(glyphs) == request.characterSet) return false;
    // If Qt delivered the family that was named, it is kept in spite of its character set. A
    // different name in the answer means that Qt substituted a font, and then another may be
    // looked for.
    const QString named = QString::fromStdString(request.family);
    return named.isEmpty() || QString::fromStdString(withoutFoundry(glyphs.familyName()))
                                      .compare(named, Qt::CaseInsensitive) != 0;
}

/// The toolkit's font for the request, of the character set asked for where one is installed.
QFont chosenFont(const FontRequest& request) {
    QFont font = qtFontFor(request);
    if (!isOfOtherCharacterSet(request, QRawFont::fromFont(font))) return font;
    const std::optional<std::string> family = familyOfCharacterSet(request);
    // Where no installed font has the character set, Qt's own choice stands.
    if (family) font.setFamily(QString::fromStdString(*family));
    return font;
}

/// Qt answers nonsense for the ascent of a font many thousand pixels high, so a font larger than
/// the measuring size is measured at that size, and the answers are scaled.
Font::Face::Lines linesOf(const QRawFont& glyphs) {
    QRawFont measured = glyphs;
    if (glyphs.pixelSize() > kMeasuringSize) measured.setPixelSize(kMeasuringSize);
    // Glyphs of 4000 pixels are measured at 1000 and scaled by 4; up to the measuring size the
    // scale is 1.
    const double scale = glyphs.pixelSize() / measured.pixelSize();
    const double ascent = measured.ascent() * scale;
    const std::optional<int> typographic =
        platform::typographicAscentOf(viewOf(glyphs.fontTable("OS/2")));
    const double unitsPerEm = glyphs.unitsPerEm();
    // The typographic ascent is in font units: 1536 units of 2048 to the em, at 16 pixels, make
    // 12. Without it, or without a usable em, the plain ascent serves.
    const bool saysTypographic = typographic && unitsPerEm > 0;
    return {
        .ascent = ascent,
        .outlineAscent = saysTypographic ? *typographic * glyphs.pixelSize() / unitsPerEm : ascent,
        .descent = measured.descent() * scale,
        .leading = measured.leading() * scale,
        .averageWidth = measured.averageCharWidth() * scale,
        .maxWidth = measured.maxCharWidth() * scale,
        .capitalHeight = measured.capHeight() * scale};
}

/// The characters that the font's OS/2 table names; of a font without one, the first and last
/// that it has glyphs for. A default character of 0 is the font's glyph for missing characters.
Font::Face::Characters charactersOf(const Font::Face& face) {
    constexpr qsizetype kFirstOffset = 64;
    constexpr qsizetype kLastOffset = 66;
    constexpr qsizetype kDefaultOffset = 90;
    constexpr qsizetype kBreakOffset = 92;
    constexpr int kVersionWithDefault = 2;
    constexpr char16_t kLastOfPlane = u'\uFFFF';
    const QByteArray table = face.glyphs.fontTable("OS/2");
    // Font tables are big-endian. This reads two bytes without a check, so the table's size must
    // be tested before it is called.
    const auto at = [&](qsizetype offset) {
        return char16_t(qFromBigEndian<quint16>(table.constData() + offset));
    };
    Font::Face::Characters characters;
    characters.hasOutlineMetrics = !face.glyphs.fontTable("head").isEmpty();
    if (table.size() >= kLastOffset + 2) {
        characters.first = at(kFirstOffset);
        characters.last = at(kLastOffset);
        // The version stands in the table's first two bytes. The default and break characters came
        // with version 2, and the size is tested as well because a table may be cut short.
        const bool hasDefault = at(0) >= kVersionWithDefault && table.size() >= kBreakOffset + 2;
        if (hasDefault) {
            characters.missing = at(kDefaultOffset);
            characters.wordBreak = at(kBreakOffset);
        }
        return characters;
    }
    // The font is probed from both ends. The bounds stop the loops even if it has no glyphs: both
    // characters are then U+FFFF.
    while (characters.first < kLastOfPlane && face.glyphOf(characters.first) == 0)
        ++characters.first;
    characters.last = kLastOfPlane;
    while (characters.last > characters.first && face.glyphOf(characters.last) == 0)
        --characters.last;
    return characters;
}

std::shared_ptr<const Font::Face> makeFace(const FontRequest& request) {
    const QFont font = chosenFont(request);
    auto face = std::make_shared<Font::Face>();
    face->isFixedPitch = QFontInfo(font).fixedPitch();
    face->glyphs = QRawFont::fromFont(font);
    face->characterSet = characterSetOf(face->glyphs);
    // The order matters from here on: the face is still at the measuring size, as emSizeFor needs,
    // and its lines can be taken once the real size is set. The stretch comes last, since it
    // compares the width asked for with the average width at that size.
    const double size = std::round(emSizeFor(request.height, face->glyphs));
    // A tiny request can round to 0, which is no size for a font, so 1 is the least.
    face->glyphs.setPixelSize(std::clamp<double>(size, 1, kMaxSize));
    face->lines = linesOf(face->glyphs);
    face->characters = charactersOf(*face);
    if (request.averageWidth > 0 && face->lines.averageWidth > 0) {
        // An average width of 12 asked of a face whose own is 8 gives a stretch of 1.5; heights
        // are not touched.
        face->stretch = request.averageWidth / face->lines.averageWidth;
    }
    return face;
}

/// The angle that the font's own PostScript table gives, in tenths of a degree.
int italicAngleOf(const QRawFont& glyphs) {
    constexpr int kAngleOffset = 4;
    constexpr double kTenthsPerFixedUnit = 10.0 / 65536;
    const QByteArray table = glyphs.fontTable("post");
    // A font whose table is absent or too short counts as upright. The angle is 16.16 fixed point:
    // -12 degrees is stored as -786432, which gives -120.
    if (table.size() < kAngleOffset + qsizetype(sizeof(qint32))) return 0;
    return qRound(qFromBigEndian<qint32>(table.constData() + kAngleOffset) * kTenthsPerFixedUnit);
}

std::vector<int> advancesOf(const Font::Face& face, std::u16string_view text,
                            QRawFont::LayoutFlags flags) {
    QList<quint32> glyphs;
    for (const char16_t character : text) glyphs.append(face.glyphOf(character));
    std::vector<int> advances;
    for (const QPointF& advance : face.glyphs.advancesForGlyphIndexes(glyphs, flags)) {
        // Advances are rounded one by one after stretching, so their sum can differ from the
        // rounded width of the text: two of 4.4 make 8, not 9.
        advances.push_back(qRound(advance.x() * face.stretch));
    }
    // If Qt answers with fewer advances than characters, or none, the rest are 0, so callers may
    // index the result by character.
    advances.resize(text.size());
    return advances;
}

/// The control point of the quadratic curve that is nearest to a cubic one; exact for TrueType.
PointF quadraticControl(PointF start, PointF first, PointF second, PointF end) {
    // A quadratic curve written as a cubic has controls two thirds of the way from its ends to its
    // own control, and this undoes that: from 0 to 6 with controls 2 and 4, (3 * 6 - 0 - 6) / 4 =
    // 3.
    return {(3 * (first.x + second.x) - start.x - end.x) / 4,
            (3 * (first.y + second.y) - start.y - end.y) / 4};
}

QGlyphRun glyphRunOf(const TextRun& run, const Font::Face& face) {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(qsizetype(run.text.size()));
    positions.reserve(qsizetype(run.text.size()));
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        glyphs.append(face.glyphOf(run.text[i]));
        // paintText scales the painter by the stretch before it draws the run, so offsets are
        // divided by it first: 30 at a stretch of 1.5 is placed at 20 and lands on 30.
        positions.append({run.offsets[i] / face.stretch, 0});
    }
    QGlyphRun result;
    result.setRawFont(face.glyphs);
    result.setGlyphIndexes(glyphs);
    result.setPositions(positions);
    return result;
}

}  // namespace

void requireApplication() {
    if (QCoreApplication::instance()) return;
    // QGuiApplication keeps references to the argument count and array, and may remove arguments
    // that it understands, so they are static and writable.
    static char arguments[][16] = {"brisca", "-platform", "offscreen"};
    static char* argv[] = {arguments[0], arguments[1], arguments[2], nullptr};
    static int argc = 3;
    // The application is left alive for the rest of the process. The offscreen platform needs no
    // display.
    new QGuiApplication(argc, argv);
}

quint32 Font::Face::glyphOf(char16_t character) const {
    const QChar text(character);
    quint32 glyph = 0;
    int count = 1;
    // A failed lookup and a character without a glyph both give 0, the index of the glyph for
    // missing characters, which hasGlyph takes as "no".
    return glyphs.glyphIndexesForChars(&text, 1, &glyph, &count) ? glyph : 0;
}

const Font::Face& Font::face() const {
    // The font holds a share in its face, so later calls skip the cache, and the face stays alive
    // even after the cache has dropped it.
    if (m_face) return *m_face;
    requireApplication();
    FontRequest upright = m_request;
    // The angle is no part of a face: requests that differ in nothing but escapement share one.
    upright.escapement = 0;

    FaceCache& cache = faceCache();
    // Room is made before the reference below is taken, and not when the face is already there.
    // The entry dropped is the first in the order of the requests, not the oldest.
    if (cache.size() >= kMaxCachedFaces && !cache.contains(upright)) cache.erase(cache.begin());
    std::shared_ptr<const Face>& cached = cache[upright];
    if (!cached) cached = makeFace(upright);
    m_face = cached;
    return *m_face;
}

std::string Font::family() const {
    return withoutFoundry(face().glyphs.familyName());
}

FontMetrics Font::metrics() const {
    Face::MeasuredGlyphs& measured = face().measured;
    {
        // The guard is released while the font is measured. Two threads may then both measure it,
        // and the second stores the same answer over the first.
        const std::lock_guard lock(measured.guard);
        if (measured.font) return *measured.font;
    }
    const FontMetrics metrics = measuredMetrics();
    const std::lock_guard lock(measured.guard);
    measured.font = metrics;
    return metrics;
}

FontMetrics Font::measuredMetrics() const {
    const QRawFont& glyphs = face().glyphs;
    const Face::Lines& lines = face().lines;
    FontMetrics metrics;
    metrics.ascent = qRound(lines.ascent);
    metrics.outlineAscent = qRound(lines.outlineAscent);
    metrics.descent = qRound(lines.descent);
    // The height is summed from the rounded parts, so that they add up to it exactly: 12.4 and 3.4
    // give 12 + 3 = 15, not 16.
    metrics.height = metrics.ascent + metrics.descent;
    // This is the part of the height beyond the em size: 15 less an em of 13 leaves 2. A cell
    // smaller than the em gives 0.
    metrics.internalLeading = std::max(0, metrics.height - qRound(glyphs.pixelSize()));
    metrics.externalLeading = std::max(0, qRound(lines.leading));
    metrics.averageWidth = qRound(lines.averageWidth * face().stretch);
    metrics.maxWidth = qRound(lines.maxWidth * face().stretch);
    metrics.capitalHeight = qRound(lines.capitalHeight);
    metrics.emSquare = qRound(glyphs.unitsPerEm());
    metrics.weight = glyphs.weight();
    metrics.italicAngle = italicAngleOf(glyphs);
    metrics.isItalic = glyphs.style() != QFont::StyleNormal;
    metrics.isFixedPitch = face().isFixedPitch;
    metrics.characterSet = face().characterSet;
    const Face::Characters& characters = face().characters;
    metrics.hasOutlineMetrics = characters.hasOutlineMetrics;
    metrics.firstCharacter = characters.first;
    metrics.lastCharacter = characters.last;
    metrics.defaultCharacter = characters.missing;
    metrics.breakCharacter = characters.wordBreak;
    return metrics;
}

bool Font::hasGlyph(char16_t character) const {
    return face().glyphOf(character) != 0;
}

GlyphMetrics Font::glyphMetrics(char16_t character) const {
    Face::MeasuredGlyphs& measured = face().measured;
    {
        // The guard must be let go before the glyph is measured, since advances() takes it too. If
        // another thread stores the glyph meanwhile, emplace leaves that entry in place.
        const std::lock_guard lock(measured.guard);
        const auto known = measured.metrics.find(character);
        if (known != measured.metrics.end()) return known->second;
    }
    const QRectF box = face().glyphs.pathForGlyph(face().glyphOf(character)).boundingRect();
    GlyphMetrics metrics;
    metrics.left = qRound(box.left() * face().stretch);
    // Qt's y grows downwards and the metrics' top is measured up from the baseline: a box from
    // -10.2 to 2.3 has top 10 and height 10 + 2 = 12.
    metrics.top = qRound(-box.top());
    // The width is the difference of the rounded edges, so that left plus width is the rounded
    // right edge: 0.6 to 5.4 gives left 1 and width 4.
    metrics.width = qRound(box.right() * face().stretch) - metrics.left;
    metrics.height = metrics.top + qRound(box.bottom());
    metrics.advance = advances({&character, 1}).front();
    const std::lock_guard lock(measured.guard);
    measured.metrics.emplace(character, metrics);
    return metrics;
}

std::vector<GlyphContour> Font::glyphOutline(char16_t character) const {
    const QPainterPath path = face().glyphs.pathForGlyph(face().glyphOf(character));
    const auto pointAt = [&](int i) {
        // The y is turned round, since outlines grow upwards from the baseline and Qt's paths
        // downwards.
        return PointF{path.elementAt(i).x * face().stretch, -path.elementAt(i).y};
    };
    std::vector<GlyphContour> contours;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo()) {
            contours.push_back({pointAt(i), {}});
        } else if (element.isLineTo()) {
            contours.back().segments.push_back({false, {}, pointAt(i)});
        } else if (element.isCurveTo()) {
            // A curve fills three elements, its two controls and its end, and starts at the
            // element before. The loop then passes over the last two, which are neither moves,
            // lines nor curve starts.
            const PointF end = pointAt(i + 2);
            const PointF control =
                quadraticControl(pointAt(i - 1), pointAt(i), pointAt(i + 1), end);
            contours.back().segments.push_back({true, control, end});
        }
    }
    // A move with nothing drawn after it would leave a contour without segments.
    std::erase_if(contours, [](const GlyphContour& contour) { return contour.segments.empty(); });
    return contours;
}

std::vector<int> Font::advances(std::u16string_view text) const {
    // Unkerned, each character's advance is its own.
    Face::MeasuredGlyphs& measured = face().measured;
    std::vector<int> advances;
    advances.reserve(text.size());
    const std::lock_guard lock(measured.guard);
    for (const char16_t character : text) {
        const auto [known, isNew] = measured.advances.try_emplace(character, 0);
        // The guard can stay held here, because advancesOf does not take it.
        if (isNew) {
            known->second = advancesOf(face(), {&character, 1}, QRawFont::UseDesignMetrics).front();
        }
        advances.push_back(known->second);
    }
    return advances;
}

std::vector<int> Font::kernedAdvances(std::u16string_view text) const {
    // Kerning depends on a character's neighbours, so these advances are worked out anew and not
    // kept by character.
    return advancesOf(face(), text, QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
}

QPainterPath outlinesOf(const TextRun& run, const Font& font) {
    const Font::Face& face = font.face();
    QPainterPath outlines;
    // With the odd-even rule, places where glyphs overlap would become holes.
    outlines.setFillRule(Qt::WindingFill);
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        // The glyph is stretched first and moved after, since offsets are already in stretched
        // units: x 10 at a stretch of 1.5 and offset 30 comes to 45.
        const QTransform place(face.stretch, 0, 0, 1, run.offsets[i], 0);
        outlines.addPath(place.map(face.glyphs.pathForGlyph(face.glyphOf(run.text[i]))));
    }
    return outlines;
}

/// How far a transform stretches in the direction in which it stretches most.
double largestStretch(const Transform& transform) {
    // This is the larger singular value of the transform's 2 by 2 part. Scales of 3 and 2 give
    // squares 13, area 6 and spread 5, hence the root of 9, which is 3. Rounding can bring the
    // difference just below zero, so it is held at 0 before its root is taken.
    const double squares = transform.m11 * transform.m11 + transform.m12 * transform.m12 +
                           transform.m21 * transform.m21 + transform.m22 * transform.m22;
    const double area = transform.determinant();
    const double spread = std::sqrt(std::max(0.0, squares * squares - 4 * area * area));
    return std::sqrt((squares + spread) / 2);
}

void paintText(QPainter& painter, const TextRun& run, const DrawState& state) {
    const Font::Face& face = state.font.face();
    const Transform stretched{.m11 = face.stretch};
    const double stretch = largestStretch(stretched.then(run.placement));
    // A transform with an infinite or undefined stretch draws nothing; leaving before save() keeps
    // the painter's saves and restores paired.
    if (!std::isfinite(stretch)) return;

    painter.save();
    painter.setTransform(toQt(run.placement), true);
    if (state.isBackgroundOpaque) {
        const FontMetrics metrics = state.font.metrics();
        // The last offset is the width of the background, so the run must have at least one. It is
        // filled before the painter is stretched, because offsets already include the stretch.
        const QRectF cell(0, -metrics.ascent, run.offsets.back(), metrics.height);
        painter.fillRect(cell, QColor(state.backgroundColor));
    }
    // Qt fails to make the bitmap of a glyph that is stretched very far.
    const bool isRaster = painter.device()->devType() == QInternal::Image;
    // On an image, glyphs of 100 pixels stretched 2.5 times come to 250 and are filled as paths.
    // outlinesOf stretches them itself, so the painter is scaled in the other branch alone.
    if (isRaster && face.glyphs.pixelSize() * stretch > kMaxBitmapGlyphSize) {
        painter.fillPath(outlinesOf(run, state.font), QColor(state.textColor));
    } else {
        painter.scale(face.stretch, 1);
        painter.setPen(QColor(state.textColor));
        painter.drawGlyphRun({0, 0}, glyphRunOf(run, face));
    }
    painter.restore();
}

}  // namespace canvas
