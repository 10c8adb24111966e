// Compiled with the GBK execution character set: every literal here reaches the scripts in GBK.
#include "engine/plugins/mapview/mapview_docs.h"

#include "engine/python/bind/doc_table.h"

namespace zubo::mapview::docs {

namespace {

// The line is a macro so that adjacent string literals join it into both callback entries at
// compile time. Its argument order is the one Deliver builds in the script module: success first,
// then latitude, longitude and coordinate type. If the tuple there changes, this text has to
// change with it.
#define ZUBO_COORD_CALLBACK_LINE "回调形式为callback(is_success, lat, lng, coord_type)\n"

// Each row pairs a script name with its help text, and the name is the lookup key. The script
// module's function table asks for its texts with the same spelling, for example
// docs::Of("convert_coord"). A misspelt key on either side still compiles and only shows as a
// function without help, so rename both together.
constexpr python::bind::NamedDoc kDocs[] = {
    {"mapview", "mapview.mapview 地图的mapview\n\n__init__()\n"},
    {"set_key", "设置地图服务的授权码，必须在执行mapview的api之前调用\n"},
    {"get_key", "查询地图服务的授权码\n"},
    {"request_coord", "请求当前的地理位置，响应request_coord_callback.\n"},
    {"convert_coord",
     "不同地理位置坐标系的转换.\nconvert_coord(src_lat, src_lng, src_coord_type, dst_coord_type) \n"
     "return: (dst_lat, dst_lng) or None if failed \n"},
    {"is_out_of_china", "给定坐标是否不在中国\nis_out_of_china(lat, lng) \n"},
    {"distance", "两个坐标点间的距离(米为单位)\ndistance(lat1, lng1, lat2, lng2) \n"},
    {"set_request_coord_callback",
     "设置请求当前坐标的回调\nset_request_coord_callback(callback) \n" ZUBO_COORD_CALLBACK_LINE},
    {"get_request_coord_callback",
     "获取请求当前坐标的回调，不存在则返回None\ncallback get_request_coord_callback() \n" ZUBO_COORD_CALLBACK_LINE},
    {"request_geo_code", "地理位置编码\nrequest_geo_code(keywords) \n"},
    {"request_regeo_code", "地理位置逆编码\nrequest_regeo_code(latitude, longitude) \n"},
    {"request_poi_around", "检索POI信息\nrequest_poi_around(keywords, latitude, longitude) \n"},
    {"request_district", "检索POI信息\nrequest_district(keywords) \n"},
    {"request_weather", "检索天气信息\nrequest_weather(citycode)\n"},
    {"set_request_geo_search_callback", "callback(is_success, callback_id, json_data)返回地理查询信息\n"},
    {"set_internal_scale", "设置一个内部缩放,针对iosplus设备专有的一个参数\nset_internal_scale\n"},
    {"set_map_res_scale", "设置一个内部RT分辨率缩放,针对性能差的设备专有的一个参数\nset_map_res_scale\n"},
    {"fetch_data_provider", "fetch_data_provider()\n"},
    {"location_to_pixel", "location_to_pixel(lat, lng)\nreturn: (x, y) in mapview window coord or None if failed.\n"},
    {"pixel_to_location", "pixel_to_location(x, y)\nreturn: (lat, lng) or None if failed.\n"},
    {"to_parent_pixel", "to_parent_pixel(x, y)\nreturn: (px, py) in parent window coord.\n"},
    {"from_parent_pixel", "from_parent_pixel(px, py)\nreturn: (x, y) in mapview window coord.\n"},
    {"set_style", "地图样式设置\n"},
    {"set_map_style", "地图样式设置\n"},
    {"set_polylines", "地图区域设置\n"},
    {"enable_feature", "功能开关\n              "},
    {"set_building_info", "自定义模型\n"},
    {"get_view_matrix", "get_view_matrix\n"},
    {"get_projection_matrix", "get_projection_matrix\n"},
    {"get_map_center", "get_map_center\n"},
    {"get_opengl_world_pos", "get_opengl_world_pos\n"},
    {"get_opengl_pos", "get_opengl_pos\n"},
    {"set_skip_frame", "set_skip_frame\n"},
    {"set_render_enable", "set_render_enable\n"},
    {"size", "(width, height) mapview的大小 像素单位\n"},
    {"offset_to_parent", "(x, y)相对于parent window的偏移，像素单位\n"},
    {"location", "(lat, lng)维度和精度\n"},
    {"coord_type", "可取值为COORD_UNKNOWN， COORD_WGS84, COORD_GCJ02, COORD_BD09LL\n"},
    {"zoom", "地图的缩放级别\n"},
    {"max_zoom", "地图的最大缩放级别\n"},
    {"min_zoom", "地图的最小缩放级别\n"},
    {"location_bounds", "((north, east), (south, west)), 地图当前的经纬度区域\n"},
};

#undef ZUBO_COORD_CALLBACK_LINE

}  // namespace

// The answer points into a string literal, so it stays valid for the whole process and the caller
// must not free it. Python needs that: a method table keeps the bare pointer to its help text and
// does not copy it.
const char* Of(const char* name) { return python::bind::FindDoc(kDocs, name); }

}  // namespace zubo::mapview::docs
