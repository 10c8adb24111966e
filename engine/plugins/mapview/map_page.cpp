/*
 * Builds the HTML text of a map page from fixed parts. MakePage joins the head, the service's
 * address, the script query, the encoded key and the tail, in that order, so that the first four
 * form one script address inside a quoted attribute. The tail closes that attribute and holds the
 * script functions that the view later calls by name. The only setting read here is the service's
 * address, and callers pass it in, so the same arguments give the same page.
 */
#include "engine/plugins/mapview/map_page.h"

#include "engine/utils/transfer/url_encode.h"
#include "engine/utils/zubo_config_item.h"

namespace zubo::mapview {

namespace {

// Stands in the option below as its default, and in the size check, which counts its 25 bytes.
constexpr char kDefaultService[] = "https://api.map.baidu.com";

// Before the service's address, after it up to the key, and after the key.
constexpr char kHead[] = R"page(<!DOCTYPE html>
<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8"/>
<meta name="viewport" content="initial-scale=1.0, user-scalable=no" />
<style type="text/css">
body, html,#allmap {width: 100%;height: 100%;overflow: hidden;margin:0;font-family:"微软雅黑";}
</style>
<script type="text/javascript" src=")page";
// Begins with a slash, so a service address is written without one at its end. The key must follow
// directly, as the value of the last parameter.
constexpr char kApiQuery[] = "/api?v=3.0&ak=";
// The names and argument orders of these functions are a contract with the view, which calls them
// as text: a rename here still compiles and fails only at run time. Queries answer with numbers
// joined by commas, latitude before longitude. convertToBaiduCoord changes no values; it only
// swaps the two into the longitude-first order of BMap.Point, so coordinates must arrive in the
// map's own system. initialize can be called above its definition because script functions are
// hoisted; x_pi is not set yet at that moment, so nothing initialize reaches may use it.
constexpr char kTail[] = R"page("></script>
<title>地图展示</title>
</head>
<body>
<div id="allmap"></div>
</body>
</html>
<style type="text/css">
.anchorBL{display:none;}
</style>
<script type="text/javascript">
var map = new BMap.Map("allmap", {enableMapClick: false});
map.enableScrollWheelZoom(true);
map.enableDragging();
var tempMarkId = 0;
var markIdToOverlay = {};
initialize(23.132282, 113.379792, 15);
var x_pi = 3.14159265358979324 * 3000.0 / 180.0;

function initialize(init_lat, init_long, init_altitude) {
  map.centerAndZoom(convertToBaiduCoord(init_lat, init_long), init_altitude);
}
function setLocation(latitude, longitude) {
  map.setCenter(convertToBaiduCoord(latitude, longitude));
}
function getLocation() {
  var center = map.getCenter();
  return center.lat + "," + center.lng;
}
function getLatLngBounds() {
  var bounds = map.getBounds();
  var sw = bounds.getSouthWest();
  var ne = bounds.getNorthEast();
  return ne.lat + "," + ne.lng + "," + sw.lat + "," + sw.lng;
}
function setAltitude(altitude, animate) {
  map.setZoom(altitude);
}
function getAltitude() {
  return map.getZoom();
}
function getMaxZoom() {
  return map.getMapType().getMaxZoom();
}
function getMinZoom() {
  return map.getMapType().getMinZoom();
}
function setZoomEnabled(enabled) {
  if (enabled == false) {
    map.disableScrollWheelZoom();
    map.disablePinchToZoom();
  } else {
    map.enableScrollWheelZoom();
    map.enablePinchToZoom();
  }
}
function setScrollEnabled(enabled) {
  if (enabled == false) {
    map.disableDragging();
  } else {
    map.enableDragging();
  }
}
function convertCoordinate(lat, lng) {
  var pixel = map.pointToPixel(convertToBaiduCoord(lat, lng));
  return pixel.x + "," + pixel.y;
}
function convertToLatLng(x, y) {
  var point = map.pixelToPoint(new BMap.Pixel(x, y));
  return point.lat + "," + point.lng;
}
function setMapStyle(_id) {
  map.setMapStyleV2({styleId: _id});
}

// Page-only helpers.
function setZoom(zoom, lat, lng, animate) {
  map.centerAndZoom(convertToBaiduCoord(lat, lng), zoom);
}
function getZoom() {
  return map.getZoom();
}
function setControlEnabled(enabled) {
  if (enabled == false) {
    map.disableDragging();
    map.disableScrollWheelZoom();
    map.disablePinchToZoom();
  } else {
    map.enableDragging();
    map.enableScrollWheelZoom();
    map.enablePinchToZoom();
  }
}
function addCircle(lat, lng, radius_m, color, opacity) {
  var circle = new BMap.Circle(convertToBaiduCoord(lat, lng), radius_m,
    {strokeOpacity: 0.00001, fillColor: "#" + color, fillOpacity: opacity});
  map.addOverlay(circle);
  tempMarkId = tempMarkId + 1;
  markIdToOverlay[tempMarkId] = circle;
}
function moveMark(mark_id, lat, lng) {
  var overlay = markIdToOverlay[mark_id];
  if (overlay instanceof BMap.Circle) {
    overlay.setCenter(convertToBaiduCoord(lat, lng));
  }
}
function removeMark(mark_id) {
  var overlay = markIdToOverlay[mark_id];
  if (overlay) {
    map.removeOverlay(overlay);
    delete markIdToOverlay[mark_id];
  }
}
function outOfChina(lat, lon) {
  return lon < 72.004 || lon > 137.8347 || lat < 0.8293 || lat > 55.8271;
}
function transformLat(x, y) {
  var ret = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * Math.sqrt(Math.abs(x));
  ret += (20.0 * Math.sin(6.0 * x * Math.PI) + 20.0 * Math.sin(2.0 * x * Math.PI)) * 2.0 / 3.0;
  ret += (20.0 * Math.sin(y * Math.PI) + 40.0 * Math.sin(y / 3.0 * Math.PI)) * 2.0 / 3.0;
  ret += (160.0 * Math.sin(y / 12.0 * Math.PI) + 320.0 * Math.sin(y * Math.PI / 30.0)) * 2.0 / 3.0;
  return ret;
}
function transformLon(x, y) {
  var ret = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * Math.sqrt(Math.abs(x));
  ret += (20.0 * Math.sin(6.0 * x * Math.PI) + 20.0 * Math.sin(2.0 * x * Math.PI)) * 2.0 / 3.0;
  ret += (20.0 * Math.sin(x * Math.PI) + 40.0 * Math.sin(x / 3.0 * Math.PI)) * 2.0 / 3.0;
  ret += (150.0 * Math.sin(x / 12.0 * Math.PI) + 300.0 * Math.sin(x / 30.0 * Math.PI)) * 2.0 / 3.0;
  return ret;
}
function bd_decrypt(bd_lat, bd_lon) {
  var x = bd_lon - 0.0065, y = bd_lat - 0.006;
  var z = Math.sqrt(x * x + y * y) - 0.00002 * Math.sin(y * x_pi);
  var theta = Math.atan2(y, x) - 0.000003 * Math.cos(x * x_pi);
  return new BMap.Point(z * Math.cos(theta), z * Math.sin(theta));
}
function convertToBaiduCoord(wgLat, wgLon) {
  return new BMap.Point(wgLon, wgLat);
}
</script>
)page";

// Any edit to the template stops the build here until the counts are adjusted. Each sizeof
// includes the closing null, hence the - 1. The counts are of UTF-8 bytes, three for each Chinese
// character, matching the charset the page declares.
static_assert(sizeof(kHead) - 1 + sizeof(kDefaultService) - 1 + sizeof(kApiQuery) - 1 == 378);
static_assert(sizeof(kTail) - 1 == 4319);

utils::ZuboConfigItem<std::string> g_serviceAddress("mapview", "ServiceAddress", kDefaultService,
                                                    "The web-map service's address (scheme, host, port).");

// The encoder stops short of this; no real key comes near it.
constexpr size_t kLongestKey = 341;

}  // namespace

// Reads the option at each call, so a page made later sees a changed value while pages already
// made keep theirs.
std::string ServiceAddress() { return g_serviceAddress.value; }

// The address goes in as it stands, with no encoding; only the key is encoded.
std::string PageHead(std::string_view serviceAddress) {
    std::string head = kHead;
    head += serviceAddress;
    head += kApiQuery;
    return head;
}

// The view points at static text, so it stays valid for the whole run. Giving the length avoids a
// search for the closing null.
std::string_view PageTail() { return {kTail, sizeof(kTail) - 1}; }

std::string MakePage(std::string_view key, std::string_view serviceAddress) {
    // Counts the raw bytes, before encoding: a key of 341 passes and one of 342 is refused.
    // Percent-encoding turns a byte into at most three characters, so the longest key grows to
    // 1023 at most.
    if (key.size() > kLongestKey) {
        return {};
    }
    std::string page = PageHead(serviceAddress);
    page += common::UrlEncode(key);
    page += PageTail();
    return page;
}

}  // namespace zubo::mapview
