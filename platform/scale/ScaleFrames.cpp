#include "platform/scale/ScaleFrames.h"

std::optional<ScaleFrame> FrameDaBalanca(ModeloBalanca modelo)
{
    // No model's request and answer layout is documented for this program
    // yet; each model gets its decoder here once its frames are known.
    (void)modelo;
    return std::nullopt;
}
