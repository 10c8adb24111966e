// The rows of the scene components: each kind's two factories (`createInstance` is the object
// factory's maker, typed as a plain object, that comes back as the kind's own type), the audio
// component that only records its file and loop flag (the game's sounds go through its own sound
// system), the render component's node and the attribute store with its defaulted getters.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/editor-support/scene/com_attribute.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_audio.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_controller.h"
#include "engine/mirel2d/mirel/editor-support/scene/com_render.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/pymirel/ccs/ccs_rows.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirelstudio::ComAttribute;
using mirelstudio::ComAudio;
using mirelstudio::ComController;
using mirelstudio::ComRender;

// The name is stringized twice, once for the row's script name and once inside the wrapper's name:
// `AUDIO(setLoop, ...)` yields "setLoop" and "pymirel_mirel2d_studio_ComAudio_setLoop". Both the
// wrapper name and DECL are template arguments, so they must be string literals known at compile
// time. The `false` is the flag that the static factories set to true.
#define AUDIO(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_ComAudio_" #NAME, FN>, false, kDeclared < DECL> }
// Whatever follows DECL is handed on to `pymirel_method` as extra template arguments, so it must
// be a compile-time constant. `__VA_OPT__(, )` writes the separating comma only when there is such
// an argument. `getInt` with a trailing 0 ends in `&ComAttribute::getInt, 0>`, while `setInt`,
// which has none, ends in `&ComAttribute::setInt>`; a fixed comma would leave the second one
// malformed.
#define ATTRIBUTE(NAME, FN, DECL, ...)                                                                                \
    Row {                                                                                                             \
#NAME, &pymirel_method < "pymirel_mirel2d_studio_ComAttribute_" #NAME, FN __VA_OPT__(, ) __VA_ARGS__>, false, \
            kDeclared < DECL>                                                                                         \
    }
// Taking the address of an overloaded method is ambiguous on its own, so the cast to the exact
// member pointer type picks the one form meant. All forms of one method carry the same wrapper
// name, which is also the name given to the dispatcher around them.
#define AUDIO_FORM(NAME, ...) \
    &pymirel_overload<"pymirel_mirel2d_studio_ComAudio_" #NAME, static_cast<__VA_ARGS__>(&ComAudio::NAME)>
// Unlike the method macros, this one adds "_static" to the wrapper name and sets the row's flag to
// true. CLASS is used only to build the name; the function itself comes from FN, so the two have
// to be kept in agreement by hand.
#define STATIC(CLASS, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_" #CLASS "_" #NAME "_static", FN>, true, kDeclared < DECL> }
// Only the wrapper name and the function are given here; `kInstanceRow` provides the rest of the
// row, including its declaration.
#define INSTANCE(CLASS) kInstanceRow<"pymirel_mirel2d_studio_" #CLASS "_createInstance_static", &CLASS::createInstance>

const Row kComAudioRows[] = {
    STATIC(ComAudio, create, &ComAudio::create, "static ComAudio* create();"),
    INSTANCE(ComAudio),
    AUDIO(setFile, &ComAudio::setFile, "void setFile(const char* file) { filePath = file != nullptr ? file : \"\"; }"),
    AUDIO(getFile, &ComAudio::getFile, "const char* getFile() const { return filePath.c_str(); }"),
    AUDIO(setLoop, &ComAudio::setLoop, "void setLoop(bool value) { loop = value; }"),
    AUDIO(isLoop, &ComAudio::isLoop, "bool isLoop() const { return loop; }"),
    AUDIO(preloadBackgroundMusic, &ComAudio::preloadBackgroundMusic, "void preloadBackgroundMusic(const char* file);"),
    AUDIO(preloadEffect, &ComAudio::preloadEffect, "void preloadEffect(const char* file);"),
    Row{"playBackgroundMusic",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_ComAudio_playBackgroundMusic",
                            AUDIO_FORM(playBackgroundMusic, void (ComAudio::*)(const char*)),
                            AUDIO_FORM(playBackgroundMusic, void (ComAudio::*)(const char*, bool)),
                            AUDIO_FORM(playBackgroundMusic, void (ComAudio::*)())>,
        false,
        kDeclaredForms<"void playBackgroundMusic(const char*) {}", "void playBackgroundMusic(const char*, bool) {}",
                       "void playBackgroundMusic() {}">},
    Row{"playEffect",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_ComAudio_playEffect",
                            AUDIO_FORM(playEffect, uint32_t (ComAudio::*)(const char*)),
                            AUDIO_FORM(playEffect, uint32_t (ComAudio::*)(const char*, bool)),
                            AUDIO_FORM(playEffect, uint32_t (ComAudio::*)())>,
        false,
        kDeclaredForms<"uint32_t playEffect(const char*) { return 0; }",
                       "uint32_t playEffect(const char*, bool) { return 0; }", "uint32_t playEffect() { return 0; }">},
    Row{"stopBackgroundMusic",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_ComAudio_stopBackgroundMusic",
                            AUDIO_FORM(stopBackgroundMusic, void (ComAudio::*)()),
                            AUDIO_FORM(stopBackgroundMusic, void (ComAudio::*)(bool))>,
        false, kDeclaredTwo<"void stopBackgroundMusic() {}", "void stopBackgroundMusic(bool) {}">},
    AUDIO(pauseBackgroundMusic, &ComAudio::pauseBackgroundMusic, "void pauseBackgroundMusic() {}"),
    AUDIO(resumeBackgroundMusic, &ComAudio::resumeBackgroundMusic, "void resumeBackgroundMusic() {}"),
    AUDIO(rewindBackgroundMusic, &ComAudio::rewindBackgroundMusic, "void rewindBackgroundMusic() {}"),
    AUDIO(willPlayBackgroundMusic, &ComAudio::willPlayBackgroundMusic,
          "bool willPlayBackgroundMusic() const { return false; }"),
    AUDIO(isBackgroundMusicPlaying, &ComAudio::isBackgroundMusicPlaying,
          "bool isBackgroundMusicPlaying() const { return false; }"),
    AUDIO(getBackgroundMusicVolume, &ComAudio::getBackgroundMusicVolume,
          "float getBackgroundMusicVolume() const { return 0.0f; }"),
    AUDIO(setBackgroundMusicVolume, &ComAudio::setBackgroundMusicVolume, "void setBackgroundMusicVolume(float) {}"),
    AUDIO(getEffectsVolume, &ComAudio::getEffectsVolume, "float getEffectsVolume() const { return 0.0f; }"),
    AUDIO(setEffectsVolume, &ComAudio::setEffectsVolume, "void setEffectsVolume(float) {}"),
    AUDIO(pauseEffect, &ComAudio::pauseEffect, "void pauseEffect(uint32_t) {}"),
    AUDIO(resumeEffect, &ComAudio::resumeEffect, "void resumeEffect(uint32_t) {}"),
    AUDIO(stopEffect, &ComAudio::stopEffect, "void stopEffect(uint32_t) {}"),
    AUDIO(pauseAllEffects, &ComAudio::pauseAllEffects, "void pauseAllEffects() {}"),
    AUDIO(resumeAllEffects, &ComAudio::resumeAllEffects, "void resumeAllEffects() {}"),
    AUDIO(stopAllEffects, &ComAudio::stopAllEffects, "void stopAllEffects() {}"),
    AUDIO(unloadEffect, &ComAudio::unloadEffect, "void unloadEffect(const char*) {}"),
    AUDIO(end, &ComAudio::end, "void end() {}"),
};

// `create` is overloaded, so it cannot go through `STATIC`: each form is selected by a cast, here
// to a plain function pointer type because the factories are static. The form that takes a node
// and a component name comes first, then the one without arguments, and the declarations follow
// the same order. `getNode` is declared to return the `render` field, the node this component
// holds.
const Row kComRenderRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_studio_ComRender_create_static",
            &pymirel_overload<"pymirel_mirel2d_studio_ComRender_create_static",
                              static_cast<ComRender* (*)(mirel2d::Node*, const char*)>(&ComRender::create)>,
            &pymirel_overload<"pymirel_mirel2d_studio_ComRender_create_static",
                              static_cast<ComRender* (*)()>(&ComRender::create)>>,
        true,
        kDeclaredTwo<"static ComRender* create(mirel2d::Node* node, const char* componentName);",
                     "static ComRender* create();">},
    INSTANCE(ComRender),
    Row{"setNode", &pymirel_method<"pymirel_mirel2d_studio_ComRender_setNode", &ComRender::setNode>, false,
        kDeclared<"void setNode(mirel2d::Node* node);">},
    Row{"getNode", &pymirel_method<"pymirel_mirel2d_studio_ComRender_getNode", &ComRender::getNode>, false,
        kDeclared<"mirel2d::Node* getNode() const { return render; }">},
};

// Only the two factories are bound for this kind; no behaviour of the controller itself is listed
// here.
const Row kComControllerRows[] = {
    STATIC(ComController, create, &ComController::create, "static ComController* create();"),
    INSTANCE(ComController),
};

// Each getter's default is written twice, in the declaration text and as the trailing macro
// argument that the wrapper receives. Changing one means changing the other, since nothing
// compares them. The string getter names a constant, `kNoName`, because a `std::string` cannot be
// a template argument. The setters and `parse` have no default and so pass nothing extra.
const Row kComAttributeRows[] = {
    STATIC(ComAttribute, create, &ComAttribute::create, "static ComAttribute* create();"),
    INSTANCE(ComAttribute),
    ATTRIBUTE(setInt, &ComAttribute::setInt, "void setInt(const std::string& key, int value);"),
    ATTRIBUTE(setFloat, &ComAttribute::setFloat, "void setFloat(const std::string& key, float value);"),
    ATTRIBUTE(setBool, &ComAttribute::setBool, "void setBool(const std::string& key, bool value);"),
    ATTRIBUTE(setString, &ComAttribute::setString, "void setString(const std::string& key, const std::string& value);"),
    ATTRIBUTE(getInt, &ComAttribute::getInt, "int getInt(const std::string& key, int def = 0) const;", 0),
    ATTRIBUTE(getFloat, &ComAttribute::getFloat, "float getFloat(const std::string& key, float def = 0.0f) const;",
              Real(0.0f)),
    ATTRIBUTE(getBool, &ComAttribute::getBool, "bool getBool(const std::string& key, bool def = false) const;", false),
    ATTRIBUTE(getString, &ComAttribute::getString,
              "std::string getString(const std::string& key, const std::string& def = \"\") const;", kNoName),
    ATTRIBUTE(parse, &ComAttribute::parse, "bool parse(const std::string& jsonFile);"),
};

#undef AUDIO
#undef ATTRIBUTE
#undef AUDIO_FORM
#undef STATIC
#undef INSTANCE

// Pairs each class name with its rows. The name is a plain string, so the compiler does not notice
// a name set beside the wrong table. A new component kind needs both its own row array above and
// an entry here, as this list is what `ComponentMethods` hands out.
const CcTypeMethods kComponentMethods[] = {
    {"ComAudio", kComAudioRows, nullptr},
    {"ComRender", kComRenderRows, nullptr},
    {"ComController", kComControllerRows, nullptr},
    {"ComAttribute", kComAttributeRows, nullptr},
};

}  // namespace

// The row arrays have internal linkage, so this function is how code outside the file reaches
// them. The span refers to an array with static storage: nothing is copied, the caller frees
// nothing, and the view stays valid for as long as the program runs.
std::span<const CcTypeMethods> ComponentMethods() { return kComponentMethods; }

}  // namespace zubo::pymirel
