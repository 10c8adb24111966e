// The scene's fog over what a shader drew, at the view depth the vertex shader passes on. FOG_ENABLE
// switches it in and FOG_MODE picks the falloff by the scene's fog type; FogEnable is 0 while the
// scene's fog is off. FogInfo is (start, end, density, shader density) and the fogged share is raised
// to FogExponent. An empty linear band (end not above start) or a density of 0 gives no fog.
#ifndef FOG_MODE_LINEAR
#define FOG_MODE_LINEAR 1
#define FOG_MODE_EXP 2
#define FOG_MODE_EXP2 3
#endif
#ifndef FOG_ENABLE
#define FOG_ENABLE 0
#endif
#ifndef FOG_MODE
#define FOG_MODE FOG_MODE_LINEAR
#endif
#if FOG_ENABLE
uniform int FogEnable;
uniform vec4 FogInfo;
uniform vec4 FogColor;
uniform float FogExponent;
#endif

float FogAmount(float depth) {
#if FOG_ENABLE
    if (FogEnable == 0)
        return 0.0;
#if FOG_MODE == FOG_MODE_EXP
    float clear = exp(-FogInfo.z * depth);
#elif FOG_MODE == FOG_MODE_EXP2
    float thickness = FogInfo.z * depth;
    float clear = exp(-thickness * thickness);
#else
    if (FogInfo.y <= FogInfo.x)
        return 0.0;
    float clear = (FogInfo.y - depth) / (FogInfo.y - FogInfo.x);
#endif
    float fogged = clamp(1.0 - clear, 0.0, 1.0);
    return FogExponent > 0.0 ? pow(fogged, FogExponent) : fogged;
#else
    return 0.0;
#endif
}

// Towards the fog colour.
vec3 FogBlend(vec3 color, float depth) {
#if FOG_ENABLE
    return mix(color, FogColor.rgb, FogAmount(depth));
#else
    return color;
#endif
}

// Towards black: an additive colour fades instead of glowing in the fog's colour.
vec3 FogFade(vec3 color, float depth) { return color * (1.0 - FogAmount(depth)); }

// Towards white: a modulating colour leaves what lies behind it as it is.
vec3 FogToWhite(vec3 color, float depth) { return mix(color, vec3(1.0), FogAmount(depth)); }
