// The UI vertex placed by the model-view-projection matrix.
POSITION in vec4 position;
COLOR0 in vec4 diffuse;
TEXCOORD0 in vec2 texcoord0;
uniform mat4 CC_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texcoord;
void main() {
    gl_Position = CC_MVPMatrix * position;
    v_color = diffuse;
    v_texcoord = texcoord0;
}
