#pragma once

#include <QIcon>

namespace veltrim {

// The pictures of the main toolbar, drawn rather than shipped as files.
enum class ToolbarIcon {
    Pause,
    SaveData,
    SaveRunout,
    ApplyRunout,
    PlotWindow,
    BalanceWeights,
    Comments,
    MachinePicture,
    Toolkit,
    SwitchOn,
    SwitchOff,
};

QIcon DrawToolbarIcon(ToolbarIcon icon);

}  // namespace veltrim
