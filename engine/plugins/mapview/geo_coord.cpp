/*
 * Shifts degrees between three map systems and measures distance on a sphere. WGS 84 and GCJ-02
 * differ by an offset that GcjOffset derives from GcjTransform, added one way and subtracted the
 * other; GCJ-02 and BD-09 differ by a small ripple plus a fixed step. WGS 84 and BD-09 meet by way
 * of GCJ-02, and ConvertCoord picks the function from a table.
 */
#include "engine/plugins/mapview/geo_coord.h"

#include <algorithm>
#include <cmath>

namespace zubo::mapview {

namespace {

constexpr double kPi = 3.141592653589793;
// Pi * 3000 / 180, the ripple's frequency; both directions between GCJ-02 and BD-09 must share it
// to cancel.
constexpr double kXPi = 52.35987755982988;
// WGS 84's semi-major axis, not the 6378245 other versions of the shift use.
constexpr double kAxis = 6378137.0;
constexpr double kEccentricitySquared = 0.006693421622965943;
// kAxis * (1 - kEccentricitySquared), worked out beforehand, so it must follow a change to either.
constexpr double kAxisTimesOneMinusEe = 6335445.439889961;
constexpr double kTwoThirds = 0.6666666666666666;

}  // namespace

// Gives metres, not degrees. At x = 0, y = 0 the sines and the root vanish, leaving -100 for
// latitude and 300 for longitude.
GeoOffset GcjTransform(double x, double y) {
    const double s = std::sqrt(std::fabs(x));
    const double px = x * kPi;
    const double py = y * kPi;
    const double p = 20.0 * std::sin(6.0 * px) + 20.0 * std::sin(px + px);
    double latitude = p + (20.0 * std::sin(py) + 40.0 * std::sin(py / 3.0)) +
                      (320.0 * std::sin(py / 30.0) + 160.0 * std::sin(py / 12.0));
    double longitude = p + (20.0 * std::sin(px) + 40.0 * std::sin(px / 3.0)) +
                       (300.0 * std::sin(px / 30.0) + 150.0 * std::sin(px / 12.0));
    latitude *= kTwoThirds;
    longitude *= kTwoThirds;
    return {((x + x) - 100.0) + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * s + latitude,
            ((y + y) + (x + 300.0)) + 0.1 * x * x + 0.1 * x * y + 0.1 * s + longitude};
}

// Divides the metres by the ellipsoid's radii at this latitude, the meridian's for latitude and
// the parallel's for longitude. At 35 N, 105 E, -100 and 300 metres become about -0.0009 and
// 0.0033 degrees.
GeoOffset GcjOffset(double latitude, double longitude) {
    const GeoOffset t = GcjTransform(longitude - 105.0, latitude - 35.0);
    const double radLat = latitude / 180.0 * kPi;
    double m = std::sin(radLat);
    m = 1.0 - kEccentricitySquared * m * m;
    const double sm = std::sqrt(m);
    return {(t.latitude * 180.0) / ((kAxisTimesOneMinusEe / (m * sm)) * kPi),
            (t.longitude * 180.0) / ((kAxis / sm) * std::cos(radLat) * kPi)};
}

// A plain box, so places across the border but within it, such as Seoul at 37.6, 127.0, are
// shifted too.
bool OutOfChina(const GeoCoord& point) {
    return point.longitude < 72.004 || point.longitude > 137.8347 || point.latitude < 0.8293 ||
           point.latitude > 55.8271;
}

bool Wgs84ToGcj02(const GeoCoord& source, GeoCoord* destination) {
    // The copy brings the altitude along, and writing only at the end lets source and destination
    // be one object.
    GeoCoord result = source;
    if (!OutOfChina(source)) {
        const GeoOffset d = GcjOffset(source.latitude, source.longitude);
        result.latitude = source.latitude + d.latitude;
        result.longitude = source.longitude + d.longitude;
    }
    *destination = result;
    return true;
}

bool Gcj02ToWgs84(const GeoCoord& source, GeoCoord* destination) {
    GeoCoord result = source;
    if (!OutOfChina(source)) {
        const GeoOffset d = GcjOffset(source.latitude, source.longitude);
        result.latitude = source.latitude - d.latitude;
        result.longitude = source.longitude - d.longitude;
    }
    *destination = result;
    return true;
}

// No box test applies here. Longitude 116.404, latitude 39.915 gives about 116.41037, 39.92134.
bool Gcj02ToBd09(const GeoCoord& source, GeoCoord* destination) {
    const double x = source.longitude;
    const double y = source.latitude;
    const double z = std::sqrt(y * y + x * x) + 0.00002 * std::sin(y * kXPi);
    const double theta = std::atan2(y, x) + 0.000003 * std::cos(x * kXPi);
    GeoCoord result = source;
    result.longitude = z * std::cos(theta) + 0.0065;
    result.latitude = z * std::sin(theta) + 0.006;
    *destination = result;
    return true;
}

// Takes off the fixed step first, then a ripple computed from the still rippled point, so a round
// trip comes back close, not exact.
bool Bd09ToGcj02(const GeoCoord& source, GeoCoord* destination) {
    const double x = source.longitude - 0.0065;
    const double y = source.latitude - 0.006;
    const double z = std::sqrt(y * y + x * x) - 0.00002 * std::sin(y * kXPi);
    const double theta = std::atan2(y, x) - 0.000003 * std::cos(x * kXPi);
    GeoCoord result = source;
    result.longitude = z * std::cos(theta);
    result.latitude = z * std::sin(theta);
    *destination = result;
    return true;
}

bool Wgs84ToBd09(const GeoCoord& source, GeoCoord* destination) {
    GeoCoord shifted;
    Wgs84ToGcj02(source, &shifted);
    return Gcj02ToBd09(shifted, destination);
}

bool Bd09ToWgs84(const GeoCoord& source, GeoCoord* destination) {
    GeoCoord shifted;
    Bd09ToGcj02(source, &shifted);
    return Gcj02ToWgs84(shifted, destination);
}

bool ConvertCoord(const GeoCoord& source, int sourceType, GeoCoord* destination, int destinationType) {
    if (sourceType == destinationType) {
        *destination = source;
        return true;
    }
    using Conversion = bool (*)(const GeoCoord&, GeoCoord*);
    // Rows are the source type, columns the destination, both 1 to 3.
    static constexpr Conversion kTable[3][3] = {
        {nullptr, &Wgs84ToGcj02, &Wgs84ToBd09},
        {&Gcj02ToWgs84, nullptr, &Gcj02ToBd09},
        {&Bd09ToWgs84, &Bd09ToGcj02, nullptr},
    };
    // Equal types have returned already, so the table's null diagonal is never called. Types 1 and
    // 3 pick row 0, column 2: Wgs84ToBd09.
    if (sourceType < COORD_WGS84 || sourceType > COORD_BD09LL || destinationType < COORD_WGS84 ||
        destinationType > COORD_BD09LL) {
        return false;
    }
    return kTable[sourceType - 1][destinationType - 1](source, destination);
}

double GeoDistance(const GeoCoord& first, const GeoCoord& second) {
    const double phi1 = first.latitude * kPi / 180.0;
    const double phi2 = second.latitude * kPi / 180.0;
    double c = std::cos(phi2) * std::cos(phi1) * std::cos((first.longitude - second.longitude) * kPi / 180.0) +
               std::sin(phi2) * std::sin(phi1);
    // Rounding can push the cosine for two near points just past 1, where acos gives not-a-number.
    c = std::clamp(c, -1.0, 1.0);
    return std::acos(c) * kAxis;
}

}  // namespace zubo::mapview
