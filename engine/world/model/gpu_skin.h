#pragma once

namespace zubo::world {

class MeshSkelVertexData;

// Chooses skinning on the GPU or the processor from the factory's switch, the sub-meshes' cloth
// texts and their materials, and builds the bone palettes when the GPU is chosen.
void DecideGpuSkin(MeshSkelVertexData& data);

// Per sub-mesh, the distinct bones its vertices use in the order of first use.
void BuildBonePalettes(MeshSkelVertexData& data);

// Each vertex's four bones as slots of its sub-mesh's palette (255 stays 255): what a GPU-skinned
// draw indexes its bone constants with. Done once at load, before models share the data.
void FillPaletteSlots(MeshSkelVertexData& data);

}  // namespace zubo::world
