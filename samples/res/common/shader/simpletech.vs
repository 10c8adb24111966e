POSITION in vec4 position;
COLOR0 in vec4 diffuse;
TEXCOORD0 in vec2 texcoord0;
uniform vec4 ScreenSize;
uniform mat4 WorldViewProjection;
uniform mat4 WorldView;
varying vec4 vertexColor;
varying vec2 vertexTexcoord;
// The view depth the fog is reckoned at.
varying float fogDepth;
void VSMain() {
#if defined(POSI_SCREEN) && POSI_SCREEN
    // Pixel centres of a w x h screen, y down, to clip space.
    vec2 clip = vec2(position.x / ScreenSize.x * 2.0 - 1.0, 1.0 - position.y / ScreenSize.y * 2.0);
    gl_Position = vec4(clip, position.z, 1.0);
    fogDepth = 0.0;
#else
    // World positions: lines, decals and the other simple geometry of a scene.
    gl_Position = WorldViewProjection * vec4(position.xyz, 1.0);
    fogDepth = (WorldView * vec4(position.xyz, 1.0)).z;
#endif
    vertexColor = diffuse;
    vertexTexcoord = texcoord0;
}
