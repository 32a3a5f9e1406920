#pragma once

// The row protocol inside the library: the implementation object behind every filter
// (LmReadContext), the per-plane row sources that make its rows, and the row source that an
// LmFilter's produceRow() stands behind. Filters outside the library see only Lmf and LmFilter.

#include "raster/filters/filter.h"
#include "raster/image/color_space.h"
#include "raster/image/pixel_types.h"

#include <cstdint>

class LmRowSource;
class LmTiledRep;

/// The read order of multi-plane output.
enum LmReadOrder : int32_t {
    LmReadPlaneByPlane = 0,  ///< all rows of plane 0, then plane 1 ...
    LmReadInterleaved = 1,   ///< each step delivers one row of every plane
    LmReadNotStarted = 2,
};

/// A rectangle of pixels, both corners inclusive.
struct LmRect {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;

    int32_t width() const { return x1 - x0 + 1; }
    int32_t height() const { return y1 - y0 + 1; }
    /// The same rectangle with each range running from low to high.
    LmRect normalized() const;
    /// The common part; empty (x1 < x0 or y1 < y0) when there is none.
    LmRect intersected(LmRect const& other) const;
    bool isEmpty() const { return x1 < x0 || y1 < y0; }
    bool operator==(LmRect const&) const = default;
};

/// The implementation object behind every filter: itself a complete filter, whose rows come from
/// one row source per plane. It owns its row sources, its inputs (and so the whole chain below it)
/// and its planar adapter.
class LmReadContext : public Lmf {
public:
    /// The states of an implementation object.
    enum State : int32_t {
        StateConstructed = 0,
        StateInitialised = 1,
        StateStarted = 2,  ///< started or rewound
        StateRead = 3,     ///< a row has been pulled
    };

    static constexpr int32_t maxPlanes = 4;
    static constexpr int32_t maxInputs = 4;

    /// An object with that many inputs (0 to maxInputs), all absent, of size 1 by 1 until
    /// initialised.
    explicit LmReadContext(int32_t numInputs);
    ~LmReadContext() override;
    LmReadContext(LmReadContext const&) = delete;
    LmReadContext& operator=(LmReadContext const&) = delete;

    LmSize const& size() const override;
    LmPixTyp const& pixTyp() const override;
    CsSpace const& colorSpace() const override;
    void setColorSpace(CsSpace const& colorSpace) override;
    int32_t bytesPerRow() const override;
    void const* getNextRow() override;
    void restore() override;
    int32_t rowsRemaining() const override;
    LmReadContext* castToReadContext() override;

    /// Records the read order, starts every row source, the side input and every input with it.
    virtual void start(LmReadOrder order);
    /// Rewinds this object's own row sources, not its inputs.
    virtual void rewindOwnRows();
    /// Called by a row reader that has finished storing this object's rows.
    virtual void finishHook();
    /// An image reader answers whether its image's current pixel type equals its own.
    virtual bool readsInPlace() const;
    /// True for a filter with one extra input outside the numbered inputs.
    virtual bool hasSideInput() const;
    virtual LmReadContext* sideInput() const;
    /// The rectangle of valid data; the base answers 0, 0, 0, 0.
    virtual void validBounds(LmRect& bounds) const;
    virtual void stageHook();
    virtual void endHook();
    virtual int32_t hint() const;
    /// An image reader takes ownership of the tiled representation it reads.
    virtual void adoptSource(LmTiledRep* representation);

    /// Gives the object its size, pixel type and colour space: interleaved (one plane, bits per
    /// pixel from the pixel type), or planar (one plane per band, bits per sample). Rows sources
    /// are installed afterwards with setBuffer(). Moves the state to StateInitialised.
    void initLayout(LmSize const& size, LmPixTyp const& pixTyp, CsSpace const& colorSpace,
                    bool planar);
    /// Installs row source i (owned; an earlier one is deleted).
    void setBuffer(int32_t plane, LmRowSource* source);
    LmRowSource* rowSource(int32_t plane) const;
    int32_t planeCount() const { return m_planeCount; }
    int32_t bitsPerPlanePixel() const { return m_bitsPerPlanePixel; }
    /// The bytes of one row of one plane.
    int32_t bytesPerPlaneRow() const;

    int32_t numInputs() const { return m_inputCount; }
    LmReadContext* inputContext(int32_t i) const;
    /// Stores input i (owned), deleting what was there.
    void setInput(int32_t i, LmReadContext* input);
    /// Hands input i back without deleting it.
    LmReadContext* releaseInput(int32_t i);

    int32_t state() const { return m_state; }
    /// Marks the object as read (state 3): a row source calls this for each row it pulls.
    void markRead() { m_state = StateRead; }
    LmReadOrder readOrder() const { return m_readOrder; }

    /// True when this object, every input below it and its side input are valid and have their
    /// row sources: a chain with one invalid filter delivers no rows.
    bool chainIsValid() const;

protected:
    void setState(int32_t state) { m_state = state; }

private:
    LmRowSource* m_rowSources[maxPlanes] = {};
    int32_t m_planeCount = 1;
    int32_t m_state = StateConstructed;
    LmReadContext* m_inputs[maxInputs] = {};
    int32_t m_inputCount;
    LmSize m_size;
    LmPixTyp m_pixTyp;
    CsSpace m_colorSpace;
    int32_t m_bitsPerPlanePixel = 0;
    LmReadOrder m_readOrder = LmReadNotStarted;
    LmReadContext* m_planarAdapter = nullptr;
    bool m_deliverable = true;
};

/// The per-plane row producer of an implementation object. This base passes rows through: it
/// hands on the row of the same plane of the object it reads from, without copying.
class LmRowSource {
public:
    enum State : int32_t {
        StateCreated = 1,
        StateStarted = 2,  ///< started or rewound
        StateFinished = 5,
    };

    /// A source of plane `plane` for `owner`, reading from `from` (which it does not own).
    LmRowSource(LmReadContext* owner, int32_t plane, LmReadContext* from);
    virtual ~LmRowSource();
    LmRowSource(LmRowSource const&) = delete;
    LmRowSource& operator=(LmRowSource const&) = delete;

    virtual void start(LmReadOrder order);
    virtual void rewind();
    virtual void finish();
    virtual LmBuffer const* nextRow();
    virtual int32_t rowsRemaining() const;
    virtual int32_t state() const;
    /// Called before a stage is used for a row; nothing here.
    virtual void prepareHook();
    /// Called when a stage is let go; nothing here.
    virtual void releaseHook();

    LmReadContext* owner() const { return m_owner; }
    int32_t plane() const { return m_plane; }
    LmReadContext* from() const { return m_from; }

protected:
    void setState(int32_t state) { m_state = state; }
    /// The next row of the same plane of the object read from, which is marked as read.
    LmBuffer const* pullFrom();
    /// The next row of plane `plane` of the object read from, which is marked as read.
    LmBuffer const* pullFrom(int32_t plane);

private:
    LmReadContext* m_owner;
    int32_t m_plane;
    LmReadContext* m_from;
    int32_t m_state = StateCreated;
};

/// The implementation object behind an LmFilter: its back pointer joins the two, so that deleting
/// either deletes both, once.
class LmFilterRep : public LmReadContext {
public:
    LmFilterRep(LmFilter* filter, int32_t numInputs);
    ~LmFilterRep() override;

    unsigned isValid() const override;
    LmFilter* filter() const { return m_filter; }
    /// The LmFilter goes first: it clears the back pointer before it deletes this object.
    void detachFilter() { m_filter = nullptr; }

private:
    LmFilter* m_filter;
};

/// The row source that LmFilter::init installs as plane 0 of every LmFilter: each row is the
/// filter's produceRow().
class LmFilterRowSource : public LmRowSource {
public:
    explicit LmFilterRowSource(LmFilter* filter);

    void start(LmReadOrder order) override;
    void rewind() override;
    void finish() override;
    LmBuffer const* nextRow() override;
    int32_t rowsRemaining() const override;
    int32_t state() const override;

private:
    LmFilter* m_filter;
    int32_t m_rowsLeft;
    int32_t m_filterState = StateCreated;
};

/// Builds a conversion of `source` to `pixTyp` in a colour space of the requested kind (0 to 4,
/// or any other value to keep the source's space), planar when asked and the pixel type has more
/// than one band, with `key` as the transparency key. Answers the source itself when there is
/// nothing to do, a new object that owns the source, or null when the conversion is refused (the
/// source then stays the caller's).
LmReadContext* lmConvertFilter(LmReadContext* source, LmPixTyp const& pixTyp, int32_t kind,
                               bool planar, LmPixel const& key);
