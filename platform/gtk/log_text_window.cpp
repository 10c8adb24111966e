#include "platform/gtk/log_text_window.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <memory>

#include "platform/gtk/gtk_thread.h"

namespace gtkhost {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 512;
constexpr int kInputHeight = 80;

// GTK-thread state only.
struct LogWindowState {
    GtkWidget* window = nullptr;
    GtkWidget* output = nullptr;
    GtkWidget* input = nullptr;
    GtkCssProvider* css = nullptr;
    LogTextWindowHandlers handlers;
};

LogWindowState& State() {
    static LogWindowState* state = new LogWindowState;
    return *state;
}

void ApplyFont(int size) {
    LogWindowState& state = State();
    if (state.css == nullptr || size <= 0) {
        return;
    }
    const std::string css =
        "textview, textview text { background-color: #000000; color: #AADEFF; font-size: " + std::to_string(size) +
        "px; } #zubo-log-input text { background-color: #FFFFFF; "
        "color: #000000; }";
    gtk_css_provider_load_from_data(state.css, css.c_str(), -1, nullptr);
}

std::string InputText() {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(State().input));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

void SelectAllInput() {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(State().input));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gtk_text_buffer_select_range(buffer, &start, &end);
}

void SetInput(const std::string& text) {
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(State().input)), text.c_str(), -1);
    SelectAllInput();
}

gboolean OnInputKeyPress(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) {
        return FALSE;
    }
    // Enter is handled, not inserted.
    if (State().handlers.enter) {
        State().handlers.enter(InputText());
    }
    SelectAllInput();
    return TRUE;
}

gboolean OnInputKeyRelease(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_KEY_Up && event->keyval != GDK_KEY_Down) {
        return FALSE;
    }
    std::string entry;
    if (State().handlers.history && State().handlers.history(event->keyval == GDK_KEY_Up, &entry)) {
        SetInput(entry);
    }
    return TRUE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer) {
    if ((event->state & GDK_CONTROL_MASK) == 0 || !State().handlers.ctrlWheel) {
        return FALSE;
    }
    bool forward = event->direction == GDK_SCROLL_UP;
    if (event->direction == GDK_SCROLL_SMOOTH) {
        forward = event->delta_y < 0;
    } else if (event->direction != GDK_SCROLL_UP && event->direction != GDK_SCROLL_DOWN) {
        return FALSE;
    }
    ApplyFont(State().handlers.ctrlWheel(forward));
    return TRUE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
    if (State().handlers.closeRequested) {
        State().handlers.closeRequested();
    }
    // Never destroyed by the close box.
    return TRUE;
}

void Make(const std::string& title, int fontSize) {
    LogWindowState& state = State();
    state.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(state.window), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(state.window), kWidth, kHeight);
    gtk_window_move(GTK_WINDOW(state.window), 0, 0);
    g_signal_connect(state.window, "delete-event", G_CALLBACK(OnDelete), nullptr);
    state.css = gtk_css_provider_new();
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(state.css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    ApplyFont(fontSize);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    state.output = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(state.output), FALSE);
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(state.output), FALSE);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(state.output), 4);
    gtk_text_view_set_right_margin(GTK_TEXT_VIEW(state.output), 4);
    gtk_text_view_set_top_margin(GTK_TEXT_VIEW(state.output), 4);
    gtk_widget_add_events(state.output, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    g_signal_connect(state.output, "scroll-event", G_CALLBACK(OnScroll), nullptr);
    gtk_container_add(GTK_CONTAINER(scroller), state.output);
    gtk_box_pack_start(GTK_BOX(box), scroller, TRUE, TRUE, 0);

    GtkWidget* inputScroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(inputScroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_widget_set_size_request(inputScroller, -1, kInputHeight);
    state.input = gtk_text_view_new();
    gtk_widget_set_name(state.input, "zubo-log-input");
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(state.input), GTK_WRAP_WORD_CHAR);
    g_signal_connect(state.input, "key-press-event", G_CALLBACK(OnInputKeyPress), nullptr);
    g_signal_connect(state.input, "key-release-event", G_CALLBACK(OnInputKeyRelease), nullptr);
    gtk_container_add(GTK_CONTAINER(inputScroller), state.input);
    gtk_box_pack_start(GTK_BOX(box), inputScroller, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(state.window), box);
    gtk_widget_show_all(box);
    // Focus given to the window goes to the command line.
    gtk_window_set_focus(GTK_WINDOW(state.window), state.input);
}

}  // namespace

bool ShowLogTextWindow(const std::string& title, int fontSize, LogTextWindowHandlers handlers) {
    if (!EnsureRunning()) {
        return false;
    }
    return Post([title, fontSize, handlers = std::move(handlers)]() mutable {
        LogWindowState& state = State();
        state.handlers = std::move(handlers);
        if (state.window == nullptr) {
            Make(title, fontSize);
        }
        gtk_widget_show(state.window);
        gtk_window_move(GTK_WINDOW(state.window), 0, 0);
    });
}

void HideLogTextWindow() {
    Post([] {
        if (State().window != nullptr) {
            gtk_widget_hide(State().window);
        }
    });
}

void AddLogText(std::string text, bool replace) {
    Post([text = std::move(text), replace] {
        LogWindowState& state = State();
        if (state.output == nullptr) {
            return;
        }
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(state.output));
        if (replace) {
            gtk_text_buffer_set_text(buffer, text.c_str(), -1);
        } else {
            GtkTextIter end;
            gtk_text_buffer_get_end_iter(buffer, &end);
            gtk_text_buffer_insert(buffer, &end, text.c_str(), -1);
        }
        // A reader with a selection keeps reading where it is; otherwise the view follows the end.
        if (replace || !gtk_text_buffer_get_has_selection(buffer)) {
            GtkTextIter end;
            gtk_text_buffer_get_end_iter(buffer, &end);
            GtkTextMark* mark = gtk_text_buffer_create_mark(buffer, nullptr, &end, FALSE);
            gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(state.output), mark);
            gtk_text_buffer_delete_mark(buffer, mark);
        }
    });
}

void SetLogTextFontSize(int size) {
    Post([size] { ApplyFont(size); });
}

std::string LogTextWindowText() {
    auto text = std::make_shared<std::string>();
    Call([text] {
        if (State().output == nullptr) {
            return;
        }
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(State().output));
        GtkTextIter start;
        GtkTextIter end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* all = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        *text = all != nullptr ? all : "";
        g_free(all);
    });
    return *text;
}

bool LogTextWindowShown() {
    auto shown = std::make_shared<bool>(false);
    Call([shown] { *shown = State().window != nullptr && gtk_widget_get_visible(State().window); });
    return *shown;
}

}  // namespace gtkhost
