#pragma once

#include <map>

#include "viewengine/render/pictures/hpgl_reader.h"
#include "viewengine/render/pictures/hpgl_view.h"

namespace tarvos {

/// Executes a plot file's commands on a view, for one draw.
class HpglInterpreter {
public:
    HpglInterpreter(HpglView& view, FileWindow& file);

    /// Answers the result of the last command, or of the abort handler.
    int run();

    static bool isMnemonic(std::string_view letters);

private:
    using Command = void (HpglInterpreter::*)();
    using CommandTable = std::map<std::string, Command, std::less<>>;

    enum class Coordinates { Absolute, Relative };

    /// The two commands that a function of either kind of coordinates makes.
    template <void (HpglInterpreter::*command)(Coordinates)>
    void absolute() {
        (this->*command)(Coordinates::Absolute);
    }
    template <void (HpglInterpreter::*command)(Coordinates)>
    void relative() {
        (this->*command)(Coordinates::Relative);
    }

    /// How the numbers of an encoded polyline are written.
    struct Encoding {
        int digitBits = 6;
        double divisor = 1;
    };

    // hpgl_interpreter.cpp: the run, the set-up and the pens
    static const CommandTable& commands();
    void hpglExecute(std::string_view mnemonic);
    void makePlotterMap();
    void ignore() {}
    void noteUnsupported();
    void endPage();
    void beginPlot();
    void initialise();
    void setDefaults();
    void setScalingPoints();
    void setScaling();
    void rotate();
    void advanceFrame();
    void skipParameters();
    void selectPen();
    void setPenColour();
    void setPenCount();
    void setColourRange();

    // hpgl_escapes.cpp
    void escapeSequence();
    void switchLanguage();
    void setUpPage();
    void skipRasterData();
    void skipSequence();
    void skipJobLine();

    // hpgl_plotting.cpp
    Vec2 toDevice(Vec2 point) const;
    Rect2 toDevice(const Rect2& box) const;
    Vec2 toPlotterSize(Vec2 size) const;
    Vec2 toPlotterPoint(Vec2 values, Coordinates kind) const;
    Vec2 readPoint(Coordinates kind);
    bool isInking() const;
    void plotTo(Vec2 point);
    void penUp();
    void penDown();
    void plotInCurrentMode();
    void plot(Coordinates kind);
    void arc(Coordinates kind);
    void circle();
    void encodedPolyline();
    /// False for a byte that is no flag.
    bool applyEncodedFlag(int flag, Encoding& encoding);
    double readEncodedNumber(const Encoding& encoding);
    int plotEncodedPairs(const Encoding& encoding, Coordinates firstPair);

    // hpgl_polygons.cpp
    bool isInPolygon() const { return m_modes.polygonState != PolygonState::Off; }
    void hpglPolyAdd(Vec2 point, bool isPenDown);
    void hpglArcToPolygon(const Rect2& box, double startAngle, double sweep, double chordDegrees);
    void noteFirstPolygonPoint();
    void closeSubpolygon(bool isPenDown);
    void polygonMode();
    Vec2 bufferPointOnDevice(Vec2 point);
    void edgePolygon();
    void fillPolygon();
    int hatchSpacingOnDevice() const;
    void setFillType();
    void drawRectangle(Coordinates kind, bool isFilled);
    void edgeRectangle(Coordinates kind) { drawRectangle(kind, false); }
    void fillRectangle(Coordinates kind) { drawRectangle(kind, true); }

    // hpgl_labels.cpp
    Vec2 characterSizeOnDevice() const;
    void setCharacterSize(Vec2 size);
    void label();
    void setLabelTerminator();
    void setAbsoluteDirection();
    void setRelativeDirection();
    void setAbsoluteSize();
    void setRelativeSize();
    void setSlant();
    void characterPlot();

    HpglView& m_view;
    HpglModes& m_modes;
    DevRecord* m_dev;
    HpglReader m_reader;
    /// Of the command that is being executed.
    int m_result = DWG_OK;
};

}  // namespace tarvos
