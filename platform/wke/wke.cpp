/*
 * Runs web pages in offscreen WebKitGTK windows on a GTK thread and gives callers on other threads
 * their pictures, mouse input and script results. Widgets are touched only in work handed to that
 * thread through gtkhost, which must be running before a view can be made. Such work captures the
 * shared ViewState, not the WebView, so it may finish after the view is deleted. Pictures flow the
 * other way: a paint copies the newest stored one and asks for the next, which a snapshot callback
 * stores under the state's mutex.
 */
#include "platform/wke/wke.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gtk/gtk_thread.h"
#include "platform/gtk/web_context.h"

namespace wke {

struct JsExecStateData {};

// Rows are packed at four bytes a pixel with no padding. Once published in ViewState a picture is
// const, so a reader holding the pointer can copy from it without the lock.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Shared by the WebView, the work queued for the GTK thread and the snapshot callbacks; whichever
// lets go last frees it.
struct ViewState {
    JsExecStateData exec;
    // The newest picture the page gave, and whether the next one is asked for; under the mutex.
    std::mutex mutex;
    std::shared_ptr<const Picture> picture;
    bool asked = false;
    // Counts the pictures stored; a failed snapshot does not raise it.
    uint64_t pictures = 0;
    // The caller's thread.
    int32_t width = 1;
    int32_t height = 1;
    // The GTK thread's.
    GtkWidget* window = nullptr;
    GtkWidget* view = nullptr;
    // What AddEndHook answered, kept so that the hook can be removed when the view is destroyed
    // first.
    int endHook = 0;
};

namespace {

using StateRef = std::shared_ptr<ViewState>;

// An answer the GTK thread gives later, from a callback of its loop.
template <typename Value>
struct Pending {
    std::mutex mutex;
    std::condition_variable answered;
    // Tells an answer that is itself null from no answer yet.
    bool done = false;
    Value value;

    void Give(Value given) {
        std::lock_guard<std::mutex> guard(mutex);
        value = std::move(given);
        done = true;
        answered.notify_all();
    }
    // False when no answer came within the bound.
    bool Wait(std::chrono::milliseconds bound) {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is tested before sleeping as well, so an answer given before the wait
        // began is not missed, and a spurious wakeup does not end the wait.
        return answered.wait_for(lock, bound, [&] { return done; });
    }
};

// Waiter and callback each hold a reference: an answer that comes after the waiter gave up still
// has a place to go.
template <typename Value>
using PendingRef = std::shared_ptr<Pending<Value>>;

// On the GTK thread.
void DestroyWidgets(ViewState& state) {
    // Destroying the window takes the view inside it along. Both pointers are then cleared, so a
    // second call does nothing and work still queued finds a null view and stops.
    if (state.window != nullptr) {
        gtk_widget_destroy(state.window);
    }
    state.window = nullptr;
    state.view = nullptr;
}

void MakeWidgets(const StateRef& state, int32_t width, int32_t height) {
    GtkWidget* window = gtk_offscreen_window_new();
    WebKitSettings* settings = webkit_settings_new();
    // A map page needs scripts and nothing else a browser brings.
    g_object_set(settings, "enable-plugins", FALSE, "enable-developer-extras", FALSE, nullptr);
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", gtkhost::ProcessWebContext(), "settings", settings, nullptr));
    // The view holds its own reference to the settings, so the one from webkit_settings_new is
    // dropped.
    g_object_unref(settings);
    gtk_widget_set_size_request(view, width, height);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    state->window = window;
    state->view = view;
    // WebKit must end on its own thread: views still open when it ends go with it.
    state->endHook = gtkhost::AddEndHook([state] { DestroyWidgets(*state); });
}

void Evaluated(GObject* source, GAsyncResult* result, gpointer data) {
    // runJS allocated this reference for the C callback; taking it into a unique_ptr frees it on
    // both ways out.
    std::unique_ptr<PendingRef<jsValue>> pending(static_cast<PendingRef<jsValue>*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    // A script that threw ends here too. Giving null wakes runJS at once instead of letting it sit
    // out its bound.
    if (value == nullptr) {
        g_clear_error(&error);
        (*pending)->Give(nullptr);
        return;
    }
    auto made = std::make_shared<JsResult>();
    made->number = jsc_value_to_double(value);
    // Undefined and null get no text, so jsToString answers a null pointer for them and not the
    // word "undefined". The number is set regardless, by JavaScript's conversion: null gives 0,
    // undefined gives NaN.
    if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
        char* text = jsc_value_to_string(value);
        if (text != nullptr) {
            made->hasText = true;
            made->text = text;
            g_free(text);
        }
    }
    g_object_unref(value);
    (*pending)->Give(std::move(made));
}

void Snapshotted(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes over the reference that paint allocated for this callback.
    std::unique_ptr<StateRef> state(static_cast<StateRef*>(data));
    GError* error = nullptr;
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
    auto picture = std::make_shared<Picture>();
    if (surface == nullptr) {
        g_clear_error(&error);
    } else {
        // Cairo requires pending drawing to be flushed before the pixel memory is read directly.
        cairo_surface_flush(surface);
        const cairo_format_t format = cairo_image_surface_get_format(surface);
        const unsigned char* bytes = cairo_image_surface_get_data(surface);
        if (bytes != nullptr && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
            picture->width = cairo_image_surface_get_width(surface);
            picture->height = cairo_image_surface_get_height(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            // Cairo's rows lie `stride` bytes apart, which need not equal the pixel bytes. Copying
            // row by row drops the difference: with a width of 300, row 2 starts at byte 2400 of
            // the packed picture.
            const size_t row = size_t(picture->width) * 4;
            picture->pixels.resize(row * size_t(picture->height));
            for (int32_t y = 0; y < picture->height; ++y) {
                std::memcpy(picture->pixels.data() + row * size_t(y), bytes + size_t(stride) * size_t(y), row);
            }
            // RGB24 leaves the fourth byte of each pixel undefined, so it is set to opaque before
            // anyone reads it as alpha.
            if (format == CAIRO_FORMAT_RGB24) {
                for (size_t i = 3; i < picture->pixels.size(); i += 4) {
                    picture->pixels[i] = 0xff;
                }
            }
        }
        cairo_surface_destroy(surface);
    }
    // The lock is taken only now, so a paint does not wait for the pixel copy. The flag is cleared
    // after a failure too, or no later paint would ask again; the previous picture then stays in
    // place.
    std::lock_guard<std::mutex> guard((*state)->mutex);
    (*state)->asked = false;
    if (!picture->pixels.empty()) {
        (*state)->picture = std::move(picture);
        ++(*state)->pictures;
    }
}

GdkEvent* NewPointerEvent(GdkEventType type, GtkWidget* view) {
    GdkWindow* window = gtk_widget_get_window(view);
    // A view that is not realized has no GdkWindow to address; callers get null and SendEvent
    // ignores it.
    if (window == nullptr) {
        return nullptr;
    }
    GdkEvent* event = gdk_event_new(type);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (seat != nullptr) {
        gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    }
    // The event frees what it holds.
    reinterpret_cast<GdkEventAny*>(event)->window = GDK_WINDOW(g_object_ref(window));
    return event;
}

// Win32's MK_ flags as GDK's modifier state.
guint StateOf(uint32_t flags) {
    // GDK numbers the middle button 2 and the right one 3, hence the crossed masks. Flags 0x000A,
    // right button and Ctrl, become GDK_BUTTON3_MASK and GDK_CONTROL_MASK.
    guint state = 0;
    state |= (flags & 0x0001) != 0 ? GDK_BUTTON1_MASK : 0;
    state |= (flags & 0x0002) != 0 ? GDK_BUTTON3_MASK : 0;
    state |= (flags & 0x0004) != 0 ? GDK_SHIFT_MASK : 0;
    state |= (flags & 0x0008) != 0 ? GDK_CONTROL_MASK : 0;
    state |= (flags & 0x0010) != 0 ? GDK_BUTTON2_MASK : 0;
    return state;
}

void SendEvent(GtkWidget* view, GdkEvent* event) {
    if (event != nullptr) {
        // gtk_widget_event does not take the event over, so it is freed here; callers must not use
        // it afterwards.
        gtk_widget_event(view, event);
        gdk_event_free(event);
    }
}

void SendButton(GtkWidget* view, GdkEventType type, guint button, int32_t x, int32_t y, guint state) {
    GdkEvent* event = NewPointerEvent(type, view);
    if (event != nullptr) {
        event->button.x = x;
        event->button.y = y;
        event->button.button = button;
        event->button.state = state;
        event->button.time = GDK_CURRENT_TIME;
    }
    SendEvent(view, event);
}

// On the GTK thread: one Win32 mouse message.
void SendMouse(GtkWidget* view, uint32_t message, int32_t x, int32_t y, uint32_t flags) {
    const guint state = StateOf(flags);
    if (message == 0x200) {
        GdkEvent* event = NewPointerEvent(GDK_MOTION_NOTIFY, view);
        if (event != nullptr) {
            event->motion.x = x;
            event->motion.y = y;
            event->motion.state = state;
            event->motion.time = GDK_CURRENT_TIME;
        }
        SendEvent(view, event);
        return;
    }
    // Keeps the table index below within 0 to 2. The wheel message, 0x20A, falls outside and has
    // its own path in mouseWheel.
    if (message < 0x201 || message > 0x209) {
        return;
    }
    // Left, right and middle in threes: down, up, double click.
    static constexpr guint kButtons[] = {1, 3, 2};
    // Message 0x205 is offset 4: 4 / 3 = 1 picks button 3 and 4 % 3 = 1 picks release, so the
    // right button goes up.
    const guint button = kButtons[(message - 0x201) / 3];
    switch ((message - 0x201) % 3) {
        case 0:
            SendButton(view, GDK_BUTTON_PRESS, button, x, y, state);
            break;
        case 1:
            SendButton(view, GDK_BUTTON_RELEASE, button, x, y, state);
            break;
        default:
            // Win32 sends the double click in place of the second down, while GDK reports a plain
            // press and then the double one, so both are sent.
            SendButton(view, GDK_BUTTON_PRESS, button, x, y, state);
            SendButton(view, GDK_2BUTTON_PRESS, button, x, y, state);
            break;
    }
}

std::string FileUri(const char* path) {
    // g_filename_to_uri accepts only absolute paths; a relative one is resolved against the
    // current directory. If the conversion fails the result is empty, and loadFile then loads
    // nothing.
    gchar* absolute = g_canonicalize_filename(path, nullptr);
    gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
    std::string text = uri != nullptr ? uri : "";
    g_free(uri);
    g_free(absolute);
    return text;
}

}  // namespace

bool wkeInit(const std::string& display) { return gtkhost::EnsureRunning(display); }

void wkeShutdown() {}

wkeWebView wkeCreateWebView() {
    if (!gtkhost::IsRunning()) {
        return nullptr;
    }
    auto state = std::make_shared<ViewState>();
    // Late work still runs: it writes only what it owns.
    auto made = std::make_shared<bool>(false);
    // The size is copied on this thread because width and height belong to the caller's side of
    // the state.
    if (!gtkhost::Call([state, made, width = state->width, height = state->height] {
            MakeWidgets(state, width, height);
            *made = state->view != nullptr;
        })) {
        // A view that comes too late goes again.
        gtkhost::Post([state] {
            gtkhost::RemoveEndHook(state->endHook);
            DestroyWidgets(*state);
        });
        return nullptr;
    }
    // The caller owns the view and must end it with destroy().
    return *made ? new WebView(state) : nullptr;
}

// A null value reads as 0.0, so a failed script looks the same here as one that answered 0.
double jsToDouble(jsExecState, const jsValue& value) { return value != nullptr ? value->number : 0.0; }

// The pointer leads into the value's own text and is good only while that value is alive.
const char* jsToString(jsExecState, const jsValue& value) {
    return value != nullptr && value->hasText ? value->text.c_str() : nullptr;
}

WebView::WebView(std::shared_ptr<ViewState> state) : state(std::move(state)) {}

WebView::~WebView() = default;

void WebView::destroy() {
    // Posted without waiting, so the work takes its own copy of the state: `this` is gone after
    // the delete below, and the caller's pointer with it.
    gtkhost::Post([state = state] {
        gtkhost::RemoveEndHook(state->endHook);
        DestroyWidgets(*state);
    });
    delete this;
}

void WebView::setTransparent(bool transparent) {
    gtkhost::Call(
        [state = state, transparent] {
            // Null once an end hook has destroyed the widgets; the call then does nothing. The
            // other view calls make the same check.
            if (state->view != nullptr) {
                const GdkRGBA colour{1.0, 1.0, 1.0, transparent ? 0.0 : 1.0};
                webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(state->view), &colour);
            }
        },
        kViewCallBound);
}

void WebView::loadFile(const char* path) {
    const std::string uri = path != nullptr ? FileUri(path) : std::string();
    if (uri.empty()) {
        return;
    }
    gtkhost::Call(
        [state = state, uri] {
            if (state->view != nullptr) {
                webkit_web_view_load_uri(WEBKIT_WEB_VIEW(state->view), uri.c_str());
            }
        },
        kViewCallBound);
}

void WebView::resize(int32_t width, int32_t height) {
    // Clamped so that 0 or a negative size becomes 1. The new size holds for paint at once, before
    // GTK has laid the page out.
    state->width = std::max(width, 1);
    state->height = std::max(height, 1);
    gtkhost::Call(
        [state = state, width = state->width, height = state->height] {
            if (state->view != nullptr) {
                // The size request is also the window's minimum, so it has to change first:
                // without it the window could not shrink below the old size.
                gtk_widget_set_size_request(state->view, width, height);
                gtk_window_resize(GTK_WINDOW(state->window), width, height);
            }
        },
        kViewCallBound);
}

bool WebView::paint(void* bits, int32_t pitch) {
    // The pitch is in bytes and must hold a full row of the view: a width of 200 needs at least
    // 800. Negative pitches are refused.
    if (bits == nullptr || pitch < state->width * 4) {
        return false;
    }
    std::shared_ptr<const Picture> picture;
    bool ask = false;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        picture = state->picture;
        // Reading and setting the flag under one lock keeps at most one snapshot under way,
        // however often the caller paints.
        ask = !state->asked;
        state->asked = true;
    }
    // The page paints on the GTK thread while the caller goes on: the next picture is asked for now and
    // a later paint shows it.
    if (ask && !gtkhost::Post([state = state] {
            // With no view Snapshotted will not run, so the flag is cleared here instead.
            if (state->view == nullptr) {
                std::lock_guard<std::mutex> guard(state->mutex);
                state->asked = false;
                return;
            }
            webkit_web_view_get_snapshot(WEBKIT_WEB_VIEW(state->view), WEBKIT_SNAPSHOT_REGION_VISIBLE,
                                         WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, &Snapshotted, new StateRef(state));
        })) {
        // The request was not accepted, so nothing else would clear the flag.
        std::lock_guard<std::mutex> guard(state->mutex);
        state->asked = false;
    }
    // Nothing to show until the first snapshot has arrived; early paints answer false while their
    // request is under way.
    if (picture == nullptr) {
        return false;
    }
    // A picture of another size (a resize not laid out yet) gives what the two share.
    const int32_t width = std::min(picture->width, state->width);
    const int32_t height = std::min(picture->height, state->height);
    auto* out = static_cast<uint8_t*>(bits);
    // A 300 by 200 picture in a 400 by 150 view copies 150 rows of 1200 bytes; the rest of the
    // caller's buffer is not touched.
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(out + size_t(pitch) * size_t(y), picture->pixels.data() + size_t(picture->width) * 4 * size_t(y),
                    size_t(width) * 4);
    }
    return true;
}

// Two readings that differ tell a caller that a newer picture was stored in between.
uint64_t WebView::pictures() const {
    std::lock_guard<std::mutex> guard(state->mutex);
    return state->pictures;
}

void WebView::mouseEvent(uint32_t message, int32_t x, int32_t y, uint32_t flags) {
    gtkhost::Call(
        [state = state, message, x, y, flags] {
            if (state->view != nullptr) {
                SendMouse(state->view, message, x, y, flags);
            }
        },
        kViewCallBound);
}

void WebView::mouseWheel(int32_t x, int32_t y, int32_t delta, uint32_t flags) {
    if (delta == 0) {
        return;
    }
    gtkhost::Call(
        [state = state, x, y, delta, flags] {
            if (state->view == nullptr) {
                return;
            }
            GdkEvent* event = NewPointerEvent(GDK_SCROLL, state->view);
            if (event != nullptr) {
                event->scroll.x = x;
                event->scroll.y = y;
                // Only the sign of delta counts: 120 and 360 both send one step up.
                event->scroll.direction = delta > 0 ? GDK_SCROLL_UP : GDK_SCROLL_DOWN;
                event->scroll.state = StateOf(flags);
                event->scroll.time = GDK_CURRENT_TIME;
            }
            SendEvent(state->view, event);
        },
        kViewCallBound);
}

jsValue WebView::runJS(const char* script) {
    // The answer comes from the GTK thread's loop, which a caller on it would stop.
    if (script == nullptr || gtkhost::IsGtkThread()) {
        return nullptr;
    }
    auto pending = std::make_shared<Pending<jsValue>>();
    // The script text is copied because the work may run after this call gave up and the caller's
    // buffer is gone.
    const bool started = gtkhost::Call(
        [state = state, pending, text = std::string(script)] {
            if (state->view == nullptr) {
                // Answers at once, since no callback will come to wake the waiter.
                pending->Give(nullptr);
                return;
            }
            webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(state->view), text.c_str(),
                                                static_cast<gssize>(text.size()), nullptr, nullptr, nullptr, &Evaluated,
                                                new PendingRef<jsValue>(pending));
        },
        kViewCallBound);
    // Starting the script and waiting for its answer are bounded separately. Null covers a timeout
    // as well as a failed script, and a script that timed out may still run on in the page.
    if (!started || !pending->Wait(kViewCallBound)) {
        return nullptr;
    }
    return pending->value;
}

jsExecState WebView::globalExec() { return &state->exec; }

// The size last asked for, which the newest picture may not have reached yet.
int32_t WebView::width() const { return state->width; }

int32_t WebView::height() const { return state->height; }

}  // namespace wke
