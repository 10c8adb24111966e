#include "platform/gtk/web_page_window.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <condition_variable>
#include <mutex>

#include "platform/gtk/gtk_thread.h"
#include "platform/gtk/web_context.h"

namespace gtkhost {

struct WebPageWindow::Shared {
    std::mutex mutex;
    std::condition_variable gone;
    bool closing = false;
    bool shown = false;
    bool ended = false;
    // Touched on the GTK thread only.
    GtkWidget* window = nullptr;
    int endHook = 0;
};

namespace {

struct ParentArea {
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
};

// The parent's client area in root coordinates, read through GDK's own connection to the display.
bool ReadParentArea(unsigned long parent, ParentArea* area) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    gdk_x11_display_error_trap_push(display);
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned border = 0;
    unsigned depth = 0;
    Window child = 0;
    bool read = XGetGeometry(xdisplay, parent, &root, &x, &y, &area->width, &area->height, &border, &depth) != 0 &&
                XTranslateCoordinates(xdisplay, parent, root, 0, 0, &area->x, &area->y, &child) != 0;
    read = gdk_x11_display_error_trap_pop(display) == 0 && read;
    return read;
}

using SharedRef = std::shared_ptr<WebPageWindow::Shared>;

// After the destroy signal the window still goes on to leave the display: its waiter hears of the end only
// once the server was told, so that nothing it does next finds the window still there.
gboolean TellWindowGone(gpointer data) {
    const SharedRef& shared = *static_cast<SharedRef*>(data);
    gdk_display_flush(gdk_display_get_default());
    std::lock_guard<std::mutex> guard(shared->mutex);
    shared->ended = true;
    shared->gone.notify_all();
    return G_SOURCE_REMOVE;
}

void WindowGone(GtkWidget*, gpointer data) {
    const SharedRef shared = *static_cast<SharedRef*>(data);
    RemoveEndHook(shared->endHook);
    shared->window = nullptr;
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, TellWindowGone, new SharedRef(shared),
                    [](gpointer data) { delete static_cast<SharedRef*>(data); });
}

void DestroyWindow(const std::shared_ptr<WebPageWindow::Shared>& shared) {
    if (shared->window != nullptr) {
        gtk_widget_destroy(shared->window);
    }
}

// On the GTK thread.
void ShowPage(const std::shared_ptr<WebPageWindow::Shared>& shared, const std::string& address, unsigned long parent) {
    {
        std::lock_guard<std::mutex> guard(shared->mutex);
        if (shared->closing) {
            return;
        }
    }
    ParentArea area;
    const bool placed = ReadParentArea(parent, &area);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), address.c_str());
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
    if (placed) {
        gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(area.width), static_cast<int>(area.height));
        gtk_window_move(GTK_WINDOW(window), area.x, area.y);
    }
    WebKitSettings* settings = webkit_settings_new();
    // The page downloads and runs no Java and no plug-ins.
    g_object_set(settings, "enable-java", FALSE, "enable-plugins", FALSE, nullptr);
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ProcessWebContext(), "settings", settings, nullptr));
    g_object_unref(settings);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_realize(window);
    if (placed) {
        GdkDisplay* display = gdk_display_get_default();
        GdkWindow* owner = gdk_x11_window_foreign_new_for_display(display, parent);
        if (owner != nullptr) {
            gdk_window_set_transient_for(gtk_widget_get_window(window), owner);
            g_object_unref(owner);
        }
    }
    shared->window = window;
    // The handler's own reference: the player may close the window when nothing else holds the state.
    g_signal_connect_data(
        window, "destroy", G_CALLBACK(WindowGone), new std::shared_ptr<WebPageWindow::Shared>(shared),
        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<WebPageWindow::Shared>*>(data); },
        GConnectFlags(0));
    shared->endHook = AddEndHook([shared] { DestroyWindow(shared); });
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), address.c_str());
    gtk_widget_show_all(window);
    std::lock_guard<std::mutex> guard(shared->mutex);
    shared->shown = true;
}

}  // namespace

WebPageWindow::WebPageWindow() : shared(std::make_shared<Shared>()) {}

WebPageWindow::~WebPageWindow() { Close(); }

bool WebPageWindow::Run(const std::string& address, const std::string& display, unsigned long parent) {
    if (!EnsureRunning(display)) {
        return false;
    }
    std::shared_ptr<Shared> held = shared;
    if (!Call([held, address, parent] { ShowPage(held, address, parent); })) {
        // Too late to wait for: a window that still comes is closed right after it.
        Close();
        return false;
    }
    std::unique_lock<std::mutex> lock(held->mutex);
    if (!held->shown) {
        return false;
    }
    held->gone.wait(lock, [&] { return held->ended; });
    return true;
}

void WebPageWindow::Close() {
    {
        std::lock_guard<std::mutex> guard(shared->mutex);
        if (shared->closing) {
            return;
        }
        shared->closing = true;
        if (shared->ended) {
            return;
        }
    }
    Post([held = shared] { DestroyWindow(held); });
}

}  // namespace gtkhost
