// Format 3 (one texture) or 4 (two frames): the particle's centre and frame index ride behind the
// texture coordinates; the fade needs only the pixel's own depth.
POSITION in vec4 position;
COLOR0 in vec4 diffuse;
COLOR1 in vec4 specular;
TEXCOORD0 in vec2 texcoord0;
TEXCOORD1 in vec2 texcoord1;
uniform mat4 WorldViewProjection;
uniform mat4 WorldView;
varying vec4 vertexColor;
varying vec2 frameTexcoord;
varying vec2 nextTexcoord;
varying float frameWeight;
// The view depth the fog is reckoned at.
varying float fogDepth;
void Place() {
    gl_Position = WorldViewProjection * vec4(position.xyz, 1.0);
    vertexColor = diffuse;
    frameTexcoord = texcoord0;
    nextTexcoord = texcoord0;
    frameWeight = 1.0;
    fogDepth = (WorldView * vec4(position.xyz, 1.0)).z;
}
void VSOneTex() { Place(); }
void VSTwoTex() {
    Place();
    // The colour's top byte is the current frame's weight; the particle's alpha comes apart.
    frameWeight = diffuse.a;
    vertexColor.a = specular.a;
    nextTexcoord = texcoord1;
}
