#define PL_COLOR_CONTROL_LENGTH 0
#define PL_COLOR_CONTROL_TIME 1
#define PL_COLOR_CONTROL_MODE_LIFE 2
#define TEX_CONTROL_FULL 0
#define TEX_CONTROL_PART 1
#define TEX_CONTROL_MOVE 2
#define TEX_ROTATE_MODE_0 0
#define TEX_ROTATE_MODE_90 1
#define TEX_ROTATE_MODE_180 2
#define TEX_ROTATE_MODE_270 3
#define ALIGN_MODE_CAM 0
#define ALIGN_MODE_OTHER 1
#define INTER_MODE_FALSE 0
#define INTER_MODE_TRUE 1
#ifndef PL_COLOR_CONTROL_MODE
#define PL_COLOR_CONTROL_MODE PL_COLOR_CONTROL_TIME
#endif
#ifndef TEX_CONTROL_MODE
#define TEX_CONTROL_MODE TEX_CONTROL_FULL
#endif
#ifndef TEX_ROTATE_MODE
#define TEX_ROTATE_MODE TEX_ROTATE_MODE_0
#endif
#ifndef ALIGN_MODE
#define ALIGN_MODE ALIGN_MODE_CAM
#endif
#ifndef INTER_MODE
#define INTER_MODE INTER_MODE_FALSE
#endif
// The attribute names are the renderer's names of the vertex elements.
// The mesh: A (start and end weights, side at start and end), B (texture template, piece share).
POSITION in vec4 position;
TEXCOORD0 in vec4 texcoord0;
// The three points, each as position and up.x; up.yz, length, time; half width and two spare words.
TEXCOORD1 in vec4 texcoord1;
TEXCOORD2 in vec4 texcoord2;
TEXCOORD3 in vec3 texcoord3;
TEXCOORD4 in vec4 texcoord4;
TEXCOORD5 in vec4 texcoord5;
TEXCOORD6 in vec3 texcoord6;
TEXCOORD7 in vec4 texcoord7;
TANGENT in vec4 tangent;
BINORMAL in vec3 binormal;
// The instance's trail in a merged group (every byte of the word); 0 for a trail drawn alone.
BLENDINDICES in vec4 blendIndices;
uniform mat4 ViewProjection;
uniform vec4 CamForward;
uniform vec4 color_key[32];
uniform vec4 script_alpha;
// One entry a trail of a merged group of at most 40 (three rows each for the world matrix).
uniform vec4 InstWorldMat[120];
uniform vec4 InstColor_g[40];
// Trail start length, (end length - start length) + 0.001, current time, section life span.
uniform vec4 length_life_info[40];
varying vec4 vertexColor;
varying vec2 vertexTexcoord;

vec4 ColorKey(float at) {
    float key = clamp(at, 0.0, 1.0) * 31.0;
    int low = int(floor(key));
    int high = int(min(float(low) + 1.0, 31.0));
    return mix(color_key[low], color_key[high], key - float(low));
}
vec3 ToWorld(int trail, vec3 value, float w) {
    vec4 v = vec4(value, w);
    return vec3(dot(InstWorldMat[3 * trail], v), dot(InstWorldMat[3 * trail + 1], v),
                dot(InstWorldMat[3 * trail + 2], v));
}

void VSMain() {
    int trail = int(clamp(blendIndices.x, 0.0, 39.0) + 0.5);
    vec4 lengthLife = length_life_info[trail];
    vec4 trailColor = InstColor_g[trail];
    // Where along the segment this vertex lies.
    float t = position.x * texcoord0.z + position.y * texcoord0.w;
#if INTER_MODE == INTER_MODE_TRUE
    // The curve from the midpoint of the first two points to that of the last two.
    vec3 weights = vec3(0.5 * (1.0 - t) * (1.0 - t), 0.5 + t - t * t, 0.5 * t * t);
    vec3 slope = vec3(t - 1.0, 1.0 - 2.0 * t, t);
#else
    vec3 weights = vec3(1.0 - t, t, 0.0);
    vec3 slope = vec3(-1.0, 1.0, 0.0);
#endif
    vec3 place = weights.x * texcoord1.xyz + weights.y * texcoord4.xyz + weights.z * texcoord7.xyz;
    vec3 along = slope.x * texcoord1.xyz + slope.y * texcoord4.xyz + slope.z * texcoord7.xyz;
    vec3 up = weights.x * vec3(texcoord1.w, texcoord2.xy) + weights.y * vec3(texcoord4.w, texcoord5.xy) +
              weights.z * vec3(texcoord7.w, tangent.xy);
    vec2 lengthTime = weights.x * texcoord2.zw + weights.y * texcoord5.zw + weights.z * tangent.zw;
    float halfWidth = weights.x * texcoord3.x + weights.y * texcoord6.x + weights.z * binormal.x;
    vec3 centre = ToWorld(trail, place, 1.0);
#if ALIGN_MODE == ALIGN_MODE_CAM
    vec3 spread = cross(ToWorld(trail, along, 0.0), CamForward.xyz);
#else
    vec3 spread = ToWorld(trail, up, 0.0);
#endif
    float spreadLength = length(spread);
    spread = spreadLength > 0.00001 ? spread / spreadLength : vec3(0.0);
    float side = position.z + position.w;
    gl_Position = ViewProjection * vec4(centre + spread * (side * halfWidth), 1.0);

    float lengthShare = (lengthTime.x - lengthLife.x) / lengthLife.y;
    float age = (lengthLife.z - lengthTime.y) / max(lengthLife.w, 0.0001);
#if PL_COLOR_CONTROL_MODE == PL_COLOR_CONTROL_LENGTH
    vec4 color = ColorKey(lengthShare) * trailColor;
#elif PL_COLOR_CONTROL_MODE == PL_COLOR_CONTROL_TIME
    vec4 color = ColorKey(age) * trailColor;
#else
    vec4 color = trailColor;
#endif
    color.a *= script_alpha.x;
    vertexColor = color;

#if TEX_CONTROL_MODE == TEX_CONTROL_FULL
    float u = lengthShare;
#elif TEX_CONTROL_MODE == TEX_CONTROL_PART
    float u = t;
#else
    float u = lengthTime.x;
#endif
    float v = texcoord0.y;
#if TEX_ROTATE_MODE == TEX_ROTATE_MODE_90
    vertexTexcoord = vec2(v, 1.0 - u);
#elif TEX_ROTATE_MODE == TEX_ROTATE_MODE_180
    vertexTexcoord = vec2(1.0 - u, 1.0 - v);
#elif TEX_ROTATE_MODE == TEX_ROTATE_MODE_270
    vertexTexcoord = vec2(1.0 - v, u);
#else
    vertexTexcoord = vec2(u, v);
#endif
}
