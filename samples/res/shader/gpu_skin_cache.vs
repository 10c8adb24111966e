POSITION in vec3 position;
NORMAL in vec3 normal;
TANGENT in vec3 tangent;
BLENDWEIGHT in vec4 blendWeights;
BLENDINDICES in vec4 blendIndices;
uniform vec4 SkinBones[180];
varying vec3 out_position;
varying vec3 out_normal;
varying vec3 out_tangent;
vec3 Turn(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
void VSMain() {
    out_position = vec3(0.0);
    out_normal = vec3(0.0);
    out_tangent = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (blendWeights[i] > 0.0) {
            int b = 2 * int(blendIndices[i]);
            out_position += blendWeights[i] * (SkinBones[b + 1].w * Turn(SkinBones[b], position) + SkinBones[b + 1].xyz);
            out_normal += blendWeights[i] * Turn(SkinBones[b], normal);
            out_tangent += blendWeights[i] * Turn(SkinBones[b], tangent);
        }
    }
    gl_Position = vec4(out_position, 1.0);
}
