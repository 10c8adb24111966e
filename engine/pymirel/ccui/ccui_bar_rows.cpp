// The bar widgets' rows: the loading bar with its percent listener and the slider with its bar,
// progress bar, ball and percent listener.
#include <Python.h>

#include <functional>
#include <string>

#include "engine/mirel2d/mirel/ui/loading_bar.h"
#include "engine/mirel2d/mirel/ui/slider.h"
#include "engine/pymirel/ccui/ccui_callbacks.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::ui::LoadingBar;
using mirel2d::ui::Slider;
using mirel2d::ui::Widget;

// The script hears the bar as any toolkit object.
void AddPercentChangedCallback(LoadingBar& bar, std::function<void(mirel2d::Ref*, float)> callback) {
    // The script's callback is typed for a Ref*, while the bar's listener receives a LoadingBar*,
    // so the lambda stands between them and lets the pointer convert to its base. The callback is
    // moved into the closure because the parameter dies when this function returns; a capture by
    // reference would dangle by the time the bar reports a change. A report of 40 percent reaches
    // the callback as the sending bar and 40.0.
    bar.addPercentChangedCallback(
        [callback = std::move(callback)](LoadingBar* sender, float percent) { callback(sender, percent); });
}

// The create overloads share one name, so each cast fixes a signature. The results are constexpr
// because they are passed on as template arguments. This form takes a texture name and a
// percentage.
constexpr auto kBarWithPercent = static_cast<LoadingBar* (*)(const std::string&, float)>(&LoadingBar::create);
// The form without arguments, for a bar whose texture is loaded later.
constexpr auto kEmptyBar = static_cast<LoadingBar* (*)()>(&LoadingBar::create);
// The texture type sits between the name and the percentage here, so a percentage can be given
// only after a type.
constexpr auto kBarOfType =
    static_cast<LoadingBar* (*)(const std::string&, Widget::TextureResType, float)>(&LoadingBar::create);
// Takes the bar's texture and the normal ball's texture, with one texture type for the two of
// them.
constexpr auto kSliderOf =
    static_cast<Slider* (*)(const std::string&, const std::string&, Widget::TextureResType)>(&Slider::create);
// The form without arguments; textures can then be set through the load rows below.
constexpr auto kEmptySlider = static_cast<Slider* (*)()>(&Slider::create);

// The trailing arguments are defaults for the last parameters of FN. __VA_OPT__ writes the comma
// before them only when there are some: getPercent expands to a list ending in FN, while
// loadTexture expands to FN, kLocalTexture. Without it, a row with no defaults would leave a stray
// comma in the template argument list and fail to compile.
#define BAR_ROW(NAME, FN, DECL, ...)                                                                            \
    Row {                                                                                                       \
#NAME, &pymirel_method < "pymirel_mirel2d_ui_LoadingBar_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, \
            kDeclared < DECL>                                                                                   \
    }
// Works as BAR_ROW does but puts Slider in the binding name. That prefix is fixed text, so a row
// of another widget built with this macro would carry the wrong type in its binding name.
#define SLIDER_ROW(NAME, FN, DECL, ...)                                                                     \
    Row {                                                                                                   \
#NAME, &pymirel_method < "pymirel_mirel2d_ui_Slider_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, \
            kDeclared < DECL>                                                                               \
    }

// The percent listener is bound to the free function above, whose first parameter takes the bar;
// the other BAR_ROW entries bind members directly. In create, Real(0.0f) fills the percentage, so
// a lone texture name gives a bar at 0. Two arguments fit both the percent form and the type form
// by count, so only the second argument's type tells them apart; take care when reordering the
// overloads. The flag is true for create, whose declarations are static, and false for the
// instance methods.
const Row kLoadingBarRows[] = {
    BAR_ROW(addPercentChangedCallback, &AddPercentChangedCallback,
            "void addPercentChangedCallback(const ccLoadingBarCallback& callback);"),
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ui_LoadingBar_create_static",
            &pymirel_overload<"pymirel_mirel2d_ui_LoadingBar_create_static", kBarWithPercent, Real(0.0f)>,
            &pymirel_overload<"pymirel_mirel2d_ui_LoadingBar_create_static", kEmptyBar>,
            &pymirel_overload<"pymirel_mirel2d_ui_LoadingBar_create_static", kBarOfType, Real(0.0f)>>,
        true,
        kDeclaredForms<"static LoadingBar* create(const std::string& textureName, float percentage = 0);",
                       "static LoadingBar* create();",
                       "static LoadingBar* create(const std::string& textureName, TextureResType texType, float "
                       "percentage = 0);">},
    kInstanceRow<"pymirel_mirel2d_ui_LoadingBar_createInstance_static", &LoadingBar::createInstance>,
    BAR_ROW(getCapInsets, &LoadingBar::getCapInsets, "const Rect& getCapInsets() const;"),
    BAR_ROW(getDirection, &LoadingBar::getDirection, "Direction getDirection() const;"),
    BAR_ROW(getPercent, &LoadingBar::getPercent, "float getPercent() const;"),
    BAR_ROW(isScale9Enabled, &LoadingBar::isScale9Enabled, "bool isScale9Enabled() const;"),
    BAR_ROW(loadTexture, &LoadingBar::loadTexture,
            "void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);",
            kLocalTexture),
    BAR_ROW(setCapInsets, &LoadingBar::setCapInsets, "void setCapInsets(const Rect& capInsets);"),
    BAR_ROW(setDirection, &LoadingBar::setDirection, "void setDirection(Direction direction);"),
    BAR_ROW(setPercent, &LoadingBar::setPercent, "void setPercent(float percent);"),
    BAR_ROW(setScale9Enabled, &LoadingBar::setScale9Enabled, "void setScale9Enabled(bool enabled);"),
    BAR_ROW(setTexture, &LoadingBar::setTexture,
            "void setTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);",
            kLocalTexture),
};

// Defaults fill from the right and must match the declaration in number and order.
// loadSlidBallTextures has three, so a call with just the normal image gets kNoName for pressed,
// kNoName for disabled and kLocalTexture for the type. create has one, so both texture names are
// required unless the call has no arguments at all. NAME is also what scripts call, so respelling
// an entry such as setCapInsetProgressBarRebderer breaks the scripts that use it, even if the C++
// member is renamed along with it.
const Row kSliderRows[] = {
    SLIDER_ROW(addEventListener, &Slider::addEventListener, "void addEventListener(const ccSliderCallback& callback);"),
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_ui_Slider_create_static",
                            &pymirel_overload<"pymirel_mirel2d_ui_Slider_create_static", kSliderOf, kLocalTexture>,
                            &pymirel_overload<"pymirel_mirel2d_ui_Slider_create_static", kEmptySlider>>,
        true,
        kDeclaredTwo<"static Slider* create(const std::string& barTextureName, const std::string& "
                     "normalBallTextureName, TextureResType resType = TextureResType::LOCAL);",
                     "static Slider* create();">},
    kInstanceRow<"pymirel_mirel2d_ui_Slider_createInstance_static", &Slider::createInstance>,
    SLIDER_ROW(getCapInsetsBarRenderer, &Slider::getCapInsetsBarRenderer,
               "const Rect& getCapInsetsBarRenderer() const;"),
    SLIDER_ROW(getCapInsetsProgressBarRebderer, &Slider::getCapInsetsProgressBarRebderer,
               "const Rect& getCapInsetsProgressBarRebderer() const;"),
    SLIDER_ROW(getPercent, &Slider::getPercent, "float getPercent() const;"),
    SLIDER_ROW(getZoomScale, &Slider::getZoomScale, "float getZoomScale() const;"),
    SLIDER_ROW(isScale9Enabled, &Slider::isScale9Enabled, "bool isScale9Enabled() const;"),
    SLIDER_ROW(loadBarTexture, &Slider::loadBarTexture,
               "void loadBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);",
               kLocalTexture),
    SLIDER_ROW(
        loadProgressBarTexture, &Slider::loadProgressBarTexture,
        "void loadProgressBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);",
        kLocalTexture),
    SLIDER_ROW(loadSlidBallTextureDisabled, &Slider::loadSlidBallTextureDisabled,
               "void loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType = "
               "TextureResType::LOCAL);",
               kLocalTexture),
    SLIDER_ROW(
        loadSlidBallTextureNormal, &Slider::loadSlidBallTextureNormal,
        "void loadSlidBallTextureNormal(const std::string& normal, TextureResType resType = TextureResType::LOCAL);",
        kLocalTexture),
    SLIDER_ROW(
        loadSlidBallTexturePressed, &Slider::loadSlidBallTexturePressed,
        "void loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType = TextureResType::LOCAL);",
        kLocalTexture),
    SLIDER_ROW(
        loadSlidBallTextures, &Slider::loadSlidBallTextures,
        "void loadSlidBallTextures(const std::string& normal, const std::string& pressed = \"\", const std::string& "
        "disabled = \"\", TextureResType texType = TextureResType::LOCAL);",
        kNoName, kNoName, kLocalTexture),
    SLIDER_ROW(setCapInsetProgressBarRebderer, &Slider::setCapInsetProgressBarRebderer,
               "void setCapInsetProgressBarRebderer(const Rect& capInsets);"),
    SLIDER_ROW(setCapInsets, &Slider::setCapInsets, "void setCapInsets(const Rect& capInsets);"),
    SLIDER_ROW(setCapInsetsBarRenderer, &Slider::setCapInsetsBarRenderer,
               "void setCapInsetsBarRenderer(const Rect& capInsets);"),
    SLIDER_ROW(setPercent, &Slider::setPercent, "void setPercent(float percent);"),
    SLIDER_ROW(setScale9Enabled, &Slider::setScale9Enabled, "void setScale9Enabled(bool able);"),
    SLIDER_ROW(setZoomScale, &Slider::setZoomScale, "void setZoomScale(float scale);"),
};

#undef BAR_ROW
#undef SLIDER_ROW

// The type names are plain strings that the compiler does not check against the tables beside
// them, so a swapped pair would still build and give one widget the other's methods.
const CcTypeMethods kBars[] = {
    {"LoadingBar", kLoadingBarRows, nullptr},
    {"Slider", kSliderRows, nullptr},
};

}  // namespace

// Defined outside the unnamed namespace so that other files can link to it, while the tables stay
// private to this one. The span points at static storage and needs no release.
std::span<const CcTypeMethods> BarMethods() { return kBars; }

}  // namespace zubo::pymirel
