#include "engine/fx/pass.h"

#include "engine/fx/annotation.h"
#include "engine/fx/param.h"

namespace zubo::fx {

void Pass::SetAnnotation(std::shared_ptr<Annotation> annotation) {
    BaseEffect::SetAnnotation(std::move(annotation));
    const Param* stage = GetAnnotationEntry(FindAnnotation("RenderStage"));
    preZ = stage != nullptr && stage->kind == ParamKind::String && stage->text == "PRE_Z";
}

}  // namespace zubo::fx
