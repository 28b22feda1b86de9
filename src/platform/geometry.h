// Points and rectangles in screen coordinates: origin at the top-left corner of the main
// screen, y growing downward (the way X11 and GDK report them).
#pragma once

namespace quorvik::platform {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect&) const = default;

    // Whether the point lies inside; the left and top edges belong to the rectangle, the
    // right and bottom edges to its neighbours, so adjacent screens never share a point.
    bool contains(Point point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

}  // namespace quorvik::platform
