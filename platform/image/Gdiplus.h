#pragma once
// The image library in one include: start-up, bitmaps and drawing them.

#include "platform/image/GdiplusBitmap.h"
#include "platform/image/GdiplusDefs.h"
#include "platform/image/Graphics.h"
#include "platform/image/Image.h"
