// The trigger events that blend lights: a named light's colour and intensity, and the scene's main light
// with its six-direction ambient colours from a light file.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/game/i_file.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/world/space/i_light.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/trigger_events.h"
#include "engine/world/model/model_files.h"

namespace zubo::world {
namespace {

// Linear blend of all four channels, alpha included. t is not clamped, so callers hand it 0 to 1:
// 0 gives a, 1 gives b.
ColorF LerpLightColor(const ColorF& a, const ColorF& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The events keep only the light's name and look it up on each call, so no pointer outlives the
// light. Null means that there is no such object or that it is no ILight, and the callers test for
// it.
ILight* FindTriggerLight(const Scene& scene, const char* name) {
    return dynamic_cast<ILight*>(scene.FindObject(kLightObject, name));
}

// "%s [%d, %d, %d]": a name, a blank and three integers in brackets; false unless all three are there.
bool ReadLightFileTriple(const std::string& line, float out[3]) {
    // Scales each integer by 1/255: "sun [255, 51, 0]" gives 1.0, 0.2 and 0.0. On false, out may
    // already hold the first numbers, so it is usable only after true.
    const size_t open = line.find(" [");
    // A match at position 0 means that no name stands before the blank.
    if (open == std::string::npos || open == 0)
        return false;
    const char* cursor = line.c_str() + open + 2;
    for (int i = 0; i < 3; ++i) {
        char* after = nullptr;
        const long value = std::strtol(cursor, &after, 10);
        // strtol leaves after at cursor when it finds no digits, which tells a missing number from
        // a real 0.
        if (after == cursor)
            return false;
        out[i] = static_cast<float>(value) / 255.0f;
        cursor = after;
        while (*cursor == ' ')
            ++cursor;
        // A comma is demanded after the first two numbers only. The increment steps over it, and
        // strtol skips the blanks that follow.
        if (i < 2 && *cursor++ != ',')
            return false;
    }
    return true;
}

}  // namespace

// ---- A named light -----------------------------------------------------------------------------

void SceneLightEvent::SetVarVector(const char* name, float f1, float f2, float f3, float f4) {
    if (name == nullptr)
        return;
    // The alpha arrives first in f1, but ColorF takes it last.
    const ColorF color{f2, f3, f4, f1};
    if (std::strcmp(name, "dest_color") == 0)
        destination = color;
    else if (std::strcmp(name, "src_color") == 0)
        source = color;
}

// Starts a blend from the light's present colour and intensity. Update carries it on, and a
// missing light leaves the event idle.
void SceneLightEvent::OnEnter(Scene& scene) {
    const double now = TriggerEventNow();
    startTime = now;
    ILight* light = FindTriggerLight(scene, target);
    if (light == nullptr) {
        active = 0;
        return;
    }
    // source serves twice: as the start of this blend and as the colour OnLeave gives back.
    source = light->GetSpecular(0.0f);
    destination = ColorF(static_cast<uint32_t>(values[0]));
    // Only an idle event takes the intensity from the light. While a blend still runs, the new one
    // goes on from the value that blend has reached.
    if (active == 0)
        intensity.SetAll(light->GetIntensity());
    // An absent value (-1 is a NaN pattern) keeps the intensity the light has.
    const float wanted = ValueAsFloat(1);
    intensity.Start(std::isnan(wanted) ? intensity.current : wanted, static_cast<float>(kBlendMs), now);
    active = 1;
    holdsColours = 1;
}

// Turns the blend round: the colour saved on entry becomes the goal, and the start is what the
// light shows now, so leaving halfway through the entry blend causes no jump.
void SceneLightEvent::OnLeave(Scene& scene) {
    holdsColours = 0;
    ILight* light = FindTriggerLight(scene, target);
    if (light == nullptr) {
        active = 0;
        return;
    }
    const double now = TriggerEventNow();
    // Must come before the next line, which overwrites the saved colour.
    destination = source;
    source = light->GetSpecular(0.0f);
    intensity.Revert(static_cast<float>(kBlendMs), now);
    active = 1;
    startTime = now;
}

// Writes one step of both blends to the light, and returns false once both have ended.
bool SceneLightEvent::Update(Scene& scene) {
    if (active == 0)
        return false;
    ILight* light = FindTriggerLight(scene, target);
    if (light == nullptr) {
        active = 0;
        return false;
    }
    const double now = TriggerEventNow();
    const double elapsed = now - startTime;
    ColorF color = destination;
    // A quarter of kBlendMs after the start, a red going from 0.2 to 1.0 stands at 0.4. Past the
    // end the colour is exactly the destination, with no rounding left over.
    if (elapsed <= kBlendMs) {
        color = LerpLightColor(source, destination, static_cast<float>(elapsed / kBlendMs));
    } else {
        active = 0;
    }
    light->SetSpecular(color, 0.0f);
    const bool done = intensity.Step(now);
    // The colour part may have cleared active above. An intensity blend that is not done sets it
    // again, so the event runs until the later of the two ends.
    active = (active != 0 || !done) ? 1 : 0;
    light->SetIntensity(intensity.current);
    return active != 0;
}

// Jumps instead of blending. Inside the zone the light gets the saved colour; outside, a blend
// still on its way back is put at its goal, which OnLeave made the saved colour.
void SceneLightEvent::Reset(Scene& scene, bool entered) {
    ILight* light = FindTriggerLight(scene, target);
    if (light == nullptr)
        return;
    if (entered)
        light->SetSpecular(source, 0.0f);
    else if (active != 0)
        light->SetSpecular(destination, 0.0f);
    intensity.ResetBlend();
}

// ---- The main light and the ambient colours ------------------------------------------------------

void SceneAdvancedLightEvent::Load(utils::IXmlDoc& element, Scene& scene) {
    TriggerEvent::Load(element, scene);
    std::string path;
    element.GetAttrString(nullptr, "light_file", &path, "");
    CopyEventText(lightFile, path.c_str());
    if (lightFile[0] == '\0')
        return;
    // The buffer is needed only during this call, as ReadLightFile copies the numbers into
    // fileColor and fileSet.
    if (ResFile file = OpenResFile(lightFile))
        ReadLightFile(reinterpret_cast<const char*>(file->GetBuffer()), file->GetSize());
}

// The text needs no closing zero, since size bounds the scan. A missing or malformed line leaves
// its part of fileColor or fileSet as it was.
void SceneAdvancedLightEvent::ReadLightFile(const char* text, size_t size) {
    if (text == nullptr)
        return;
    // Lines past the tenth are not read.
    constexpr size_t kLinesRead = 10;
    std::vector<std::string> lines;
    size_t begin = 0;
    // i runs up to size itself so that a last line without a break is still stored.
    for (size_t i = 0; i <= size && lines.size() < kLinesRead; ++i) {
        if (i == size || text[i] == '\n' || text[i] == '\r') {
            lines.emplace_back(text + begin, i - begin);
            // "\r\n" is one break.
            if (i + 1 < size && text[i] == '\r' && text[i + 1] == '\n')
                ++i;
            begin = i + 1;
        }
    }
    // Line 3 the colour, line 4 unused, lines 5 to 10 the six triples.
    float triple[3];
    // Only red, green and blue come from the file; the alpha of fileColor is not touched.
    if (lines.size() >= 3 && ReadLightFileTriple(lines[2], triple)) {
        fileColor.r = triple[0];
        fileColor.g = triple[1];
        fileColor.b = triple[2];
    }
    // i = 0 reads lines[4], the fifth line, into floats 0 to 2, and i = 5 reads lines[9] into
    // floats 15 to 17. A shorter file ends the loop early.
    for (size_t i = 0; i < 6 && 4 + i < lines.size(); ++i) {
        if (ReadLightFileTriple(lines[4 + i], triple))
            std::memcpy(&fileSet[i * 3], triple, sizeof(triple));
    }
}

// Saves the main light's diffuse colour and the scene's ambient set as both the blend's start and
// what the exit gives back, then aims at the file's values.
void SceneAdvancedLightEvent::OnEnter(Scene& scene) {
    startTime = TriggerEventNow();
    ILight* light = scene.GetMainLight();
    if (light == nullptr) {
        active = 0;
        return;
    }
    source = light->GetDiffuse(0.0f);
    scene.GetDefaultRadianceCube(sourceSet);
    targetSet = fileSet;
    destination = fileColor;
    active = 1;
    holdsColours = 1;
}

// Swaps the ends of the blend. The way back starts from currentColor and currentSet, which Update
// maintains, and not from values read off the light.
void SceneAdvancedLightEvent::OnLeave(Scene& scene) {
    holdsColours = 0;
    if (scene.GetMainLight() == nullptr) {
        active = 0;
        return;
    }
    // Each goal takes the saved value before the source is overwritten; the other order would lose
    // what is to be given back.
    destination = source;
    source = currentColor;
    targetSet = sourceSet;
    sourceSet = currentSet;
    active = 1;
    startTime = TriggerEventNow();
}

// One t drives the colour and the whole ambient set, so they arrive together.
bool SceneAdvancedLightEvent::Update(Scene& scene) {
    if (active == 0)
        return false;
    ILight* light = scene.GetMainLight();
    if (light == nullptr) {
        active = 0;
        return false;
    }
    const double elapsed = TriggerEventNow() - startTime;
    if (elapsed <= kBlendMs) {
        const auto t = static_cast<float>(elapsed / kBlendMs);
        currentColor = LerpLightColor(source, destination, t);
        for (size_t i = 0; i < currentSet.size(); ++i)
            currentSet[i] = sourceSet[i] + (targetSet[i] - sourceSet[i]) * t;
    } else {
        // The last step copies the goals exactly and still writes them below before false is
        // returned.
        active = 0;
        currentColor = destination;
        currentSet = targetSet;
    }
    light->SetDiffuse(currentColor, 0.0f);
    light->SetSpecular(currentColor, 0.0f);
    scene.SetDefaultRadianceCube(currentSet);
    return active != 0;
}

// Puts the saved values back at once inside the zone; outside, it finishes a blend that is still
// running by setting its goals.
void SceneAdvancedLightEvent::Reset(Scene& scene, bool entered) {
    ILight* light = scene.GetMainLight();
    if (light == nullptr)
        return;
    if (entered) {
        light->SetDiffuse(source, 0.0f);
        scene.SetDefaultRadianceCube(sourceSet);
    } else if (active != 0) {
        light->SetDiffuse(destination, 0.0f);
        scene.SetDefaultRadianceCube(targetSet);
    }
}

void SceneAdvancedLightEvent::Describe(SceneTriggerEventRecord& record) const {
    TriggerEvent::Describe(record);
    record.lightFile = lightFile;
}

}  // namespace zubo::world
