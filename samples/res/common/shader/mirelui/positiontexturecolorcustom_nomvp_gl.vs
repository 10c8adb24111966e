// The UI vertex already in the view's space (the renderer places batched quads on the processor):
// the projection alone.
POSITION in vec4 position;
COLOR0 in vec4 diffuse;
TEXCOORD0 in vec2 texcoord0;
uniform mat4 CC_PMatrix;
varying vec4 v_color;
varying vec2 v_texcoord;
void main() {
    gl_Position = CC_PMatrix * position;
    v_color = diffuse;
    v_texcoord = texcoord0;
}
