#pragma once
#include <QIcon>

// Pictures of the main window's tool buttons: SVG files in the resource
// (":/icons/tool/"), the same on every desktop.
namespace ToolIcons {

enum class Picture
{
    Cut,
    Copy,
    Paste,
    Undo,
    Redo,
    NewStyle,
    Rename,
    Delete,
    Up,
    Down,
    Sort,
    FloatPanel,
};

QIcon icon(Picture picture);

} // namespace ToolIcons
