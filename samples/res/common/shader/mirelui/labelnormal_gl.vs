// A label's glyph quads; without model-view (USE_NO_MV) they arrive in the view's space.
POSITION in vec4 position;
COLOR0 in vec4 diffuse;
TEXCOORD0 in vec2 texcoord0;
#if defined(USE_NO_MV) && USE_NO_MV
uniform mat4 CC_PMatrix;
#else
uniform mat4 CC_MVPMatrix;
#endif
varying vec4 v_color;
varying vec2 v_texcoord;
void main() {
#if defined(USE_NO_MV) && USE_NO_MV
    gl_Position = CC_PMatrix * position;
#else
    gl_Position = CC_MVPMatrix * position;
#endif
    v_color = diffuse;
    v_texcoord = texcoord0;
}
