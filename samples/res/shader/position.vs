POSITION in vec4 position;
COLOR0 in vec4 diffuse;
uniform mat4 wvp;
varying vec4 vertexColor;
void VSMain() {
    gl_Position = wvp * vec4(position.xyz, 1.0);
    vertexColor = diffuse;
}
