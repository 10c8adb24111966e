// The bridge from render.texture objects to UI textures refuses, with its own TypeError, what is no
// engine texture, an engine texture of another kind, and one of the ordinary kind that is no
// ordinary texture object; for a sampled texture and a render target alike.
#include <Python.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirelui/engine_texture_bridge.h"
#include "engine/python/binding/script_texture.h"
#include "engine/render/i_texture.h"
#include "tests/support/null_texture.h"

namespace zubo::mirelui {
namespace {

// An engine texture that reports the kind it is given and is no ordinary texture object.
class KindTexture final : public zubo::testing::NullTexture {
public:
    explicit KindTexture(uint32_t kind) : kind(kind) {}
    uint32_t GetTextureType() override { return kind; }

private:
    uint32_t kind;
};

// The pending TypeError's text, cleared.
std::string TypeErrorText() {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* trace = nullptr;
    PyErr_Fetch(&type, &value, &trace);
    std::string text = type == PyExc_TypeError && value != nullptr ? PyString_AsString(value) : "<no TypeError>";
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(trace);
    return text;
}

TEST(EngineTextureBridgeTest, OnlyAnOrdinaryEngineTextureMakesAUiTexture) {
    if (!Py_IsInitialized()) {
        Py_Initialize();
    }
    PyObject* module = Py_InitModule3("bridge_render", nullptr, "scratch render module");
    ASSERT_TRUE(python::AddTextureType(module));
    KindTexture cube(render::kTextureTypeNormal + 1);
    KindTexture normalKind(render::kTextureTypeNormal);
    struct Case {
        PyObject* object;
        const char* text;
    };
    const std::vector<Case> cases = {
        {PyInt_FromLong(1), "a render.texture is required!"},
        {python::NewScriptTexture(&cube), "try to init mirel rt with non-normal texture!"},
        {python::NewScriptTexture(&normalKind), "convert to texture normal failed!"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.object, nullptr);
        for (pymirel::EngineTextureUse use :
             {pymirel::EngineTextureUse::kSampled, pymirel::EngineTextureUse::kRenderTarget}) {
            EXPECT_EQ(TextureOfScriptTexture(c.object, use), nullptr) << c.text;
            EXPECT_EQ(TypeErrorText(), c.text);
        }
        Py_DECREF(c.object);
    }
}

}  // namespace
}  // namespace zubo::mirelui
