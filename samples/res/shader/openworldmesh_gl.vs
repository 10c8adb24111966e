POSITION in vec3 position;
TEXCOORD0 in vec4 texcoord0;
uniform mat4 WorldViewProjection;
varying vec4 vertexTexcoord;
void VSMain() {
    gl_Position = WorldViewProjection * vec4(position, 1.0);
    vertexTexcoord = texcoord0;
}
