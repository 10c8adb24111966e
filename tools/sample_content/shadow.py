"""The sun's caster effect, shader/shadow.zfx (technique "TShader"): the shadow maps draw each caster's depth
with it, as the light's camera sees the caster, skinned by the draw's bones like common/shader/skinned.zfx
while GPU_SKIN_ENABLE is on (the variant of a skinned caster). The GL device reads the *_gl shaders, the
Direct3D 9 stand-in the others; the *_gl files link to them, as the sample's other shaders do."""
import os

EFFECT = """\
// The casters' depth as the light's camera sees them (the world, view and projection the shadow step writes),
// a skinned caster's vertices skinned by the draw's bones while GPU_SKIN_ENABLE is on, as skinned.zfx skins
// them; depth tested and written, both faces, nothing else drawn.
string GlobalParameter < string SasSuportedMacros = "Supported GPU_SKIN_ENABLE Skin FALSE;Supported UseGPUSkinCache Skin FALSE;"; > = "";
matrix4 WorldViewProjection : WorldViewProjection;
float4 SkinBones[180] : SkinBones;
technique TShader {
    pass Depth {
        EnableZTest = true;
        EnableZWritable = true;
        CullMode = CullNone;
        EnableAlphaBlend = false;
        VertexShader = "shadow.vs" vs_3_0 VSMain;
        PixelShader = "shadow.ps" ps_3_0 PSMain;
    }
}
"""

VERTEX = """\
POSITION in vec3 position;
uniform mat4 WorldViewProjection;
#if defined(GPU_SKIN_ENABLE) && GPU_SKIN_ENABLE && !(defined(UseGPUSkinCache) && UseGPUSkinCache)
BLENDWEIGHT in vec4 blendWeights;
BLENDINDICES in vec4 blendIndices;
uniform vec4 SkinBones[180];
vec3 Turn(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
#define SKINNED 1
#endif
void VSMain() {
    vec3 posed = position;
#ifdef SKINNED
    posed = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (blendWeights[i] > 0.0) {
            int b = 2 * int(blendIndices[i]);
            posed += blendWeights[i] * (SkinBones[b + 1].w * Turn(SkinBones[b], position) + SkinBones[b + 1].xyz);
        }
    }
#endif
    gl_Position = WorldViewProjection * vec4(posed, 1.0);
}
"""

PIXEL = """\
precision mediump float;
// Only the depth counts.
void PSMain() { gl_FragColor = vec4(1.0); }
"""


def write_shadow(folder):
    os.makedirs(folder, exist_ok=True)
    for name, text in (('shadow.zfx', EFFECT), ('shadow.vs', VERTEX), ('shadow.ps', PIXEL)):
        with open(os.path.join(folder, name), 'w', newline='\n') as out:
            out.write(text)
    for stage in ('vs', 'ps'):
        link = os.path.join(folder, 'shadow_gl.' + stage)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink('shadow.' + stage, link)
