#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

// The web context every WebKit view of the process uses, on the GTK thread only. It is kept for the
// process: WebKit's default context is released by a handler at exit, on whatever thread exits, and
// WebKit aborts when one of its objects goes on another thread than its own.
namespace gtkhost {

WebKitWebContext* ProcessWebContext();

}  // namespace gtkhost
