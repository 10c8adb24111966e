// Positions alone; the colour is the program's.
POSITION in vec4 position;
uniform mat4 CC_MVPMatrix;
void main() {
    gl_Position = CC_MVPMatrix * position;
}
