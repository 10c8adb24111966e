/*
 * Creates one WebKit context on first call and never releases it.
 */
#include "platform/gtk/web_context.h"

#include <webkit2/webkit2.h>

namespace gtkhost {

WebKitWebContext* ProcessWebContext() {
    static WebKitWebContext* context = webkit_web_context_new();
    return context;
}

}  // namespace gtkhost
