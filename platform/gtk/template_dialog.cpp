#include "platform/gtk/template_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/gtk/gtk_thread.h"

namespace gtkhost {

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;

// Windows' MulDiv: rounded to the nearest.
int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

std::string FontCss(const DialogTemplate& dialogTemplate, int pixels) {
    // The controls' own theme sizes would outgrow the template's cells.
    return "* { font-family: \"" + dialogTemplate.fontFace +
           "\", sans-serif; font-weight: " + std::to_string(dialogTemplate.weight) +
           "; font-size: " + std::to_string(pixels) +
           "px; }\n"
           "entry, button, textview, scrolledwindow { min-height: 0; min-width: 0; padding: 0 2px; }\n"
           "label { min-height: 0; min-width: 0; padding: 0; }\n";
}

class GtkDialog;

// The dialogs showing now, newest last; touched on the GTK thread only.
std::vector<GtkDialog*>& Showing() {
    static std::vector<GtkDialog*>* showing = new std::vector<GtkDialog*>;
    return *showing;
}

class GtkDialog final : public DialogWindow {
public:
    GtkDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure)
        : procedure(std::move(procedure)), loop(g_main_loop_new(nullptr, FALSE)) {
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window), dialogTemplate.title.c_str());
        gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
        gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
        // The template's point size at the screen's resolution, as Windows turns it into a font height.
        GdkScreen* screen = gtk_widget_get_screen(window);
        const double resolution = gdk_screen_get_resolution(screen) > 0 ? gdk_screen_get_resolution(screen) : 96.0;
        pixels = MulDiv(dialogTemplate.pointSize, static_cast<int>(resolution + 0.5), 72);
        css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(css, FontCss(dialogTemplate, pixels).c_str(), -1, nullptr);
        units = MeasureUnits(dialogTemplate);
        fixed = gtk_fixed_new();
        Style(fixed);
        gtk_container_add(GTK_CONTAINER(window), fixed);
        for (const DialogControl& control : dialogTemplate.controls) {
            AddControl(control);
        }
        SetClientSize(MulDiv(dialogTemplate.width, units.x, 4), MulDiv(dialogTemplate.height, units.y, 8));
        g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), this);
        g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), this);
    }

    ~GtkDialog() override {
        gtk_widget_destroy(window);
        g_object_unref(css);
        g_main_loop_unref(loop);
    }

    intptr_t Run() {
        Showing().push_back(this);
        procedure(*this, DialogEvent::kInit, 0);
        if (!ended) {
            for (auto& item : items) {
                if (item.second.shown) {
                    gtk_widget_show(item.second.widget);
                }
            }
            gtk_widget_show(fixed);
            // As a dialog that leaves the focus to the dialog manager: the first control in the template's
            // order that takes the keyboard (GTK's own choice would go by place, the top button first).
            for (GtkWidget* widget : order) {
                GtkWidget* target = GTK_IS_SCROLLED_WINDOW(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : widget;
                if (gtk_widget_get_visible(widget) && gtk_widget_get_can_focus(target)) {
                    gtk_widget_grab_focus(target);
                    break;
                }
            }
            gtk_window_present(GTK_WINDOW(window));
            if (!ended) {
                g_main_loop_run(loop);
            }
        }
        std::erase(Showing(), this);
        return result;
    }

    // The GTK thread ends under the dialog.
    void Abandon() { EndNow(kCancel); }

    void SetTitle(const std::string& text) override { gtk_window_set_title(GTK_WINDOW(window), text.c_str()); }

    void SetItemText(int id, const std::string& text) override {
        Item* item = Find(id);
        if (item == nullptr) {
            return;
        }
        if (GTK_IS_LABEL(item->widget)) {
            gtk_label_set_text(GTK_LABEL(item->widget), text.c_str());
        } else if (GTK_IS_ENTRY(item->widget)) {
            gtk_entry_set_text(GTK_ENTRY(item->widget), text.c_str());
        } else if (GTK_IS_BUTTON(item->widget)) {
            gtk_button_set_label(GTK_BUTTON(item->widget), text.c_str());
        } else if (item->textView != nullptr) {
            gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(item->textView)), text.c_str(), -1);
        }
    }

    std::string ItemText(int id) const override {
        const Item* item = Find(id);
        if (item == nullptr) {
            return {};
        }
        if (GTK_IS_LABEL(item->widget)) {
            return gtk_label_get_text(GTK_LABEL(item->widget));
        }
        if (GTK_IS_ENTRY(item->widget)) {
            return gtk_entry_get_text(GTK_ENTRY(item->widget));
        }
        if (GTK_IS_BUTTON(item->widget)) {
            const char* label = gtk_button_get_label(GTK_BUTTON(item->widget));
            return label != nullptr ? label : "";
        }
        if (item->textView != nullptr) {
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(item->textView));
            GtkTextIter start;
            GtkTextIter end;
            gtk_text_buffer_get_bounds(buffer, &start, &end);
            char* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
            std::string copy = text;
            g_free(text);
            return copy;
        }
        return {};
    }

    void ShowItem(int id, bool shown) override {
        Item* item = Find(id);
        if (item == nullptr) {
            return;
        }
        item->shown = shown;
        gtk_widget_set_visible(item->widget, shown && gtk_widget_get_visible(fixed));
    }

    DialogRect ItemRect(int id) const override {
        const Item* item = Find(id);
        return item != nullptr ? item->rect : DialogRect{};
    }

    void MoveItem(int id, const DialogRect& rect) override {
        Item* item = Find(id);
        if (item == nullptr) {
            return;
        }
        item->rect = rect;
        gtk_fixed_move(GTK_FIXED(fixed), item->widget, rect.x, rect.y);
        gtk_widget_set_size_request(item->widget, rect.width, rect.height);
    }

    DialogRect ClientRect() const override { return {0, 0, clientWidth, clientHeight}; }

    void SetClientSize(int width, int height) override {
        clientWidth = width;
        clientHeight = height;
        gtk_widget_set_size_request(fixed, width, height);
    }

    DialogBaseUnits BaseUnits() const override { return units; }

    void End(intptr_t answer) override { EndNow(answer); }

private:
    struct Item {
        GtkWidget* widget = nullptr;
        GtkWidget* textView = nullptr;
        DialogRect rect;
        bool shown = false;
    };

    void Style(GtkWidget* widget) {
        gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }

    // Windows' base units of a dialog font: the average width of the 52 letters, rounded, and the height.
    DialogBaseUnits MeasureUnits(const DialogTemplate& dialogTemplate) {
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, (dialogTemplate.fontFace + ",sans-serif").c_str());
        pango_font_description_set_weight(font, static_cast<PangoWeight>(dialogTemplate.weight));
        pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
        PangoContext* context = gtk_widget_get_pango_context(window);
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
        int width = 0;
        int height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
        const int fontHeight = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics)) +
                               PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics));
        pango_font_metrics_unref(metrics);
        g_object_unref(layout);
        pango_font_description_free(font);
        return {(width / 26 + 1) / 2, fontHeight};
    }

    void AddControl(const DialogControl& control) {
        Item item;
        switch (control.kind) {
            case DialogControl::Kind::kStatic: {
                item.widget = gtk_label_new(control.text.c_str());
                gtk_label_set_xalign(GTK_LABEL(item.widget), 0.0f);
                gtk_label_set_yalign(GTK_LABEL(item.widget), 0.0f);
                gtk_label_set_line_wrap(GTK_LABEL(item.widget), TRUE);
                gtk_label_set_max_width_chars(GTK_LABEL(item.widget), 1);
                break;
            }
            case DialogControl::Kind::kEdit: {
                item.widget = gtk_entry_new();
                gtk_entry_set_width_chars(GTK_ENTRY(item.widget), 1);
                gtk_entry_set_activates_default(GTK_ENTRY(item.widget), TRUE);
                gtk_entry_set_text(GTK_ENTRY(item.widget), control.text.c_str());
                break;
            }
            case DialogControl::Kind::kMultiLineEdit: {
                item.widget = gtk_scrolled_window_new(nullptr, nullptr);
                gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(item.widget), GTK_POLICY_AUTOMATIC,
                                               GTK_POLICY_ALWAYS);
                gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(item.widget), GTK_SHADOW_IN);
                item.textView = gtk_text_view_new();
                Style(item.textView);
                gtk_widget_show(item.textView);
                gtk_container_add(GTK_CONTAINER(item.widget), item.textView);
                break;
            }
            case DialogControl::Kind::kButton:
            case DialogControl::Kind::kDefaultButton: {
                item.widget = gtk_button_new_with_label(control.text.c_str());
                const int id = control.id;
                g_object_set_data(G_OBJECT(item.widget), "zubo-id", GINT_TO_POINTER(id));
                g_signal_connect(item.widget, "clicked", G_CALLBACK(OnClicked), this);
                break;
            }
        }
        Style(item.widget);
        item.shown = control.visible;
        item.rect = {MulDiv(control.x, units.x, 4), MulDiv(control.y, units.y, 8), MulDiv(control.width, units.x, 4),
                     MulDiv(control.height, units.y, 8)};
        gtk_fixed_put(GTK_FIXED(fixed), item.widget, item.rect.x, item.rect.y);
        gtk_widget_set_size_request(item.widget, item.rect.width, item.rect.height);
        if (control.kind == DialogControl::Kind::kDefaultButton) {
            gtk_widget_set_can_default(item.widget, TRUE);
            gtk_window_set_default(GTK_WINDOW(window), item.widget);
        }
        if (control.kind != DialogControl::Kind::kStatic) {
            order.push_back(item.widget);
        }
        if (control.id != -1) {
            items[control.id] = item;
        } else {
            hidden.push_back(item.widget);
        }
    }

    Item* Find(int id) {
        const auto found = items.find(id);
        return found != items.end() ? &found->second : nullptr;
    }
    const Item* Find(int id) const {
        const auto found = items.find(id);
        return found != items.end() ? &found->second : nullptr;
    }

    void Command(int id) {
        if (!ended) {
            procedure(*this, DialogEvent::kCommand, id);
        }
    }

    void EndNow(intptr_t answer) {
        if (ended) {
            return;
        }
        ended = true;
        result = answer;
        g_main_loop_quit(loop);
    }

    static void OnClicked(GtkButton* button, gpointer self) {
        static_cast<GtkDialog*>(self)->Command(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "zubo-id")));
    }
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
        static_cast<GtkDialog*>(self)->Command(kCancel);
        return TRUE;
    }
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
        if (event->keyval == GDK_KEY_Escape) {
            static_cast<GtkDialog*>(self)->Command(kCancel);
            return TRUE;
        }
        return FALSE;
    }

    DialogProcedure procedure;
    GMainLoop* loop;
    GtkWidget* window = nullptr;
    GtkWidget* fixed = nullptr;
    GtkCssProvider* css = nullptr;
    int pixels = 11;
    DialogBaseUnits units;
    std::map<int, Item> items;
    std::vector<GtkWidget*> hidden;
    // The controls that may take the keyboard, in the template's order.
    std::vector<GtkWidget*> order;
    int clientWidth = 0;
    int clientHeight = 0;
    bool ended = false;
    intptr_t result = 0;
};

}  // namespace

intptr_t RunTemplateDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure) {
    if (!EnsureRunning()) {
        return 0;
    }
    intptr_t result = 0;
    // The caller waits for the player, as a modal dialog's caller does; the dialog's own loop keeps the GTK
    // thread's other work going.
    const bool ran = CallUntilDone([&] {
        GtkDialog dialog(dialogTemplate, std::move(procedure));
        const int hook = AddEndHook([&dialog] { dialog.Abandon(); });
        result = dialog.Run();
        RemoveEndHook(hook);
    });
    return ran ? result : 0;
}

bool ReadShowingDialogItem(int id, std::string* text) {
    struct Answer {
        bool found = false;
        std::string text;
    };
    // Filled on the GTK thread, also when the wait ran out.
    auto answer = std::make_shared<Answer>();
    const bool ran = Call([answer, id] {
        if (Showing().empty()) {
            return;
        }
        const DialogWindow& dialog = *Showing().back();
        const DialogRect rect = dialog.ItemRect(id);
        if (rect.width == 0 && rect.height == 0) {
            return;
        }
        answer->found = true;
        answer->text = dialog.ItemText(id);
    });
    if (!ran || !answer->found) {
        return false;
    }
    if (text != nullptr) {
        *text = answer->text;
    }
    return true;
}

}  // namespace gtkhost
