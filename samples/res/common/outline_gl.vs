POSITION in vec3 position;
uniform mat4 WorldViewProjection;
void VSMain() {
    gl_Position = WorldViewProjection * vec4(position, 1.0);
}
