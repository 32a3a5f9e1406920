/*
 * Delivers image rows by pulling them through a chain of filters. The first getNextRow() checks
 * and starts the chain; each call then asks plane 0's row source, which either passes on a row of
 * the object it reads from or has an LmFilter produce one. An object with several planes is read
 * through an adapter that interleaves them. Each object owns its inputs, so deleting the last
 * filter deletes the chain below it.
 */
#include "raster/filters/read_context.h"

#include <algorithm>
#include <new>

namespace {

int32_t rowBytes(int32_t bitsPerPixel, int32_t width) {
    return static_cast<int32_t>(lmRowBytes(bitsPerPixel, width < 0 ? 0 : width));
}

}  // namespace

LmRect LmRect::normalized() const {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Disjoint ranges come out reversed, not clamped: 0 to 4 and 6 to 9 give x0 = 6 and x1 = 4, which
// isEmpty() recognises.
LmRect LmRect::intersected(LmRect const& other) const {
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
            std::min(y1, other.y1)};
}

LmReadContext::LmReadContext(int32_t numInputs)
    : m_inputCount(std::clamp(numInputs, 0, maxInputs)), m_size(1, 1), m_colorSpace(csNone) {}

LmReadContext::~LmReadContext() {
    for (LmRowSource*& source : m_rowSources) {
        delete source;
        source = nullptr;
    }
    for (LmReadContext*& input : m_inputs) {
        delete input;
        input = nullptr;
    }
    if (m_planarAdapter != nullptr) {
        LmReadContext* adapter = m_planarAdapter;
        m_planarAdapter = nullptr;
        // The adapter holds this very object as its input 0, so it must let go first; otherwise
        // its destructor would delete this object a second time.
        adapter->releaseInput(0);
        delete adapter;
    }
}

LmSize const& LmReadContext::size() const {
    return m_size;
}

LmPixTyp const& LmReadContext::pixTyp() const {
    return m_pixTyp;
}

CsSpace const& LmReadContext::colorSpace() const {
    return m_colorSpace;
}

void LmReadContext::setColorSpace(CsSpace const& colorSpace) {
    if (!colorSpace.isSame(m_colorSpace)) m_colorSpace = colorSpace;
}

int32_t LmReadContext::bytesPerRow() const {
    return rowBytes(m_pixTyp.bitsPerPixel(), m_size.width);
}

int32_t LmReadContext::bytesPerPlaneRow() const {
    return rowBytes(m_bitsPerPlanePixel, m_size.width);
}

// Recurses down the inputs. Only plane 0 is checked for a row source, and an input slot left null
// makes the whole chain invalid.
bool LmReadContext::chainIsValid() const {
    if (isValid() == 0 || m_rowSources[0] == nullptr) return false;
    for (int32_t i = 0; i < m_inputCount; ++i) {
        if (m_inputs[i] == nullptr || !m_inputs[i]->chainIsValid()) return false;
    }
    if (hasSideInput() && (sideInput() == nullptr || !sideInput()->chainIsValid())) return false;
    return true;
}

void const* LmReadContext::getNextRow() {
    if (m_state == StateInitialised) {
        m_deliverable = chainIsValid();
        // The state stays StateInitialised here, so a later call checks the chain afresh, for
        // instance after a missing input has been set.
        if (!m_deliverable) return nullptr;
        start(LmReadInterleaved);
        if (m_planeCount > 1) {
            // Same pixel type, kind -1 to keep the colour space, and not planar: the only change
            // asked for is interleaving. An answer of this object itself is dropped, since owning
            // it would mean self-deletion. Without an adapter every later call returns null,
            // because the state has already moved on.
            m_planarAdapter = lmConvertFilter(this, m_pixTyp, -1, false, lmPixelNull);
            if (m_planarAdapter == this) m_planarAdapter = nullptr;
            if (m_planarAdapter == nullptr) m_deliverable = false;
        }
    }
    if (!m_deliverable) return nullptr;
    // Reading past the end wraps round: on a 3-row filter the fourth call rewinds the chain and
    // delivers the first row again.
    if (rowsRemaining() <= 0) restore();
    LmBuffer const* row = nullptr;
    if (m_planarAdapter != nullptr) {
        m_planarAdapter->markRead();
        row = m_planarAdapter->rowSource(0)->nextRow();
    } else {
        markRead();
        row = m_rowSources[0]->nextRow();
    }
    return row != nullptr ? row->rowForReading() : nullptr;
}

void LmReadContext::rewindOwnRows() {
    for (int32_t plane = 0; plane < m_planeCount; ++plane) {
        if (m_rowSources[plane] != nullptr) m_rowSources[plane]->rewind();
    }
    m_state = StateStarted;
}

void LmReadContext::restore() {
    rewindOwnRows();
    // The adapter reads this object itself, which is rewound here, not through the adapter.
    if (m_planarAdapter != nullptr) m_planarAdapter->rewindOwnRows();
    for (int32_t i = 0; i < m_inputCount; ++i) {
        if (m_inputs[i] != nullptr) m_inputs[i]->restore();
    }
    // A side input is rewound with its filter, so that the filter's rows start again from its
    // first row as well.
    if (hasSideInput() && sideInput() != nullptr) sideInput()->restore();
}

int32_t LmReadContext::rowsRemaining() const {
    if (m_rowSources[0] == nullptr) return 0;
    return m_rowSources[0]->rowsRemaining();
}

LmReadContext* LmReadContext::castToReadContext() {
    return this;
}

void LmReadContext::start(LmReadOrder order) {
    m_readOrder = order;
    for (int32_t plane = 0; plane < m_planeCount; ++plane) {
        if (m_rowSources[plane] != nullptr) m_rowSources[plane]->start(order);
    }
    m_state = StateStarted;
    if (hasSideInput() && sideInput() != nullptr) sideInput()->start(order);
    for (int32_t i = 0; i < m_inputCount; ++i) {
        if (m_inputs[i] != nullptr) m_inputs[i]->start(order);
    }
}

void LmReadContext::finishHook() {}

bool LmReadContext::readsInPlace() const {
    return false;
}

bool LmReadContext::hasSideInput() const {
    return false;
}

LmReadContext* LmReadContext::sideInput() const {
    return nullptr;
}

// Corners are inclusive, so this is the single pixel at (0, 0) and isEmpty() answers false for it.
void LmReadContext::validBounds(LmRect& bounds) const {
    bounds = LmRect{0, 0, 0, 0};
}

void LmReadContext::stageHook() {}

void LmReadContext::endHook() {}

int32_t LmReadContext::hint() const {
    return 0;
}

void LmReadContext::adoptSource(LmTiledRep*) {}

void LmReadContext::initLayout(LmSize const& size, LmPixTyp const& pixTyp,
                               CsSpace const& colorSpace, bool planar) {
    m_size = size;
    m_pixTyp = pixTyp;
    m_colorSpace = colorSpace;
    const bool manyBands = pixTyp.bandCount() > 1;
    // Planar layout needs more than one band and stops at maxPlanes: three bands of 8 bits give
    // three planes of 8 bits, five bands give four planes, and one band stays a single plane
    // measured in bits per pixel.
    m_planeCount = planar && manyBands ? std::min(pixTyp.bandCount(), maxPlanes) : 1;
    m_bitsPerPlanePixel = m_planeCount > 1 ? pixTyp.bitsPerSample() : pixTyp.bitsPerPixel();
    m_state = StateInitialised;
}

// Ownership passes with the call, even when the plane is out of range: the source is then deleted
// at once.
void LmReadContext::setBuffer(int32_t plane, LmRowSource* source) {
    if (plane < 0 || plane >= maxPlanes) {
        delete source;
        return;
    }
    delete m_rowSources[plane];
    m_rowSources[plane] = source;
}

LmRowSource* LmReadContext::rowSource(int32_t plane) const {
    if (plane < 0 || plane >= maxPlanes) return nullptr;
    return m_rowSources[plane];
}

LmReadContext* LmReadContext::inputContext(int32_t i) const {
    if (i < 0 || i >= m_inputCount) return nullptr;
    return m_inputs[i];
}

void LmReadContext::setInput(int32_t i, LmReadContext* input) {
    if (i < 0 || i >= m_inputCount) {
        delete input;
        return;
    }
    // Setting the input already held must not delete it, as the same pointer is stored again
    // below.
    if (m_inputs[i] != input) delete m_inputs[i];
    m_inputs[i] = input;
}

// The caller becomes the owner. The emptied slot makes chainIsValid() fail until setInput() fills
// it.
LmReadContext* LmReadContext::releaseInput(int32_t i) {
    if (i < 0 || i >= m_inputCount) return nullptr;
    LmReadContext* input = m_inputs[i];
    m_inputs[i] = nullptr;
    return input;
}

LmRowSource::LmRowSource(LmReadContext* owner, int32_t plane, LmReadContext* from)
    : m_owner(owner), m_plane(plane), m_from(from) {}

LmRowSource::~LmRowSource() = default;

void LmRowSource::start(LmReadOrder) {
    m_state = StateStarted;
}

void LmRowSource::rewind() {
    m_state = StateStarted;
}

void LmRowSource::finish() {
    m_state = StateFinished;
}

LmBuffer const* LmRowSource::nextRow() {
    return pullFrom();
}

// No count is kept here; the question travels up to the source that does count.
int32_t LmRowSource::rowsRemaining() const {
    if (m_from == nullptr || m_from->rowSource(m_plane) == nullptr) return 0;
    return m_from->rowSource(m_plane)->rowsRemaining();
}

int32_t LmRowSource::state() const {
    return m_state;
}

void LmRowSource::prepareHook() {}

void LmRowSource::releaseHook() {}

LmBuffer const* LmRowSource::pullFrom() {
    return pullFrom(m_plane);
}

// A derived source may name a plane other than its own, and so combine several planes into one
// row. Null, from a missing source or a failed row, travels on to getNextRow().
LmBuffer const* LmRowSource::pullFrom(int32_t plane) {
    if (m_from == nullptr || m_from->rowSource(plane) == nullptr) return nullptr;
    m_from->markRead();
    return m_from->rowSource(plane)->nextRow();
}

LmFilterRep::LmFilterRep(LmFilter* filter, int32_t numInputs)
    : LmReadContext(numInputs), m_filter(filter) {}

// Both pointers are cleared before the delete, so that the filter's destructor does not come back
// to delete this object.
LmFilterRep::~LmFilterRep() {
    if (m_filter == nullptr) return;
    LmFilter* filter = m_filter;
    m_filter = nullptr;
    filter->m_rep = nullptr;
    delete filter;
}

unsigned LmFilterRep::isValid() const {
    if (m_filter == nullptr) return 0;
    return m_filter->isValid();
}

// The filter's m_rep must exist and have its final size by now: before initLayout() the height is
// 1, and that count would stand until the next rewind.
LmFilterRowSource::LmFilterRowSource(LmFilter* filter)
    : LmRowSource(filter->m_rep, 0, nullptr),
      m_filter(filter),
      m_rowsLeft(filter->m_rep->size().height) {}

// The row count is left alone; only construction and rewind() set it.
void LmFilterRowSource::start(LmReadOrder) {
    m_filterState = StateStarted;
}

void LmFilterRowSource::rewind() {
    m_rowsLeft = m_filter->m_rep->size().height;
    // The filter drops its own progress together with the count, so that the next produceRow()
    // matches a full set of remaining rows.
    m_filter->processRestore();
    m_filterState = StateStarted;
}

void LmFilterRowSource::finish() {}

LmBuffer const* LmFilterRowSource::nextRow() {
    // The count falls even when produceRow() fails, and can go below zero if rows are pulled
    // directly past the end, which is why getNextRow() tests for <= 0.
    --m_rowsLeft;
    return m_filter->produceRow();
}

int32_t LmFilterRowSource::rowsRemaining() const {
    return m_rowsLeft;
}

int32_t LmFilterRowSource::state() const {
    return m_filterState;
}
