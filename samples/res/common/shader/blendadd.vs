// The value numbers of TEX_COUNT (macro_const.xml); without the macro, one texture.
#define TEX_COUNT_1 0
#define TEX_COUNT_2 1
#ifndef TEX_COUNT
#define TEX_COUNT TEX_COUNT_1
#endif
POSITION in vec4 position;
COLOR0 in vec4 diffuse;
TEXCOORD0 in vec2 texcoord0;
#if TEX_COUNT == TEX_COUNT_2
// The particle's alpha in every byte ("specular", the second colour), and the next frame's texture coordinate.
COLOR1 in vec4 specular;
TEXCOORD1 in vec2 texcoord1;
#endif
uniform mat4 WorldViewProjection;
uniform mat4 WorldView;
varying vec4 vertexColor;
varying vec2 frameTexcoord;
varying vec2 nextTexcoord;
varying float frameWeight;
// The view depth the fog is reckoned at.
varying float fogDepth;
void VSMain() {
    gl_Position = WorldViewProjection * vec4(position.xyz, 1.0);
    vertexColor = diffuse;
    frameTexcoord = texcoord0;
    nextTexcoord = texcoord0;
    frameWeight = 1.0;
    fogDepth = (WorldView * vec4(position.xyz, 1.0)).z;
#if TEX_COUNT == TEX_COUNT_2
    // Two frames: the colour's top byte is the current frame's weight, the particle's alpha comes apart.
    frameWeight = diffuse.a;
    vertexColor.a = specular.a;
    nextTexcoord = texcoord1;
#endif
}
