#pragma once
#include "platform/image/Bitmap.h"
