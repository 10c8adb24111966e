// Points of a draw node: the first texture coordinate is the point's size in pixels.
POSITION in vec4 position;
COLOR0 in vec4 diffuse;
TEXCOORD0 in vec2 texcoord0;
uniform mat4 CC_MVPMatrix;
varying vec4 v_color;
void main() {
    gl_Position = CC_MVPMatrix * position;
    gl_PointSize = texcoord0.x;
    v_color = diffuse;
}
