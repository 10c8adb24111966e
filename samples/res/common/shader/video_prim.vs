POSITION in vec4 position;
TEXCOORD0 in vec2 texcoord0;
varying vec2 vertexTexcoord;
void VSMain() {
    gl_Position = vec4(position.xyz, 1.0);
    vertexTexcoord = texcoord0;
}
