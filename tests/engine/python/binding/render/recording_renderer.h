#pragma once

#include <string>

#include "tests/engine/python/binding/recording_textures.h"

namespace zubo::python::testing {

// The recording renderer of the texture types, extended with the operations of the render module:
// each call is journalled as "renderer <call> <arguments>", and each answer is a field the test sets.
class RecordingRenderer final : public TextureRecordingRenderer {
public:
    void SetLogicCallback(render::ScriptCallable* callable) override {
        Note("SetLogicCallback", callable);
        NullRenderer::SetLogicCallback(callable);
    }
    void SetPostLogicCallback(render::ScriptCallable* callable) override {
        Note("SetPostLogicCallback", callable);
        NullRenderer::SetPostLogicCallback(callable);
    }
    void SetEndOfFrameCallback(render::ScriptCallable* callable) override {
        Note("SetEndOfFrameCallback", callable);
        NullRenderer::SetEndOfFrameCallback(callable);
    }
    void SetRenderCallback(render::ScriptCallable* callable) override {
        Note("SetRenderCallback", callable);
        NullRenderer::SetRenderCallback(callable);
    }
    void SetPostWorldRenderCallback(render::ScriptCallable* callable) override {
        Note("SetPostWorldRenderCallback", callable);
        NullRenderer::SetPostWorldRenderCallback(callable);
    }

private:
    void Note(const char* call, const void* object) {
        journal.push_back(std::string("renderer ") + call + (object != nullptr ? " callable" : " null"));
    }
};

}  // namespace zubo::python::testing
