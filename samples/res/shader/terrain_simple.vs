POSITION in vec3 position;
COLOR0 in vec4 diffuse;
TEXCOORD0 in vec2 texcoord0;
#if defined(MERGE_TERRAIN) && MERGE_TERRAIN && defined(TERRAIN_TECH_TYPE) && TERRAIN_TECH_TYPE
NORMAL in vec3 normal;
uniform vec4 TerrainInstData[18];
#endif
#if !defined(TERRAIN_TECH_TYPE) || !TERRAIN_TECH_TYPE
TEXCOORD2 in vec2 texcoord2;
#endif
uniform mat4 WorldViewProjection;
varying vec4 vertexColor;
varying vec2 chunkTexcoord;
varying vec2 blendTexcoord;
varying vec2 bakeTexcoord;
void VSMain() {
    gl_Position = WorldViewProjection * vec4(position, 1.0);
    vertexColor = diffuse;
    chunkTexcoord = texcoord0;
    blendTexcoord = texcoord0;
    bakeTexcoord = vec2(0.0);
#if defined(MERGE_TERRAIN) && MERGE_TERRAIN && defined(TERRAIN_TECH_TYPE) && TERRAIN_TECH_TYPE
    // A merged vertex's normal is as long as its slot plus one.
    int slot = int(floor(length(normal) - 0.5));
    vec4 placement = TerrainInstData[slot * 2 + 1];
    blendTexcoord = placement.xy + texcoord0 * placement.z;
#endif
#if !defined(TERRAIN_TECH_TYPE) || !TERRAIN_TECH_TYPE
    bakeTexcoord = texcoord2;
#endif
}
