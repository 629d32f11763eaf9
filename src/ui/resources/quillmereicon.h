#pragma once
#include <QByteArray>
#include <QIcon>
#include <QImage>

// The program's picture: a sheet with style braces and a quill, drawn in code
// so that it needs no resource files or image plug-ins.
QImage quillmereIconImage(int size);
QIcon quillmereIcon();
// The 128-pixel picture as PNG, for the desktop's icon folders.
QByteArray quillmereIconPng();
