// Compiled with the GBK execution character set: every literal here reaches the scripts in GBK.
#include "engine/social/social_docs.h"

#include "engine/python/bind/doc_table.h"

namespace zubo::social::docs {

namespace {

constexpr python::bind::NamedDoc kDocs[] = {
    {"get_channel", "获取渠道对象，渠道的各项操作都通过它调用\nsocial.get_channel()"},
    {"initialize", "初始化渠道SDK\nchannel.initialize(app_id)"},
    {"reg_product",
     "注册商品\nchannel.reg_product(id, name, price, ratio, pids=None)\npids: 字典，键为支付渠道，值为计费点"},
    {"has_product", "是否有该商品\nchannel.has_product(id)"},
    {"login", "登录\nchannel.login()"},
    {"logout", "注销\nchannel.logout()"},
    {"game_login_success", "通知渠道游戏登录成功\nchannel.game_login_success()"},
    {"order_product",
     "购买商品\nchannel.order_product(id, order_id, count=1, description=' ', extra=None)\norder_id: "
     "由游戏服务器生成的订单号"},
    {"order_product_ex", "购买商品（扩展）\nchannel.order_product_ex(id, order_id, extra, count=1, description=' ')"},
    {"get_checked_orders", "获取已验证的订单\nchannel.get_checked_orders()"},
    {"remove_checked_orders", "删除已验证的订单\nchannel.remove_checked_orders(order_id)"},
    {"get_prop_int", "获取整数属性\nchannel.get_prop_int(name, default)"},
    {"set_prop_int", "设置整数属性\nchannel.set_prop_int(name, value)"},
    {"get_prop_str", "获取字符串属性\nchannel.get_prop_str(name)"},
    {"set_prop_str", "设置字符串属性\nchannel.set_prop_str(name, value)"},
    {"set_user_info", "设置用户信息\nchannel.set_user_info(name, value)"},
    {"open_manager", "打开用户中心\nchannel.open_manager()"},
    {"open_compact",
     "打开用户协议\nchannel.open_compact(show_one_button)\nshow_one_button: True 只有确认按钮，False 有确认和取消按钮"},
    {"get_announcement_info", "获取公告信息\nchannel.get_announcement_info()"},
    {"get_sdk_version", "获取SDK版本\nchannel.get_sdk_version()"},
    {"get_auth_type", "获取认证类型\nchannel.get_auth_type()"},
    {"get_auth_type_name", "获取认证类型名称\nchannel.get_auth_type_name()"},
    {"exit_app", "退出程序\nchannel.exit_app()"},
    {"guest_bind", "游客绑定\nchannel.guest_bind()"},
    {"open_web_view", "打开问卷调查页面\nchannel.open_web_view(url)"},
    {"try_exit", "打开渠道的退出页面\nchannel.try_exit()\n返回值：渠道有退出页面为 True，没有为 False"},
    {"anti_addiction", "防沉迷\nchannel.anti_addiction(text)"},
    {"update_rank", "更新排行\nchannel.update_rank(rank_type, score)"},
    {"show_float_button", "显示或隐藏悬浮按钮\nchannel.show_float_button(visible)"},
    {"open_pause_view", "打开暂停页面\nchannel.open_pause_view()"},
    {"has_feature", "是否支持该功能\nchannel.has_feature(feature)"},
    {"show_pexen", "显示Pexen\nchannel.show_pexen()"},
    {"is_pexen_updated", "Pexen是否有更新\nchannel.is_pexen_updated()"},
    {"get_pay_channel_by_pid", "获取商品的支付渠道\nchannel.get_pay_channel_by_pid(product_id)"},
    {"drpf",
     "通过异步POST把产品的行为数据发送到平台的数据服务\nchannel.drpf(json)\njson: 必须包含 project、source、type 字段\n"
     "返回值：0 成功，1 缺少 project，2 缺少 source，3 缺少 type，4 JSON 格式错误，5 输入的 JSON 无效"},
    {"qa_has_platform", "是否有该分享平台\nchannel.qa_has_platform(platform)"},
    {"qa_share",
     "分享\nchannel.qa_share(channel, title, text, desc, link, image_path, thumb_image_path, use_set_image, "
     "set_thumb_by_image_path)"},
    {"present_qrcode_scanner", "打开二维码扫描\nchannel.present_qrcode_scanner(extra, request_code)"},
    {"show_compact_view",
     "显示用户协议页面\nchannel.show_compact_view(only_yes=False)\nonly_yes: False "
     "时页面有拒绝和同意按钮，拒绝则退出程序"},
    {"get_mobile_imei", "获取设备IMEI\nchannel.get_mobile_imei()"},
    {"get_mobile_cpu_name", "获取设备CPU名称\nchannel.get_mobile_cpu_name()"},
    {"extend_func", "扩展功能\nchannel.extend_func(text)"},
    {"real_extend_func", "扩展功能（回调 real_extend_func_callback）\nchannel.real_extend_func(text)"},
    {"is_real_pay", "是否真实支付\nchannel.is_real_pay()"},
    {"ad_track_event", "广告追踪事件\nchannel.ad_track_event(event, json)"},
};

}  // namespace

const char* Of(const char* name) { return python::bind::FindDoc(kDocs, name); }

}  // namespace zubo::social::docs
