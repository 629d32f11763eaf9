#pragma once
#include <QIcon>

// Pictures of the main window's tool buttons, drawn in code so that they
// look the same on every desktop and need no image files.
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
