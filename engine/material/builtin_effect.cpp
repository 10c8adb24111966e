/*
 * Hands out a constant effect source; the literal lives as long as the program, so callers must
 * not free it.
 */
#include "engine/material/builtin_effect.h"

namespace zubo::render {

const char* BuiltinEffectText() {
    // The guards let macros defined ahead of the text win over these defaults. With
    // SEPARATE_ALPHA_TEX left FALSE only sampler 0 is set. Being raw, the literal keeps its
    // doubled backslashes for the effect parser.
    return R"ZFX(#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef ALPHA_TEST_ENABLE
#define ALPHA_TEST_ENABLE FALSE
#endif
#ifndef SEPARATE_ALPHA_TEX
#define SEPARATE_ALPHA_TEX FALSE
#endif

string GlobalParameter < string SasSuportedMacros = "UnSupported ALPHA_TEST_ENABLE UnSupported FALSE;UnSupported SEPARATE_ALPHA_TEX UnSupported FALSE;"; > = "";
float AlphaMtl : AlphaMtl = 1.0;
texture Tex0 : DiffuseMap < string SasUiLabel = "Color Texture"; string SasUiControl = "FilePicker"; >;
matrix4 wvp : WorldViewProjection;
matrix4 texTrans0 : TexTransform0 = ((1.0, 0.0, 0.0, 0.0), (0.0, 1.0, 0.0, 0.0), (0.0, 0.0, 1.0, 0.0), (0.0, 0.0, 0.0, 1.0));
#if SEPARATE_ALPHA_TEX
texture sepAlphaTex;
#endif

technique TNoShader < bool IsTransparent = true; > {
    pass P0 {
        SamplerTexture[0] = Tex0;
#if SEPARATE_ALPHA_TEX
        SamplerTexture[7] = sepAlphaTex;
#endif
        VertexShader = "common\\shader\\common.vs" vs_2_0 main;
        PixelShader = "common\\shader\\common.ps" ps_2_0 main;
    }
}
)ZFX";
}

}  // namespace zubo::render
