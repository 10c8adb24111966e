POSITION in vec3 position;
NORMAL in vec3 normal;
uniform mat4 World;
uniform mat4 WorldViewProjection;
uniform mat4 WorldView;
#if defined(GPU_SKIN_ENABLE) && GPU_SKIN_ENABLE && !(defined(UseGPUSkinCache) && UseGPUSkinCache)
BLENDWEIGHT in vec4 blendWeights;
BLENDINDICES in vec4 blendIndices;
uniform vec4 SkinBones[180];
vec3 Turn(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
#define SKINNED 1
#endif
varying vec3 worldNormal;
varying vec3 worldPosition;
// The view depth the fog is reckoned at.
varying float fogDepth;
void VSMain() {
    vec3 posed = position;
    vec3 turned = normal;
#ifdef SKINNED
    posed = vec3(0.0);
    turned = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (blendWeights[i] > 0.0) {
            int b = 2 * int(blendIndices[i]);
            posed += blendWeights[i] * (SkinBones[b + 1].w * Turn(SkinBones[b], position) + SkinBones[b + 1].xyz);
            turned += blendWeights[i] * Turn(SkinBones[b], normal);
        }
    }
#endif
    gl_Position = WorldViewProjection * vec4(posed, 1.0);
    worldNormal = (World * vec4(turned, 0.0)).xyz;
    worldPosition = (World * vec4(posed, 1.0)).xyz;
    fogDepth = (WorldView * vec4(posed, 1.0)).z;
}
