// Compiled with the GBK execution character set: every literal here reaches the scripts in GBK.
#include "engine/plugins/zbapp/zbapp_docs.h"

#include "engine/python/bind/doc_table.h"

namespace zubo::app::docs {

namespace {

constexpr python::bind::NamedDoc kDocs[] = {
    {"current_orient", "current_orient()\n当前的Orient，返回值为zbapp.LANDSCAPE/zbapp.PORTRAIT \n"},
    {"current_directed_orient",
     "current_directed_orient()\n当前的Orient，返回值为(zbapp.LANDSCAPE/zbapp.PORTRAIT, bool inverse) \n"},
    {"request_orient",
     "request_orient(orient)\n设置当前的Orient，orient可取值为zbapp.LANDSCAPE/zbapp.PORTRAIT \n"
     "返回是否设置成功True/False \n"},
    {"set_orient_changed_callback",
     "set_orient_changed_callback(callback)\ncallback: callback(orient, inverse), 可为None\n"},
    {"get_orient_changed_callback", "get_orient_changed_callback\n"},
};

}  // namespace

const char* Of(const char* name) { return python::bind::FindDoc(kDocs, name); }

}  // namespace zubo::app::docs
