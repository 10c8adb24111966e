#include <Python.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/python/bind/parsed_call.h"
#include "engine/social/py_channel.h"
#include "engine/social/social_docs.h"
#include "engine/social/social_services.h"

namespace zubo::social {
namespace {

using python::bind::kEndOfTable;
using python::bind::RaiseOnMismatch;
using python::bind::TargetFunction;
using python::bind::TargetFunctionRaising;
using C = ChannelOwner;

constexpr char kOneSpace[] = " ";
constexpr char kOnlyYesBool[] = "only_yes a bool param.";
constexpr int32_t kUiBusy = 1;

// The listener hears that the platform's own pages are about to show.
void MarkUiBusy() {
    if (const std::shared_ptr<PyChannelListener> listener = GetSocialServices().listener) {
        listener->SetUiState(kUiBusy);
    }
}

void Login(IChannel& channel) {
    MarkUiBusy();
    channel.Login();
}

void Logout(IChannel& channel) {
    MarkUiBusy();
    channel.Logout();
}

void OpenManager(IChannel& channel) {
    MarkUiBusy();
    channel.OpenManager();
}

// pids: None, or a dict of str to str.
PyObject* RegProduct(IChannel& channel, const char* id, const char* name, float price, int ratio, PyObject* pids) {
    std::map<std::string, std::string> byPayChannel;
    if (pids != nullptr && pids != Py_None) {
        if (!PyDict_Check(pids)) {
            PyErr_SetString(PyExc_TypeError, "Type of fifth parameter must be dict");
            return nullptr;
        }
        Py_ssize_t position = 0;
        PyObject* key = nullptr;
        PyObject* value = nullptr;
        while (PyDict_Next(pids, &position, &key, &value)) {
            if (!PyString_Check(key) || !PyString_Check(value)) {
                PyErr_SetString(PyExc_TypeError,
                                "Type of fifth parameter must be dict with key type string and value type string.");
                return nullptr;
            }
            byPayChannel[PyString_AS_STRING(key)] = PyString_AS_STRING(value);
        }
    }
    channel.RegProduct(id, name, price, ratio, byPayChannel);
    Py_RETURN_NONE;
}

bool OrderProduct(IChannel& channel, const char* productId, const char* orderId, int count, const char* description,
                  const char* extra) {
    return channel.OrderProduct(productId, orderId, count, description, extra);
}

bool OrderProductEx(IChannel& channel, const char* productId, const char* orderId, const char* extra, int count,
                    const char* description) {
    return channel.OrderProductEx(productId, orderId, extra, count, description);
}

// Takes the value over; false when it or the entry could not be made.
bool SetItem(PyObject* dict, const char* key, PyObject* value) {
    const bool set = value != nullptr && PyDict_SetItemString(dict, key, value) == 0;
    Py_XDECREF(value);
    return set;
}

PyObject* CheckedOrderDict(const CheckedOrder& order) {
    PyObject* dict = PyDict_New();
    const bool built = dict != nullptr && SetItem(dict, "order_id", PyString_FromString(order.order_id.c_str())) &&
                       SetItem(dict, "product_id", PyString_FromString(order.product_id.c_str())) &&
                       SetItem(dict, "receipt_data", PyString_FromString(order.receipt_data.c_str())) &&
                       SetItem(dict, "order_status", PyInt_FromLong(order.order_status)) &&
                       SetItem(dict, "is_base64_receipt", PyBool_FromLong(0)) &&
                       SetItem(dict, "currency_for_log", PyString_FromString(order.currency_for_log.c_str())) &&
                       SetItem(dict, "price_for_log", PyString_FromString(order.price_for_log.c_str()));
    if (!built) {
        Py_XDECREF(dict);
        return nullptr;
    }
    return dict;
}

PyObject* GetCheckedOrders(IChannel& channel) {
    std::vector<CheckedOrder> orders;
    channel.GetCheckedOrders(orders);
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(orders.size()));
    for (size_t i = 0; tuple != nullptr && i < orders.size(); ++i) {
        PyObject* dict = CheckedOrderDict(orders[i]);
        if (dict == nullptr) {
            Py_CLEAR(tuple);
            break;
        }
        PyTuple_SET_ITEM(tuple, static_cast<Py_ssize_t>(i), dict);
    }
    return tuple;
}

std::string GetSdkVersion(IChannel& channel) { return channel.GetSdkVersion(); }

// None for a product without a pay channel.
std::optional<std::string> GetPayChannelByPid(IChannel& channel, const char* productId) {
    std::string payChannel = channel.GetPayChannelByPid(productId);
    if (payChannel.empty()) {
        return std::nullopt;
    }
    return payChannel;
}

// The last two arguments count by their truth value.
PyObject* QaShare(IChannel& channel, int shareChannel, const char* title, const char* text, const char* desc,
                  const char* link, const char* imagePath, const char* thumbImagePath, PyObject* useSetImage,
                  PyObject* setThumbByImagePath) {
    const int useSet = PyObject_IsTrue(useSetImage);
    const int thumbByImage = useSet < 0 ? -1 : PyObject_IsTrue(setThumbByImagePath);
    if (thumbByImage < 0) {
        return nullptr;
    }
    const bool shared = channel.QaShare(shareChannel, title, text, desc, link, imagePath, thumbImagePath, useSet == 1,
                                        thumbByImage == 1);
    return PyBool_FromLong(shared ? 1 : 0);
}

std::vector<PyMethodDef> MakeMethods() {
    return {
        TargetFunction<"initialize", "s", C, &IChannel::Initialize>(docs::Of("initialize")),
        TargetFunction<"reg_product", "ssfi|O", C, &RegProduct, nullptr>(docs::Of("reg_product")),
        TargetFunction<"has_product", "s", C, &IChannel::HasProduct>(docs::Of("has_product")),
        TargetFunction<"login", "", C, &Login>(docs::Of("login")),
        TargetFunction<"logout", "", C, &Logout>(docs::Of("logout")),
        TargetFunction<"game_login_success", "", C, &IChannel::GameLoginSuccess>(docs::Of("game_login_success")),
        TargetFunction<"order_product", "ss|iss", C, &OrderProduct, 1, kOneSpace, nullptr>(docs::Of("order_product")),
        TargetFunction<"order_product_ex", "sss|is", C, &OrderProductEx, 1, kOneSpace>(docs::Of("order_product_ex")),
        TargetFunction<"get_checked_orders", "", C, &GetCheckedOrders>(docs::Of("get_checked_orders")),
        TargetFunction<"remove_checked_orders", "s", C, &IChannel::RemoveCheckedOrders>(
            docs::Of("remove_checked_orders")),
        TargetFunction<"get_prop_int", "si", C, &IChannel::GetPropInt>(docs::Of("get_prop_int")),
        TargetFunction<"set_prop_int", "si", C, &IChannel::SetPropInt>(docs::Of("set_prop_int")),
        TargetFunction<"get_prop_str", "s", C, &IChannel::GetPropStr>(docs::Of("get_prop_str")),
        TargetFunction<"set_prop_str", "ss", C, &IChannel::SetPropStr>(docs::Of("set_prop_str")),
        TargetFunction<"set_user_info", "ss", C, &IChannel::SetUserInfo>(docs::Of("set_user_info")),
        TargetFunction<"open_manager", "", C, &OpenManager>(docs::Of("open_manager")),
        TargetFunction<"open_compact", "b", C, &IChannel::OpenCompact>(docs::Of("open_compact")),
        TargetFunction<"get_announcement_info", "", C, &IChannel::GetAnnouncementInfo>(
            docs::Of("get_announcement_info")),
        TargetFunction<"get_sdk_version", "", C, &GetSdkVersion>(docs::Of("get_sdk_version")),
        TargetFunction<"get_auth_type", "", C, &IChannel::GetAuthType>(docs::Of("get_auth_type")),
        TargetFunction<"get_auth_type_name", "", C, &IChannel::GetAuthTypeName>(docs::Of("get_auth_type_name")),
        TargetFunction<"exit_app", "", C, &IChannel::ExitApp>(docs::Of("exit_app")),
        TargetFunction<"guest_bind", "", C, &IChannel::GuestBind>(docs::Of("guest_bind")),
        TargetFunction<"open_web_view", "s", C, &IChannel::OpenWebView>(docs::Of("open_web_view")),
        TargetFunction<"try_exit", "", C, &IChannel::TryExit>(docs::Of("try_exit")),
        TargetFunction<"anti_addiction", "s", C, &IChannel::AntiAddiction>(docs::Of("anti_addiction")),
        TargetFunction<"update_rank", "sd", C, &IChannel::UpdateRank>(docs::Of("update_rank")),
        TargetFunction<"show_float_button", "b", C, &IChannel::ShowFloatButton>(docs::Of("show_float_button")),
        TargetFunction<"open_pause_view", "", C, &IChannel::OpenPauseView>(docs::Of("open_pause_view")),
        TargetFunction<"has_feature", "s", C, &IChannel::HasFeature>(docs::Of("has_feature")),
        TargetFunction<"show_pexen", "", C, &IChannel::ShowPexen>(docs::Of("show_pexen")),
        TargetFunction<"is_pexen_updated", "", C, &IChannel::IsPexenUpdated>(docs::Of("is_pexen_updated")),
        TargetFunction<"get_pay_channel_by_pid", "s", C, &GetPayChannelByPid>(docs::Of("get_pay_channel_by_pid")),
        TargetFunction<"drpf", "s", C, &IChannel::Drpf>(docs::Of("drpf")),
        TargetFunction<"qa_has_platform", "s", C, &IChannel::QaHasPlatform>(docs::Of("qa_has_platform")),
        TargetFunction<"qa_share", "issssssOO", C, &QaShare>(docs::Of("qa_share")),
        TargetFunction<"present_qrcode_scanner", "si", C, &IChannel::PresentQrcodeScanner>(
            docs::Of("present_qrcode_scanner")),
        TargetFunctionRaising<"show_compact_view", "|b", C, &IChannel::ShowCompactView,
                              RaiseOnMismatch<&PyExc_TypeError, kOnlyYesBool>>(docs::Of("show_compact_view")),
        TargetFunction<"get_mobile_imei", "", C, &IChannel::GetMobileImei>(docs::Of("get_mobile_imei")),
        TargetFunction<"get_mobile_cpu_name", "", C, &IChannel::GetMobileCpuName>(docs::Of("get_mobile_cpu_name")),
        TargetFunction<"extend_func", "s", C, &IChannel::ExtendFunc>(docs::Of("extend_func")),
        TargetFunction<"real_extend_func", "s", C, &IChannel::RealExtendFunc>(docs::Of("real_extend_func")),
        TargetFunction<"is_real_pay", "", C, &IChannel::IsRealPay>(docs::Of("is_real_pay")),
        TargetFunction<"ad_track_event", "ss", C, &IChannel::AdTrackEvent>(docs::Of("ad_track_event")),
        kEndOfTable,
    };
}

}  // namespace

PyMethodDef* ChannelMethods() {
    static std::vector<PyMethodDef> methods = MakeMethods();
    return methods.data();
}

}  // namespace zubo::social
