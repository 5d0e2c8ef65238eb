// SPDX-License-Identifier: GPL-3.0-or-later
// Skribbon's pictures, drawn in code: the window icon, the sixteen toolbar
// pictures (the image list, in button order) and the size grip.
#pragma once
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>

// Toolbar pictures are shown at this size (drawn on a 24 x 24 grid).
inline constexpr int ToolbarPictureSize = 18;

QIcon SkribbonIcon();
// DataExit, DataOpen, DataView, ImgView, ImgOpen, ImgPrint, ImgSaveAs,
// ToolsLoad, ToolsZoomIn, ToolsZoomOut, ToolsPrevSet, ToolsNextSet,
// WindCasc, WindTile, WindIcon, WindCloseAll.
QList<QIcon> ToolbarPictures();
