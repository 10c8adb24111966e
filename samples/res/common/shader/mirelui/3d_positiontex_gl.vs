// A 3D mesh vertex with its texture coordinates.
POSITION in vec4 position;
TEXCOORD0 in vec2 texcoord0;
uniform mat4 CC_MVPMatrix;
varying vec2 v_texcoord;
void main() {
    gl_Position = CC_MVPMatrix * position;
    v_texcoord = texcoord0;
}
