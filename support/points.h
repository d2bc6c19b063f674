#pragma once

// The program's two points: a point in space, in the doubles the host takes and hands back, and a
// point of the plane. Arithmetic that must keep more precision than the host holds (offsets,
// steps added up) is done in long double and rounded once into the point.

namespace navisaz {

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const Point3&) const = default;
};

struct PlanePoint {
    double x = 0;
    double y = 0;
    bool operator==(const PlanePoint&) const = default;
};

// The plane point of the commands' records.
using mcoor2d = PlanePoint;

// Where a point in space stands on the plane.
inline PlanePoint Plane(const Point3& p) {
    return {p.x, p.y};
}

}  // namespace navisaz
