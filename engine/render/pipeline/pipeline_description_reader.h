#pragma once

#include <string>

#include "engine/render/pipeline/pipeline_description.h"

namespace zubo::render {

class ISerializer;

// Fills the list from the description file under the resource root; false, after a log line for a
// missing file, when it cannot be opened or does not parse.
bool LoadPipelineFile(PipelineListSer& list, const std::string& fileName, const PipelineFormatCaps& caps);
// Fills the list from the bytes of a text or binary engine XML document; false when they do not parse.
bool ReadPipelineBytes(PipelineListSer& list, const void* data, uint32_t size, const PipelineFormatCaps& caps);

// The readers of the four levels; each reads the element the serializer stands on (ReadPipeline
// stands above the root and enters `Pipeline` itself).
void ReadPipeline(PipelineListSer& list, ISerializer& serializer, const PipelineFormatCaps& caps);
void ReadTarget(PipelineTargetSer& target, ISerializer& serializer, const PipelineFormatCaps& caps);
void ReadStage(PipelineStageSer& stage, ISerializer& serializer);
void ReadCommand(PipelineCmdSer& command, ISerializer& serializer);

}  // namespace zubo::render
