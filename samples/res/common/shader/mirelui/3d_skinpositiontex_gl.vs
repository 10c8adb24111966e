// A skinned mesh vertex: two bones of four rows each in the palette, the second texture
// coordinate's x choosing the bone.
POSITION in vec4 position;
TEXCOORD0 in vec2 texcoord0;
TEXCOORD1 in vec2 texcoord1;
uniform vec4 u_matrixPalette[8];
uniform mat4 CC_MVPMatrix;
varying vec2 v_texcoord;
void main() {
    int first = texcoord1.x > 0.5 ? 4 : 0;
    vec4 skinned = vec4(dot(u_matrixPalette[first], position), dot(u_matrixPalette[first + 1], position),
                        dot(u_matrixPalette[first + 2], position), dot(u_matrixPalette[first + 3], position));
    gl_Position = CC_MVPMatrix * skinned;
    v_texcoord = texcoord0;
}
