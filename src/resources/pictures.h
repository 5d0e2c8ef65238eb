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

// Makes the application's style, over the style Qt chose, one that reads
// the arrow of a bar's overflow button only when the button first shows
// it, and the pictures of an image window's system menu only when the menu
// first opens, once for all the windows. Qt's own reads them as each bar
// and window is made: the first image read loads every image-format
// plug-in, a large share of the start-up, and the four pictures of every
// image window cost more than the rest of making it. Call it once, before
// the first widget is made.
void UseStyleWithPicturesOnDemand();
