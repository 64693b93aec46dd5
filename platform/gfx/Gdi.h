#pragma once
// Everything of the drawing layer in one include: device contexts, drawing
// objects, the handle functions, system colours and image lists.

#include "platform/gfx/CBitmap.h"
#include "platform/gfx/CBrush.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/CFont.h"
#include "platform/gfx/CGdiObject.h"
#include "platform/gfx/CImageList.h"
#include "platform/gfx/CPen.h"
#include "platform/gfx/CRgn.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/GdiFunctions.h"
#include "platform/gfx/ImageListFunctions.h"
#include "platform/gfx/SysColors.h"
