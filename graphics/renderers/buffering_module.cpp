// quellon5: gives an off-screen renderer below it a frame buffer of the window's size.

#include "graphics/core/foundation/plug_in.h"
#include "graphics/renderers/pass_through_renderer.h"

namespace {

class Buffering_Renderer : public Pass_Through_Renderer {
public:
    using Pass_Through_Renderer::Pass_Through_Renderer;

    /// The picture in the buffer stays for as long as the window keeps its size.
    int establish_renderer() override {
        const VL_Int_XY size = current_renderer_options.window_size();
        const bool draws_on_device = below.data == bottom;
        if (!draws_on_device && size != m_size) {
            const VL_Image_Format format = VL_Image_Format::rgb32;
            call(VL_Action_Index::create_frame_buffer, size.x, size.y, &format, &m_frame_buffer);
            m_size = size;
        }
        return Pass_Through_Renderer::establish_renderer();
    }

private:
    VL_Shared_Image m_frame_buffer;
    VL_Int_XY m_size{};
};

}  // namespace

VL_PLUG_IN_VERSION("Buffering renderer", "00000002");

extern "C" VL_Renderer_Data* VD_Renderer(const VL_Renderer& below) {
    return below ? new Buffering_Renderer(below.data) : nullptr;
}
