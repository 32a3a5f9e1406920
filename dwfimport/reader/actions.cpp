/*
 * Turns the objects of a DWF stream into drawing records and entities. The toolkit calls a static
 * action for an object; the action finds its VecloadReader through the file's user data, builds a
 * record or entity from the object and the file's current rendition, and hands it to the reader's
 * add or append methods. Steps that fail throw a status, which guarded stores and turns into
 * User_Failure. Units, colour map, layer and fill objects change reader state that later figures
 * depend on, so the order of the stream matters.
 */
#include "dwfimport/reader/actions.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "database/include/ellipse.h"
#include "database/include/hatch.h"
#include "database/include/layer_table.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/text.h"
#include "database/include/text_style_table.h"
#include "database/include/view_table.h"
#include "database/include/viewport_table.h"
#include "dwfimport/reader/colors.h"
#include "dwfimport/reader/reader.h"

namespace {

// The angles of the DWF: 65536ths of a half turn, or of a full turn.
constexpr double kHalfTurn = 3.141593;
constexpr double kFullTurn = 6.283185308;
constexpr double kAngleSteps = 65536;
constexpr double kDesignWidthScale = 1024;
constexpr double kQuarterTurnRadians = 1.5707963267948966;
constexpr unsigned kMatrixSize = 4;
constexpr char kActiveViewportName[] = "*ACTIVE";
constexpr char kSolidPattern[] = "SOLID";
constexpr std::size_t kEscapeLength = 8;
constexpr char16_t kLargestNarrowCharacter = 255;
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// The marker symbols.
constexpr int32_t kMarkerDot = 0;
constexpr int32_t kMarkerPlus = 1;
constexpr int32_t kMarkerCross = 2;
constexpr int32_t kMarkerPlusAndCross = 3;
constexpr double kMarkerSize = 1.0;

VecloadReader& readerOf(ZT_File& file) {
    return *static_cast<VecloadReader*>(file.stream_user_data());
}

// The status is kept if it is the first failure; a later one still answers User_Failure but leaves
// the stored word alone. A detailed status stored deeper down thus survives the general one that
// its callers add.
ZT_Result failed(VecloadReader& reader, CStatus status) {
    storeFirst(*reader.status(), status);
    return User_Failure;
}

/// Runs an action's steps, and turns a thrown status into the action's failure.
template <class Steps>
ZT_Result guarded(ZT_File& file, Steps steps) {
    VecloadReader& reader = readerOf(file);
    // A status and a failed allocation are turned into a result here; an exception of another type
    // leaves the action.
    try {
        return steps(reader);
    } catch (const CStatus status) {
        return failed(reader, status);
    } catch (const std::bad_alloc&) {
        return failed(reader, makeStatus(kGeneralCategory, kOutOfMemory));
    }
}

void check(bool isDone, StatusCategory category, uint16_t code) {
    if (!isDone) raise(category, code);
}

void checkTranslation(bool isDone, uint16_t code) {
    check(isDone, StatusCategory::kTranslation, code);
}

template <class T, class... Arguments>
std::unique_ptr<T> make(Arguments&&... arguments) {
    return std::make_unique<T>(std::forward<Arguments>(arguments)...);
}

}  // namespace

// Characters up to 255 go out as one byte of the same value, so those from 128 on are not turned
// into UTF-8. "A" followed by U+20AC gives A\U+20AC, eight bytes. A surrogate pair becomes two
// escapes.
std::string toEscapedText(const char16_t* characters, std::size_t count, std::size_t limit) {
    std::string result;
    for (std::size_t i = 0; i < count && characters[i] != 0 && result.size() < limit; ++i) {
        const char16_t character = characters[i];
        if (character <= kLargestNarrowCharacter) {
            result.push_back(static_cast<char>(character));
        } else if (limit >= kEscapeLength && result.size() < limit - kEscapeLength) {
            // The limit is compared with eight before the subtraction, because the sizes are
            // unsigned and a smaller limit would wrap to a huge one. With a limit of 10 an escape
            // is written at size 0 or 1; from size 2 on the character becomes a question mark.
            char escape[kEscapeLength + 1];
            std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(character));
            result += escape;
        } else {
            result.push_back('?');
        }
    }
    return result;
}

void VecloadActions::install(ZT_File& file) {
    file.set_dwf_header_action(headerAction);
    file.set_end_of_dwf_action(endOfDwfAction);
    file.set_units_action(unitsAction);
    file.set_view_action(viewAction);
    file.set_named_view_action(namedViewAction);
    file.set_color_map_action(colorMapAction);
    file.set_layer_action(layerAction);
    file.set_font_action(fontAction);
    file.set_text_action(textAction);
    file.set_polyline_action(polylineAction);
    file.set_polygon_action(polygonAction);
    file.set_polytriangle_action(polytriangleAction);
    file.set_polymarker_action(polymarkerAction);
    file.set_ellipse_action(ellipseAction);
    file.set_fill_action(fillAction);
    file.set_image_action(imageAction);
    file.set_comment_action(ignoreAction);
}

void VecloadReader::installActions() {
    VecloadActions::install(m_file);
}

ZT_Result VecloadActions::headerAction(ZT_DWF_Header&, ZT_File& file) {
    readerOf(file).m_headerSeen = true;
    return Success;
}

ZT_Result VecloadActions::endOfDwfAction(ZT_End_Of_DWF&, ZT_File& file) {
    VecloadReader& reader = readerOf(file);
    reader.endOfFile();
    reader.m_endSeen = true;
    return Success;
}

// A second units object does more than replace the scale: setTransform then starts a new block for
// the entities that follow.
ZT_Result VecloadActions::unitsAction(ZT_Units& units, ZT_File& file) {
    return guarded(file, [&](VecloadReader& reader) {
        reader.m_unitsKnown = true;
        reader.m_units = units;
        const ZT_Matrix& adjoint = units.dwf_to_application_adjoint_transform();
        KxGeMatrix3d matrix;
        for (unsigned row = 0; row < kMatrixSize; ++row) {
            for (unsigned column = 0; column < kMatrixSize; ++column) {
                matrix(row, column) = adjoint(static_cast<int>(row), static_cast<int>(column));
            }
        }
        // The drawing length of one logical unit, measured between two transformed points so that
        // an offset or a rotation does not change it. If they land on (5, 5) and (5, 5.25), the
        // scale is 0.25.
        reader.m_scale = reader.transformPoint(0, 0).distanceTo(reader.transformPoint(1, 0));
        // The toolkit's matrix is for row vectors; the drawing's for columns.
        reader.setTransform(matrix.transpose());
        return Success;
    });
}

namespace {

template <class Record>
void setViewBox(const VecloadReader& reader, Record& record, const ZT_Logical_Box& box) {
    // The corners can change sides under the transform, for instance when it mirrors an axis, so
    // the sizes are absolute values. Corners at (10, 20) and (4, 50) give the centre (7, 35), a
    // width of 6 and a height of 30.
    const KxGePoint3d first = reader.transformPoint(box.m_min.m_x, box.m_min.m_y);
    const KxGePoint3d opposite = reader.transformPoint(box.m_max.m_x, box.m_max.m_y);
    record.setCenterPoint({(first.x + opposite.x) / 2, (first.y + opposite.y) / 2});
    record.setWidth(std::abs(opposite.x - first.x));
    record.setHeight(std::abs(opposite.y - first.y));
}

}  // namespace

ZT_Result VecloadActions::viewAction(ZT_View& view, ZT_File& file) {
    // The result of guarded is dropped, but the status of a failure is still stored in the reader
    // although the action answers Success.
    guarded(file, [&](VecloadReader& reader) {
        auto record = make<KxDbViewportTableRecord>();
        checkTranslation(record->setName(kActiveViewportName) == Ozra::eOk, kTranslationViewport);
        setViewBox(reader, *record, view.m_box);
        reader.addActiveViewport(record);
        return Success;
    });
    // A view that cannot be taken over leaves the drawing as it is.
    return Success;
}

ZT_Result VecloadActions::namedViewAction(ZT_Named_View& view, ZT_File& file) {
    return guarded(file, [&](VecloadReader& reader) {
        auto record = make<KxDbViewTableRecord>();
        checkTranslation(record->setName(view.m_name.ascii().c_str()) == Ozra::eOk,
                         kTranslationView);
        setViewBox(reader, *record, view.m_box);
        checkTranslation(reader.addViewRecord(record), kTranslationBuilderFailed);
        return Success;
    });
}

// Fills two tables from the same colours: m_colorIndexMap with the nearest standard colour for a
// DWF index, and m_palette with the colours themselves, in the entry form that writeBmpFile takes.
// A map of 3 colours resizes the first to 3 entries, but overwrites just entries 0 to 2 of the
// palette and leaves the others as they were.
ZT_Result VecloadActions::colorMapAction(ZT_Color_Map& map, ZT_File& file) {
    VecloadReader& reader = readerOf(file);
    const int size = map.size();
    reader.m_colorIndexMap.resize(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        const int position = i % ZT_Color_Map::kLargestSize;
        const uint32_t color = position < size ? map.color(position) : 0;
        const uint8_t red = ZT_Color::red(color);
        const uint8_t green = ZT_Color::green(color);
        const uint8_t blue = ZT_Color::blue(color);
        reader.m_colorIndexMap[static_cast<std::size_t>(i)] =
            nearestStandardColor(red, green, blue);
        if (i < ZT_Color_Map::kLargestSize) {
            PaletteEntry& entry = reader.m_palette[static_cast<std::size_t>(i)];
            entry.blue = blue;
            entry.green = green;
            entry.red = red;
        }
    }
    return Success;
}

// A layer object with a name defines its number, or defines it anew; one without a name refers to
// a number defined earlier and fails when there is none. After layer 5 named WALLS, a later bare
// layer 5 makes WALLS current again: its record is dropped because the name exists, and
// addLayerRecord returns to the layer in the table.
ZT_Result VecloadActions::layerAction(ZT_Layer& layer, ZT_File& file) {
    return guarded(file, [&](VecloadReader& reader) {
        const ZT_Layer* known = nullptr;
        if (layer.m_has_name) {
            known = &(reader.m_layers[layer.m_layer_num] = layer);
        } else {
            const auto found = reader.m_layers.find(layer.m_layer_num);
            check(found != reader.m_layers.end(), StatusCategory::kResource,
                  kResourceLayerUndefined);
            known = &found->second;
        }
        auto record = make<KxDbLayerTableRecord>();
        // This counts for a layer new to the drawing; one already in the table under that name
        // keeps its own setting.
        if (!known->m_visibility) record->setIsOff(true);
        checkTranslation(record->setName(known->m_layer_name.ascii().c_str()) == Ozra::eOk,
                         kTranslationLayer);
        checkTranslation(reader.addLayerRecord(record), kTranslationBuilderFailed);
        return Success;
    });
}

ZT_Result VecloadActions::fontAction(ZT_Font& font, ZT_File& file) {
    return guarded(file, [&](VecloadReader& reader) {
        std::string typeface;
        if (font.m_has_wide_name) {
            const std::u16string& name = font.m_wide_name.characters();
            typeface = toEscapedText(name.data(), name.size(), kNoLimit);
        } else if (font.m_has_name) {
            typeface = font.m_name;
        } else {
            // A font without a name is left out; the reading goes on.
            return Success;
        }
        auto record = make<KxDbTextStyleTableRecord>();
        const int pitchAndFamily = font.m_pitch | font.m_family;
        checkTranslation(record->setFont(typeface.c_str(), font.m_bold != 0, font.m_italic != 0,
                                         font.m_charset, pitchAndFamily) == Ozra::eOk,
                         kTranslationFont);
        // The name comes from a counter and not from the typeface: at 3 the style is STYLE3, and
        // the next font gets STYLE4. A font that setFont refuses uses up no number, as that check
        // comes first.
        const std::string name = "STYLE" + std::to_string(reader.m_textStyleCounter++);
        checkTranslation(record->setName(name.c_str()) == Ozra::eOk, kTranslationTextStyle);
        checkTranslation(reader.addTextStyleRecord(record), kTranslationBuilderFailed);
        return Success;
    });
}

ZT_Result VecloadActions::textAction(ZT_Text& text, ZT_File& file) {
    return guarded(file, [&](VecloadReader& reader) {
        auto entity = make<KxDbText>();
        reader.applyAttributes(*entity);
        const ZT_Font& font = file.rendition().m_font;
        const std::u16string& characters = text.m_string.characters();
        const std::string string = toEscapedText(characters.data(), characters.size(), kNoLimit);
        entity->setTextString(string.c_str());
        entity->setPosition(reader.transformPoint(text.m_position.m_x, text.m_position.m_y));
        entity->setHeight(reader.scaleLength(font.m_height));
        // Here 65536 steps make a half turn: a rotation of 16384 gives 16384 * 3.141593 / 65536,
        // about 0.785 radians or 45 degrees.
        entity->setRotation(font.m_rotation * kHalfTurn / kAngleSteps);
        entity->setWidthFactor(font.m_width_scale / kDesignWidthScale);
        entity->setOblique(font.m_oblique * kHalfTurn / kAngleSteps);
        checkTranslation(reader.appendText(entity), kTranslationBuilderFailed);
        return Success;
    });
}

// Polygons and the strokes of markers come through here as well, so they share the width,
// attributes and failure handling of plain polylines. The line weight serves as the width at both
// ends.
ZT_Result VecloadActions::polylineAction(ZT_Polyline& polyline, ZT_File& file) {
    return guarded(file, [&](VecloadReader& reader) {
        const KxGePoint3dArray points = reader.transformPoints(polyline);
        // The line weight is a logical length, as the points are.
        const double width = reader.scaleLength(file.rendition().m_line_weight.line_weight);
        auto entity = make<KxDb2dPolyline>(KxDb::k2dSimplePoly, points, 0.0, false, width, width);
        reader.applyAttributes(*entity);
        checkTranslation(reader.append2dPolyline(entity), kTranslationBuilderFailed);
        return Success;
    });
}

// The polygon is drawn as its outline. Its inside depends on the fill template: when one is set,
// appendEntity tries to add a hatch bounded by the new polyline.
ZT_Result VecloadActions::polygonAction(ZT_Polygon& polygon, ZT_File& file) {
    ZT_Polyline outline(polygon.count(), polygon.points(), false);
    return polylineAction(outline, file);
}

namespace {

/// The outline of a triangle strip: the odd points rising, then the even ones falling.
KxGePoint2dArray stripOutline(const KxGePoint3dArray& points) {
    // With five points, 0 to 4, the order is 1, 3, 4, 2, 0; with six it is 1, 3, 5, 4, 2, 0. Taken
    // in strip order, the points would zigzag from side to side and the outline would cross
    // itself.
    KxGePoint2dArray outline;
    outline.setPhysicalLength(points.length());
    for (int i = 1; i < points.length(); i += 2) outline.append({points[i].x, points[i].y});
    const int lastEven = (points.length() - 1) / 2 * 2;
    for (int i = lastEven; i >= 0; i -= 2) outline.append({points[i].x, points[i].y});
    return outline;
}

}  // namespace

// The strip becomes one closed outline with a solid fill. Filling has to be on before the outline
// is appended, since appendEntity makes the hatch at that moment from the template. The answer is
// that of the strip; the result of switching the fill off is dropped.
ZT_Result VecloadActions::polytriangleAction(ZT_Polytriangle& strip, ZT_File& file) {
    ZT_Fill fillOn{true};
    ZT_Result result = fillAction(fillOn, file);
    if (result == Success) {
        result = guarded(file, [&](VecloadReader& reader) {
            const KxGePoint2dArray outline = stripOutline(reader.transformPoints(strip));
            auto entity = make<KxDbPolyline>(static_cast<unsigned>(outline.length()));
            for (int i = 0; i < outline.length(); ++i) {
                checkTranslation(entity->addVertexAt(static_cast<unsigned>(i), outline[i], 0, -1,
                                                     -1) == Ozra::eOk,
                                 kTranslationLightweightPolyline);
            }
            entity->setClosed(true);
            reader.applyAttributes(*entity);
            checkTranslation(reader.appendLightweightPolyline(entity), kTranslationBuilderFailed);
            return Success;
        });
    }
    // Filling stays off after a strip, also when the strip failed, so that a reading that goes
    // on later does not fill what follows.
    ZT_Fill fillOff{false};
    fillAction(fillOff, file);
    return result;
}

// The hatch made here is a template and is not appended itself: addFillFor copies its colour and
// pattern into a new hatch for a boundary. The colour is therefore settled by the attributes in
// force when filling goes on, not by those of the figure drawn later.
ZT_Result VecloadActions::fillAction(ZT_Fill& fill, ZT_File& file) {
    return guarded(file, [&](VecloadReader& reader) {
        if (!fill.m_fill) {
            reader.setFillTemplate(nullptr);
            return Success;
        }
        auto hatch = make<KxDbHatch>();
        hatch->setPattern(KxDbHatch::kPatternStandard, kSolidPattern);
        reader.applyAttributes(*hatch);
        // A pending URL is dropped with the template, so that it does not pass to the next entity
        // appended.
        reader.takePendingUrl();
        reader.setFillTemplate(std::move(hatch));
        return Success;
    });
}

namespace {

// This test and the next keep the ends of marker strokes between 0 and kZtLargestCoordinate. They
// ask for one unit of room, which is what a marker needs: kMarkerSize makes d exactly 1.
bool canMoveDown(int32_t value) {
    return value > 0;
}

bool canMoveUp(int32_t value) {
    return value < kZtLargestCoordinate;
}

/// A horizontal and a vertical stroke through the point.
std::vector<std::pair<ZT_Logical_Point, ZT_Logical_Point>> plusStrokes(int32_t x, int32_t y,
                                                                       int32_t d) {
    // At the edge of the range the stroke is shortened on that side: x = 0, y = 5, d = 1 gives (0,
    // 5) to (1, 5) and (0, 4) to (0, 6).
    const int32_t left = canMoveDown(x) ? x - d : x;
    const int32_t right = canMoveUp(x) ? x + d : x;
    const int32_t bottom = canMoveDown(y) ? y - d : y;
    const int32_t top = canMoveUp(y) ? y + d : y;
    return {{{left, y}, {right, y}}, {{x, bottom}, {x, top}}};
}

/// Two diagonal strokes through the point. An end moves only where both of its coordinates can.
std::vector<std::pair<ZT_Logical_Point, ZT_Logical_Point>> crossStrokes(int32_t x, int32_t y,
                                                                        int32_t d) {
    // An end that cannot move falls back to the centre, which leaves half a stroke. For x = 0, y =
    // 5, d = 1 both left ends stay at (0, 5), and the right ones are (1, 6) and (1, 4). Moving one
    // coordinate alone would turn the stroke off its diagonal.
    const ZT_Logical_Point centre{x, y};
    const ZT_Logical_Point lowerLeft =
        canMoveDown(x) && canMoveDown(y) ? ZT_Logical_Point{x - d, y - d} : centre;
    const ZT_Logical_Point upperRight =
        canMoveUp(x) && canMoveUp(y) ? ZT_Logical_Point{x + d, y + d} : centre;
    const ZT_Logical_Point upperLeft =
        canMoveDown(x) && canMoveUp(y) ? ZT_Logical_Point{x - d, y + d} : centre;
    const ZT_Logical_Point lowerRight =
        canMoveUp(x) && canMoveDown(y) ? ZT_Logical_Point{x + d, y - d} : centre;
    return {{lowerLeft, upperRight}, {upperLeft, lowerRight}};
}

}  // namespace

// Answers true or throws a status, so a caller needs guarded around it. The size is rounded to
// whole logical units: 1.0 gives a d of 1, and 1.5 gives 2.
bool VecloadReader::drawMarker(int32_t symbol, int32_t x, int32_t y, double size) {
    const auto d = static_cast<int32_t>(size + 0.5);
    std::vector<std::pair<ZT_Logical_Point, ZT_Logical_Point>> strokes;
    switch (symbol) {
        case kMarkerDot: {
            auto point = make<KxDbPoint>(transformPoint(x, y));
            checkTranslation(appendPoint(point), kTranslationBuilderFailed);
            return true;
        }
        case kMarkerPlus:
            strokes = plusStrokes(x, y, d);
            break;
        case kMarkerCross:
            strokes = crossStrokes(x, y, d);
            break;
        case kMarkerPlusAndCross:
            strokes = plusStrokes(x, y, d);
            for (const auto& stroke : crossStrokes(x, y, d)) strokes.push_back(stroke);
            break;
        default:
            raise(StatusCategory::kResource, kResourceMarkerSymbol);
    }
    // The strokes are still in logical units; polylineAction transforms them and adds the line
    // weight. Those drawn before a failing one stay in the drawing.
    for (const auto& [from, to] : strokes) {
        const ZT_Logical_Point ends[] = {from, to};
        ZT_Polyline stroke(2, ends, true);
        const bool isDrawn = VecloadActions::polylineAction(stroke, m_file) == Success;
        checkTranslation(isDrawn, kTranslationBuilderFailed);
    }
    return true;
}

// Markers are guarded one by one, so that an unsupported symbol does not end the action: its
// status is stored, the loop goes on, and the answer can still be Success. Another failure ends
// the loop at its marker, and the markers before it stay drawn.
ZT_Result VecloadActions::polymarkerAction(ZT_Polymarker& markers, ZT_File& file) {
    VecloadReader& reader = readerOf(file);
    const int32_t symbol = file.rendition().m_marker_symbol.symbol;
    const CStatus unsupported = makeStatus(StatusCategory::kResource, kResourceMarkerSymbol);
    for (int i = 0; i < markers.count(); ++i) {
        const ZT_Logical_Point& point = markers.points()[i];
        const ZT_Result drawn = guarded(file, [&](VecloadReader& owner) {
            owner.drawMarker(symbol, point.m_x, point.m_y, kMarkerSize);
            return Success;
        });
        if (drawn == Success) continue;
        if (*reader.status() == unsupported) continue;
        return failed(reader, makeStatus(kGeneralCategory, kMarkerFailed));
    }
    return Success;
}

ZT_Result VecloadActions::ellipseAction(ZT_Ellipse& ellipse, ZT_File& file) {
    return guarded(file, [&](VecloadReader& reader) {
        const KxGePoint3d centre =
            reader.transformPoint(ellipse.m_position.m_x, ellipse.m_position.m_y);
        double major = reader.scaleLength(ellipse.m_major);
        double minor = reader.scaleLength(ellipse.m_minor);
        // The angles are counted in two ways: 16384 is 45 degrees as a tilt, but 90 degrees as a
        // start or an end.
        double tilt = ellipse.m_tilt * kHalfTurn / kAngleSteps;
        double start = ellipse.m_start * kFullTurn / kAngleSteps;
        double end = ellipse.m_end * kFullTurn / kAngleSteps;
        // No ellipse has an axis of no length.
        if (!(major > 0) || !(minor > 0)) return Success;
        // The swap keeps the ratio minor / major at 1 or below. Major 2, minor 5, tilt 0, start 0
        // and end pi become major 5, minor 2, ratio 0.4, tilt pi/2, start -pi/2 and end pi/2: the
        // same arc from the same first point.
        if (minor > major) {
            // The longer axis is the major one: it lies a quarter turn on, and so the angles,
            // measured from it, a quarter turn back.
            std::swap(major, minor);
            tilt += kQuarterTurnRadians;
            start -= kQuarterTurnRadians;
            end -= kQuarterTurnRadians;
        }
        const KxGeVector3d majorAxis(major * std::cos(tilt), major * std::sin(tilt), 0);
        auto entity =
            make<KxDbEllipse>(centre, KxGeVector3d::kZAxis, majorAxis, minor / major, start, end);
        // A constructor has no result to check, so an ellipse that could not be set up is
        // recognised by being null.
        checkTranslation(!entity->isNull(), kTranslationEllipse);
        reader.applyAttributes(*entity);
        checkTranslation(reader.appendEllipse(entity), kTranslationBuilderFailed);
        return Success;
    });
}

ZT_Result VecloadActions::ignoreAction(ZT_Comment&, ZT_File&) {
    return Success;
}
