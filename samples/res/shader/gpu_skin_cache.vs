POSITION in vec3 position;
NORMAL in vec3 normal;
TANGENT in vec3 tangent;
varying vec3 out_position;
varying vec3 out_normal;
varying vec3 out_tangent;
void VSMain() {
    out_position = position;
    out_normal = normal;
    out_tangent = tangent;
    gl_Position = vec4(position, 1.0);
}
