// Shrinking a picture's display size to fit limits, keeping its proportions.
#pragma once

#include "platform/image.h"

namespace quorvik::menubar {

// setSizeWithMaxWidth:maxHeight: first the width limit, then the height limit, each only
// when above 0 and exceeded; the result is not rounded, and nothing is ever enlarged.
inline void setSizeWithMaxWidth(platform::Image& image, float maxWidth, float maxHeight) {
    double width = image.width(), height = image.height();
    if (maxWidth > 0 && width > maxWidth) {
        height = height * maxWidth / width;
        width = maxWidth;
    }
    if (maxHeight > 0 && height > maxHeight) {
        width = width * maxHeight / height;
        height = maxHeight;
    }
    image.setSize(width, height);
}

}  // namespace quorvik::menubar
