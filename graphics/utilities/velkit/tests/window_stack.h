#pragma once

#include <string>
#include <vector>

#include "graphics/utilities/velkit/module.h"
#include "graphics/utilities/velkit/stack.h"
#include "platform/canvas/image_surface.h"

/// Real modules, stacked over a white window, and a rendition that draws black on it.
class Window_Stack {
public:
    /// The viewer's own stack, from the bottom up.
    static std::vector<const char*> buffered() {
        return {"gdidrv5.vpk", "gdidrv5.vpk", "quellon5.vpk", "brindor5.vpk"};
    }

    Window_Stack(int width, int height, const std::vector<const char*>& modules = buffered())
        : window(canvas::Image(width, height, canvas::kWhite), canvas::SurfaceKind::Window) {
        for (const char* file : modules) top = VD_Create_Renderer(module(file).data, top);
        VelithConnect(top, &window, &window);
        VelithEstablish(top);
        rendition = VL_Rendition(top);
        VelithBeginPicture(top);
        top->call(VL_Action_Index::clear_drawing_buffer, &rendition);
    }
    ~Window_Stack() {
        VelithEndPicture(top);
        VelithDestroyStack(top);
    }

    static VL_Pointer<VL_Module> module(const char* file) { return new VL_Module(file); }

    /// The display names of a stack's modules, from the top down.
    static std::vector<std::string> module_names(const VL_Renderer& top) {
        std::vector<std::string> names;
        for (const VL_Renderer_Data* level = top.data; level; level = level->below.data) {
            names.push_back(static_cast<const VL_Module&>(*level->module).name.str());
        }
        return names;
    }

    /// Shows what was drawn. One text for each row, top first: a dot for white, # for the rest.
    std::vector<std::string> picture() {
        VelithUpdate(top);
        const canvas::Image& image = window.image();
        std::vector<std::string> rows(image.height());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                rows[y] += image.at(x, y) == canvas::kWhite ? '.' : '#';
            }
        }
        return rows;
    }

    /// The box around all that is not white, with y upwards.
    VL_Int_Rectangle ink() {
        const std::vector<std::string> rows = picture();
        const int height = int(rows.size());
        VL_Int_Rectangle box{window.image().width(), -1, height, -1};
        for (int y = 0; y < height; ++y) {
            const std::string& row = rows[height - 1 - y];
            if (row.find('#') == std::string::npos) continue;
            box = {std::min(box.left, int(row.find('#'))), std::max(box.right, int(row.rfind('#'))),
                   std::min(box.bottom, y), y};
        }
        return box;
    }

    canvas::ImageSurface window;
    VL_Renderer top;
    VL_Rendition rendition;
};
