#pragma once

// The method tables of `cc`'s types, by family: each type's rows and properties.
#include <Python.h>

#include <span>

#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {

struct CcTypeMethods {
    const char* type;
    std::span<const Row> rows;
    PyGetSetDef* properties;
};

std::span<const CcTypeMethods> SceneGraphMethods();
std::span<const CcTypeMethods> DirectorMethods();
std::span<const CcTypeMethods> ViewMethods();
std::span<const CcTypeMethods> ServiceMethods();
std::span<const CcTypeMethods> FileMethods();
std::span<const CcTypeMethods> ValueMethods();
std::span<const CcTypeMethods> EventMethods();
std::span<const CcTypeMethods> SpriteMethods();
std::span<const CcTypeMethods> TextureMethods();
std::span<const CcTypeMethods> ProgramMethods();
std::span<const CcTypeMethods> MergedFrameMethods();
std::span<const CcTypeMethods> LabelMethods();
std::span<const CcTypeMethods> SpriteLabelMethods();
std::span<const CcTypeMethods> ActionMethods();
std::span<const CcTypeMethods> EffectMethods();
std::span<const CcTypeMethods> LayerMethods();
std::span<const CcTypeMethods> DrawingMethods();
std::span<const CcTypeMethods> RenderTextureMethods();
std::span<const CcTypeMethods> ParticleMethods();
// The layout loader's, which joins `cc` after the other modules.
std::span<const CcTypeMethods> LoaderMethods();

// The presets are one template: their objects' run-time names, beside the class names they
// stand for.
struct CcTypeAlias {
    const char* type;
    const char* runTimeName;
};
std::span<const CcTypeAlias> ParticleKindNames();

}  // namespace zubo::pymirel
