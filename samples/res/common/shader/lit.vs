POSITION in vec3 position;
NORMAL in vec3 normal;
uniform mat4 World;
uniform mat4 WorldViewProjection;
uniform mat4 WorldView;
varying vec3 worldNormal;
varying vec3 worldPosition;
// The view depth the fog is reckoned at.
varying float fogDepth;
#if defined(SHADOW_MAP_ENABLE) && SHADOW_MAP_ENABLE
uniform mat4 LightViewProj;
varying vec4 lightClip;
#endif
void VSMain() {
    gl_Position = WorldViewProjection * vec4(position, 1.0);
    worldNormal = (World * vec4(normal, 0.0)).xyz;
    worldPosition = (World * vec4(position, 1.0)).xyz;
    fogDepth = (WorldView * vec4(position, 1.0)).z;
#if defined(SHADOW_MAP_ENABLE) && SHADOW_MAP_ENABLE
    lightClip = LightViewProj * (World * vec4(position, 1.0));
#endif
}
