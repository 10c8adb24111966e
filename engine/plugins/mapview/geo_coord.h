#pragma once

// Conversions between the satellite system (WGS 84), the shifted national system of China (GCJ-02) and
// the web-map service's own (BD-09), the test for a point outside China, where no shift applies, and the
// distance on a sphere of the WGS 84 radius. Pure arithmetic on degrees: any thread.

namespace zubo::mapview {

enum CoordType : int {
    COORD_UNKNOWN = 0,
    COORD_WGS84 = 1,
    COORD_GCJ02 = 2,
    COORD_BD09LL = 3,
};

struct GeoCoord {
    double latitude = 0.0;
    double longitude = 0.0;
    // Carried along, never computed.
    double altitude = 0.0;
};

struct GeoOffset {
    double latitude;
    double longitude;
};

// Equal types copy (type 0 too); a pair without a conversion answers false and leaves destination alone.
bool ConvertCoord(const GeoCoord& source, int sourceType, GeoCoord* destination, int destinationType);

// The box's edges count as inside; a not-a-number coordinate does too.
bool OutOfChina(const GeoCoord& point);

// Metres along the great circle (spherical law of cosines); 0 for a point and itself.
double GeoDistance(const GeoCoord& first, const GeoCoord& second);

bool Wgs84ToGcj02(const GeoCoord& source, GeoCoord* destination);
// One correction step, taken at the shifted point: close to the inverse, not exactly it.
bool Gcj02ToWgs84(const GeoCoord& source, GeoCoord* destination);
bool Gcj02ToBd09(const GeoCoord& source, GeoCoord* destination);
bool Bd09ToGcj02(const GeoCoord& source, GeoCoord* destination);
bool Wgs84ToBd09(const GeoCoord& source, GeoCoord* destination);
bool Bd09ToWgs84(const GeoCoord& source, GeoCoord* destination);

// The shift at a point, and its two polynomial-and-sine terms of x = lng - 105, y = lat - 35.
GeoOffset GcjOffset(double latitude, double longitude);
GeoOffset GcjTransform(double x, double y);

}  // namespace zubo::mapview
