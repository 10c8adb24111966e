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
