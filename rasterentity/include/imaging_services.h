#pragma once

/// The module's services over the raster library: its start-up, the user-break hook that long
/// image operations switch on, and the list of readable image file types. One object exists while
/// the module is started; RasterImageDefImp::setImagingServices holds it.
class ImagingServicesImp {
public:
    /// The answer of `start` when the checkpoint folder was refused.
    static constexpr int kCheckpointRefused = 210;

    virtual ~ImagingServicesImp() = default;

    /// Loads the raster plug-ins beside the module, takes over the library's message handlers and
    /// sets up its checkpoint folder. Answers 0, or kCheckpointRefused.
    virtual int start() = 0;
    /// Switches the hook on (non-zero) or off; answers the previous state. The last result of the
    /// library's row callback is cleared either way.
    virtual int setBreakHook(int enable) = 0;
    /// Per readable format its name, ":" and its extensions joined by ",", the formats joined by
    /// ";". Built on the first call that finds readers, then kept.
    virtual const char* fileTypeFilter() = 0;
    /// The last answer of the library's row callback since the hook went on; then 0.
    virtual int takeBreak() = 0;
};
