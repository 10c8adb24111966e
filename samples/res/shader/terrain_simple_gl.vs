POSITION in vec3 position;
COLOR0 in vec4 diffuse;
TEXCOORD0 in vec2 texcoord0;
uniform mat4 WorldViewProjection;
varying vec4 vertexColor;
varying vec2 chunkTexcoord;
void VSMain() {
    gl_Position = WorldViewProjection * vec4(position, 1.0);
    vertexColor = diffuse;
    chunkTexcoord = texcoord0;
}
