POSITION in vec3 position;
NORMAL in vec3 normal;
uniform mat4 World;
uniform mat4 WorldViewProjection;
varying vec3 worldNormal;
varying vec3 worldPosition;
void VSMain() {
    gl_Position = WorldViewProjection * vec4(position, 1.0);
    worldNormal = (World * vec4(normal, 0.0)).xyz;
    worldPosition = (World * vec4(position, 1.0)).xyz;
}
