POSITION in vec3 position;
COLOR0 in vec4 diffuse;
uniform mat4 WorldViewProjection;
varying vec4 vertexColor;
void VSMain() {
    gl_Position = WorldViewProjection * vec4(position, 1.0);
    vertexColor = diffuse;
}
