#include "ui/mainwindow/toolicons.h"

#include <array>

namespace ToolIcons {

QIcon icon(Picture picture)
{
    // File names in the order of Picture.
    static constexpr std::array<const char *, int(Picture::FloatPanel) + 1> files = {
        "cut",    "copy",   "paste", "undo", "redo", "newstyle",
        "rename", "delete", "up",    "down", "sort", "floatpanel"};
    return QIcon(QStringLiteral(":/icons/tool/%1.svg").arg(QLatin1String(files[int(picture)])));
}

} // namespace ToolIcons
