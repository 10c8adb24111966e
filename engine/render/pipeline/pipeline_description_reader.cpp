/*
 * Walks an engine XML document and fills a pipeline list with targets from `Setup` and stages from
 * `CommandQueue`. LoadPipelineFile fetches the bytes, ReadPipelineBytes opens them, and
 * ReadPipeline works down through ReadTarget and ReadStage, the latter calling ReadCommand. The
 * serializer holds the current position, so each successful enter needs its own LeaveChild before
 * a sibling is read. Bools and numbers that are absent or malformed keep the values their structs
 * start with.
 */
#include "engine/render/pipeline/pipeline_description_reader.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "engine/material/res_file_bytes.h"
#include "engine/material/xml_serializer.h"
#include "engine/render/i_serializer.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

// Text attributes land in buffers of these sizes, terminator included.
constexpr uint32_t kTextSize = 256;
// Used for a target's id and format name; the other texts, a stage's id included, get the larger
// size.
constexpr uint32_t kShortTextSize = 64;

std::string Text(ISerializer& serializer, const char* name, uint32_t size = kTextSize) {
    // Filled with zeros so that an attribute GetString leaves untouched reads as an empty text.
    std::vector<char> buffer(size, '\0');
    serializer.GetString(name, buffer.data(), size);
    return std::string(buffer.data());
}

// Only the exact texts "true" and "false" change a bool.
void ReadBool(ISerializer& serializer, const char* name, bool& value) {
    const std::string text = Text(serializer, name);
    if (text == "true") {
        value = true;
    } else if (text == "false") {
        value = false;
    }
}

// A whole decimal number, or the default.
template <typename Number>
void ReadNumber(ISerializer& serializer, const char* name, Number& value) {
    const std::string text = Text(serializer, name);
    Number parsed{};
    const char* end = text.data() + text.size();
    // from_chars skips no leading spaces and takes no plus sign, and the stop test refuses
    // trailing text. For an integer, "12" is stored, while " 12", "+12", "12px" and a number out
    // of range leave the value as it was.
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (!text.empty() && error == std::errc() && stop == end) {
        value = parsed;
    }
}

// Enters the first child of that name; false when there is none.
bool EnterNamedChild(ISerializer& serializer, const char* name) {
    const uint32_t count = serializer.GetChildCount();
    char childName[kTextSize];
    for (uint32_t i = 0; i < count; ++i) {
        serializer.GetChildName(i, childName, sizeof(childName));
        if (std::strcmp(childName, name) == 0) {
            // The first child of that name decides: if it cannot be entered, later ones are not
            // tried. After true the caller owes a LeaveChild.
            return serializer.EnterChild(i);
        }
    }
    return false;
}

// Any other text, an empty or misspelt one included, gives DrawQuad.
PipelineCommandKind CommandKind(const std::string& text) {
    if (text == "DrawQuadVP") {
        return PipelineCommandKind::DrawQuadVP;
    }
    if (text == "DrawGeometry") {
        return PipelineCommandKind::DrawGeometry;
    }
    return PipelineCommandKind::DrawQuad;
}

// Takes every child that can be entered, whatever its name, and stores the four expressions as
// text without evaluating them.
void ReadKernels(PipelineStageSer& stage, ISerializer& serializer) {
    const uint32_t count = serializer.GetChildCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (serializer.EnterChild(i)) {
            stage.kernels.push_back(
                {Text(serializer, "x"), Text(serializer, "y"), Text(serializer, "z"), Text(serializer, "w")});
            serializer.LeaveChild();
        }
    }
}

}  // namespace

void ReadTarget(PipelineTargetSer& target, ISerializer& serializer, const PipelineFormatCaps& caps) {
    target.id = Text(serializer, "id", kShortTextSize);
    target.colorFormat = ColorFormatFromName(Text(serializer, "format", kShortTextSize), caps);
    target.depthFormat = DepthFormatFromName(Text(serializer, "ds_format"));
    ReadBool(serializer, "multisample", target.multisample);
    ReadBool(serializer, "share_scene_depth", target.shareSceneDepth);
    ReadBool(serializer, "share_scene_info", target.shareSceneInfo);
    ReadBool(serializer, "container", target.container);
    // Without the attribute the colour keeps its initial 0.
    if (serializer.HasAttribute("bk_color")) {
        serializer.GetBasicValue(kValueColor, "bk_color", &target.backgroundColor);
    }
    ReadNumber(serializer, "scale", target.scale);
    ReadNumber(serializer, "width", target.width);
    ReadNumber(serializer, "height", target.height);
}

void ReadCommand(PipelineCmdSer& command, ISerializer& serializer) {
    command.kind = CommandKind(Text(serializer, "command"));
    command.target = Text(serializer, "target");
    command.technique = Text(serializer, "technique");
    command.material = Text(serializer, "material");
    ReadBool(serializer, "rt_need_clear", command.needClear);
    // Starts from the current value, so an absent or malformed attribute writes the same number
    // back.
    uint32_t clearType = command.clearType;
    ReadNumber(serializer, "rt_clear_type", clearType);
    command.clearType = static_cast<uint8_t>(clearType);
    // The command's own attributes have to be read before this step, because from here on the
    // serializer stands on `Textures`. A command without that child ends here with no sources.
    if (!EnterNamedChild(serializer, "Textures")) {
        return;
    }
    const uint32_t count = serializer.GetChildCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (!serializer.EnterChild(i)) {
            // Nothing was entered, so there is nothing to leave; a LeaveChild here would step out
            // of `Textures` itself.
            continue;
        }
        // A source without a readable sampler number goes to sampler 0.
        uint32_t sampler = 0;
        ReadNumber(serializer, "sampler", sampler);
        command.textures.emplace(Text(serializer, "source"), sampler);
        serializer.LeaveChild();
    }
    serializer.LeaveChild();
}

void ReadStage(PipelineStageSer& stage, ISerializer& serializer) {
    stage.id = Text(serializer, "id");
    stage.boundTargetName = Text(serializer, "bind_rt");
    // The test keeps the default "Base" from being overwritten by the text of an absent attribute.
    if (serializer.HasAttribute("class")) {
        stage.className = Text(serializer, "class");
    }
    // The same attribute is read as a name above and as a number here: "3" gives both the name "3"
    // and the number 3, while a text that is no number leaves the number at 0.
    ReadNumber(serializer, "bind_rt", stage.boundTargetNumber);
    const uint32_t count = serializer.GetChildCount();
    char childName[kTextSize];
    for (uint32_t i = 0; i < count; ++i) {
        serializer.GetChildName(i, childName, sizeof(childName));
        // The child is entered only once its name matches, so the calls stay balanced for children
        // that are neither `Kernels` nor `Command`, which are skipped.
        if (std::strcmp(childName, "Kernels") == 0 && serializer.EnterChild(i)) {
            ReadKernels(stage, serializer);
            serializer.LeaveChild();
            continue;
        }
        if (std::strcmp(childName, "Command") != 0 || !serializer.EnterChild(i)) {
            continue;
        }
        PipelineCmdSer& command = stage.commands.emplace_back();
        // The command is already in the list, hence the minus one: the first gets 0. PipelineStage
        // uses this number to find the pass's quad, so it has to equal the position.
        command.index = static_cast<uint32_t>(stage.commands.size() - 1);
        ReadCommand(command, serializer);
        serializer.LeaveChild();
    }
}

void ReadPipeline(PipelineListSer& list, ISerializer& serializer, const PipelineFormatCaps& caps) {
    if (!EnterNamedChild(serializer, "Pipeline")) {
        return;
    }
    ReadBool(serializer, "UseBackZBuffer", list.useBackZBuffer);
    ReadBool(serializer, "AllowDepthTexture", list.allowDepthTexture);
    ReadBool(serializer, "RestoreSceneDepth", list.restoreSceneDepth);
    if (EnterNamedChild(serializer, "Setup")) {
        const uint32_t count = serializer.GetChildCount();
        for (uint32_t i = 0; i < count; ++i) {
            if (serializer.EnterChild(i)) {
                auto target = std::make_shared<PipelineTargetSer>();
                ReadTarget(*target, serializer, caps);
                // The result is not looked at: a target whose id is taken is dropped without a
                // message, and the first one stays. Stages below are treated the same way.
                AddTarget(list, std::move(target));
                serializer.LeaveChild();
            }
        }
        // Back to `Pipeline`, because `CommandQueue` is searched among its children. The two may
        // stand in either order in the document; targets are still read first.
        serializer.LeaveChild();
    }
    if (EnterNamedChild(serializer, "CommandQueue")) {
        const uint32_t count = serializer.GetChildCount();
        for (uint32_t i = 0; i < count; ++i) {
            if (serializer.EnterChild(i)) {
                auto stage = std::make_shared<PipelineStageSer>();
                ReadStage(*stage, serializer);
                AddStage(list, std::move(stage));
                serializer.LeaveChild();
            }
        }
        serializer.LeaveChild();
    }
    serializer.LeaveChild();
}

// True means that the document parsed, not that it held a pipeline: without a `Pipeline` element
// the list stays as it was. The list is not cleared first, so a second document adds to it.
bool ReadPipelineBytes(PipelineListSer& list, const void* data, uint32_t size, const PipelineFormatCaps& caps) {
    XmlSerializer serializer;
    if (!serializer.Open(data, size)) {
        return false;
    }
    ReadPipeline(list, serializer, caps);
    serializer.Close();
    return true;
}

bool LoadPipelineFile(PipelineListSer& list, const std::string& fileName, const PipelineFormatCaps& caps) {
    std::vector<uint8_t> bytes;
    if (!ReadResFile(fileName, bytes)) {
        common::LogError("Pipeline file not found: %s", fileName.c_str());
        return false;
    }
    return ReadPipelineBytes(list, bytes.data(), static_cast<uint32_t>(bytes.size()), caps);
}

}  // namespace zubo::render
