#define COLOR_CONTROL_WHOLE_TIME 0
#define COLOR_CONTROL_LIFESPAN 1
#define COLOR_CONTROL_MULTIPLY_WHOLE_PARTICLE 2
#define COLOR_CONTROL_INTRP_WHOLE_PARTICLE 3
#define SCALE_CONTROL_RATION 0
#define SCALE_CONTROL_WIDTH_HEIGHT 1
#define SPR_MODE_PARTICLE_LIFE 0
#define SPR_MODE_SPR_LIFE 1
#define SPR_MODE_NONE 2
#ifndef COLOR_CONTROL_MODE
#define COLOR_CONTROL_MODE COLOR_CONTROL_LIFESPAN
#endif
#ifndef SCALE_CONTROL_MODE
#define SCALE_CONTROL_MODE SCALE_CONTROL_RATION
#endif
#ifndef SPR_MODE
#define SPR_MODE SPR_MODE_NONE
#endif
// The attribute names are the renderer's names of the vertex elements.
POSITION in vec3 position;
TEXCOORD0 in vec2 texcoord0;
// The instance record: position and sprite start time (ms); width, height, life fraction, age (s);
// rotation, rotation speed and two unused words.
TEXCOORD4 in vec4 texcoord4;
TEXCOORD5 in vec4 texcoord5;
TEXCOORD6 in vec4 texcoord6;
// The instance's system in a merged group (every byte of the word); 0 for a system drawn alone.
BLENDINDICES in vec4 blendIndices;
uniform mat4 ViewProjection;
// One entry a system of a merged group of at most 20 (three rows each for the world matrix).
uniform vec4 InstUpDir[20];
uniform vec4 InstRightDir[20];
uniform vec4 InstWorldMat[60];
uniform vec4 InstColor_g[20];
uniform vec4 color_key[32];
uniform vec4 script_alpha;
uniform vec4 wh_key[32];
uniform vec4 spr_info;
uniform vec4 spr_key[64];
uniform vec4 forward_dir;
varying vec4 vertexColor;
varying vec2 vertexTexcoord;

// A key array read at the life fraction, between its two nearest of 32 keys.
vec4 ColorKey(float life) {
    float at = clamp(life, 0.0, 1.0) * 31.0;
    int low = int(floor(at));
    int high = int(min(float(low) + 1.0, 31.0));
    return mix(color_key[low], color_key[high], at - float(low));
}
vec4 SizeKey(float life) {
    float at = clamp(life, 0.0, 1.0) * 31.0;
    int low = int(floor(at));
    int high = int(min(float(low) + 1.0, 31.0));
    return mix(wh_key[low], wh_key[high], at - float(low));
}

void VSMain() {
    int system = int(clamp(blendIndices.x, 0.0, 19.0) + 0.5);
    vec4 upDir = InstUpDir[system];
    vec4 rightDir = InstRightDir[system];
    vec4 effectColor = InstColor_g[system];
    vec4 instPlace = texcoord4;
    vec4 instLife = texcoord5;
    vec4 instTurn = texcoord6;
    vec3 corner = position;
    float life = instLife.z;
    if (life > 1.0) {
        // Outside the clip volume: the slot holds no live particle.
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
        vertexColor = vec4(0.0);
        vertexTexcoord = texcoord0;
        return;
    }
    vec4 key = ColorKey(life);
#if COLOR_CONTROL_MODE == COLOR_CONTROL_WHOLE_TIME
    vec4 color = effectColor;
#elif COLOR_CONTROL_MODE == COLOR_CONTROL_MULTIPLY_WHOLE_PARTICLE
    vec4 color = key * effectColor;
#elif COLOR_CONTROL_MODE == COLOR_CONTROL_INTRP_WHOLE_PARTICLE
    vec4 color = (key + effectColor) * 0.5;
#else
    vec4 color = key;
#endif
    color.a *= script_alpha.x;
    vec4 size = SizeKey(life);
    float halfWidth = size.x;
    float halfHeight = size.y;
#if SCALE_CONTROL_MODE == SCALE_CONTROL_RATION
    halfHeight *= halfWidth;
#endif
    halfWidth *= instLife.x * upDir.w;
    halfHeight *= instLife.y * rightDir.w;
    float angle = instTurn.x + instTurn.y * instLife.w;
    vec3 right = rightDir.xyz;
    vec3 up = upDir.xyz;
    vec3 turnedRight = up * sin(angle) + right * cos(angle);
    vec3 turnedUp = up * cos(angle) - right * sin(angle);
    vec4 place = vec4(instPlace.xyz, 1.0);
    vec3 centre = vec3(dot(InstWorldMat[3 * system], place), dot(InstWorldMat[3 * system + 1], place),
                       dot(InstWorldMat[3 * system + 2], place));
    vec3 placed = centre + turnedRight * (corner.x * halfWidth) + turnedUp * (corner.y * halfHeight);
    gl_Position = ViewProjection * vec4(placed, 1.0);
    vertexColor = color;
    vertexTexcoord = texcoord0;
#if SPR_MODE != SPR_MODE_NONE
    float frames = max(spr_info.x, 1.0);
    float frameTime = max(spr_info.y, 0.0001);
#if SPR_MODE == SPR_MODE_PARTICLE_LIFE
    float spriteTime = min(life, 0.9999) * frames * frameTime + instPlace.w;
#else
    float spriteTime = instLife.w * 1000.0 * spr_info.z + instPlace.w;
#endif
    int frame = int(mod(floor(spriteTime / frameTime), frames));
    vec4 rect = spr_key[frame];
    vertexTexcoord = mix(rect.xy, rect.zw, texcoord0);
#endif
}
