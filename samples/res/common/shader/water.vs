POSITION in vec3 position;
TEXCOORD0 in vec2 texcoord0;
COLOR0 in vec4 diffuse;
uniform mat4 WorldViewProjection;
uniform mat4 reflection_matrix;
varying vec4 waterColor;
varying vec2 waterTexcoord;
varying vec4 reflectionTexcoord;
void VSMain() {
    gl_Position = WorldViewProjection * vec4(position, 1.0);
    waterColor = diffuse;
    waterTexcoord = texcoord0;
    reflectionTexcoord = reflection_matrix * vec4(position, 1.0);
}
