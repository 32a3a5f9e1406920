#pragma once

#include "graphics/displaylist/display_list.h"
#include "viewengine/include/device.h"

/// Draws a raster image anew for whatever window the view shows by then. It is counted.
struct RasterDrawObject {
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual void redraw() = 0;

    Vec2 corners[2] = {};  ///< opposite ones, in eye coordinates
    bool drawingFromDisplayList = false;

protected:
    ~RasterDrawObject() = default;
};

/// A raster image's place in a display list. The list keeps no pixels.
class ImageDrawable : public DL::Drawable {
public:
    ImageDrawable(const VL_Rendition* rendition, RasterDrawObject& image, const DL::Bounds& bounds)
        : Drawable(rendition), m_image(image), m_bounds(bounds) {
        m_image.addRef();
    }
    ImageDrawable(const ImageDrawable& other)
        : Drawable(other), m_image(other.m_image), m_bounds(other.m_bounds) {
        m_image.addRef();
    }
    ~ImageDrawable() override { m_image.release(); }

    void draw(DL::DisplayList& list) const override {
        if (list.is_picking()) return;
        m_image.drawingFromDisplayList = true;
        m_image.redraw();
        m_image.drawingFromDisplayList = false;
    }
    void add_bounds(DL::Bounds& bounds) const override { bounds.add(m_bounds); }
    Drawable* clone(DL::DisplayList& list) const override {
        return list.make<ImageDrawable>(*this);
    }

private:
    RasterDrawObject& m_image;
    DL::Bounds m_bounds;
};
