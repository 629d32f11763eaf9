#pragma once
#include <QByteArray>
#include <QIcon>
#include <QImage>

// The program's picture, a sheet with style braces and a quill: one SVG file
// (src/ui/resources/quillmere.svg) for the window, the about box, the user's
// icon folder and the installed desktop icon.
QImage quillmereIconImage(int size);
QIcon quillmereIcon();
// The 128-pixel picture as PNG, for the desktop's icon folders.
QByteArray quillmereIconPng();
