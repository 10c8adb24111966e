// Reading a particle property list into a system.
#include <cstdlib>
#include <new>

#include "engine/mirel2d/mirel/base/base64.h"
#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/zip_utils.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/particle_system.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {
namespace {

// An absent key reads as the empty value.
const Value& ParticleEntry(const ValueMap& dictionary, const char* key) {
    // Static because the function returns a reference, which has to outlive the call. A found
    // entry is instead a reference into the dictionary, so it is valid as long as the map is.
    static const Value kNone;
    // Uses find because operator[] would insert missing keys and cannot be called on a const map.
    auto found = dictionary.find(key);
    return found == dictionary.end() ? kNone : found->second;
}

float ParticleFloat(const ValueMap& dictionary, const char* key) { return ParticleEntry(dictionary, key).asFloat(); }

Color4F ParticleColor(const ValueMap& dictionary, const char* red, const char* green, const char* blue,
                      const char* alpha) {
    // The four keys are passed separately because the file stores a colour as four flat entries.
    // Values are taken as they are, without clamping.
    Color4F color;
    color.r = ParticleFloat(dictionary, red);
    color.g = ParticleFloat(dictionary, green);
    color.b = ParticleFloat(dictionary, blue);
    color.a = ParticleFloat(dictionary, alpha);
    return color;
}

// A name with a folder of its own keeps it only when it is the list's folder; a bare name
// takes the list's folder.
std::string TextureNameInFolder(const std::string& name, const std::string& folder) {
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        // The slash stays in the prefix, so folder must end in one too. With folder "fx/",
        // "img/a.png" becomes "fx/a.png", while "fx/a.png" is returned unchanged.
        if (!folder.empty() && name.substr(0, slash + 1) != folder) {
            return folder + name.substr(slash + 1);
        }
        return name;
    }
    // An empty name stays empty instead of turning into the bare folder; the caller relies on that
    // to tell that no texture file was named.
    return folder.empty() || name.empty() ? name : folder + name;
}

// The picture embedded as base64 text of a gzip or zlib stream; null when any step fails.
Image* EmbeddedImage(const std::string& text) {
    unsigned char* decoded = nullptr;
    int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<unsigned int>(text.size()), &decoded);
    // One branch covers both failures: the buffer may be null or allocated but empty, and free
    // accepts null.
    if (decoded == nullptr || decodedLength <= 0) {
        std::free(decoded);
        return nullptr;
    }
    unsigned char* inflated = nullptr;
    size_t inflatedLength = ZipUtils::inflateMemory(decoded, static_cast<size_t>(decodedLength), &inflated);
    // The compressed bytes are finished with once inflated, so they are released before the second
    // check and no later exit has to handle them.
    std::free(decoded);
    if (inflated == nullptr || inflatedLength == 0) {
        std::free(inflated);
        return nullptr;
    }
    auto* image = new (std::nothrow) Image();
    bool loaded = image != nullptr && image->initWithImageData(inflated, static_cast<ptrdiff_t>(inflatedLength), false);
    // Freed on success and failure alike, before the result is examined.
    std::free(inflated);
    if (!loaded) {
        if (image != nullptr) {
            image->release();
        }
        return nullptr;
    }
    // The caller owns one reference and must release it, as initWithDictionary does after handing
    // the image to the texture cache.
    return image;
}

}  // namespace

bool ParticleSystem::initWithFile(const std::string& file) {
    plistFile = FileUtils::getInstance()->fullPathForFilename(file);
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(plistFile);
    // The folder is cut from the name as given, not from the resolved path: "fx/fire.plist" gives
    // "fx/", and "fire.plist" gives an empty folder. Texture names therefore remain relative and
    // go through the usual file lookup.
    size_t slash = file.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    return initWithDictionary(dictionary, folder);
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& folder) {
    int32_t maxParticles = ParticleEntry(dictionary, "maxParticles").asInt();
    // Checked before anything is allocated, so a count from a damaged file cannot ask for a huge
    // or negative number of records.
    if (maxParticles < 1 || maxParticles > kMaxParticles) {
        logWithLevel(0, "Particle system: maxParticles %d is outside 1 to %d", maxParticles, kMaxParticles);
        return false;
    }
    // A virtual call, so a quad system allocates its quads here too. It has to precede the texture
    // step, which writes coordinates into those quads.
    if (!initWithParticleCount(maxParticles)) {
        return false;
    }
    configName = ParticleEntry(dictionary, "configName").asString();
    angle = ParticleFloat(dictionary, "angle");
    angleVar = ParticleFloat(dictionary, "angleVariance");
    duration = ParticleFloat(dictionary, "duration");
    // The file holds GL blend constants; they are converted to the renderer's own factors before
    // being stored.
    blendFunc.src = static_cast<uint32_t>(
        ConvertGLBlendFactor(static_cast<uint32_t>(ParticleEntry(dictionary, "blendFuncSource").asInt())));
    blendFunc.dst = static_cast<uint32_t>(
        ConvertGLBlendFactor(static_cast<uint32_t>(ParticleEntry(dictionary, "blendFuncDestination").asInt())));
    startColor = ParticleColor(dictionary, "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha");
    startColorVar = ParticleColor(dictionary, "startColorVarianceRed", "startColorVarianceGreen",
                                  "startColorVarianceBlue", "startColorVarianceAlpha");
    endColor = ParticleColor(dictionary, "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha");
    endColorVar = ParticleColor(dictionary, "finishColorVarianceRed", "finishColorVarianceGreen",
                                "finishColorVarianceBlue", "finishColorVarianceAlpha");
    startSize = ParticleFloat(dictionary, "startParticleSize");
    startSizeVar = ParticleFloat(dictionary, "startParticleSizeVariance");
    endSize = ParticleFloat(dictionary, "finishParticleSize");
    endSizeVar = ParticleFloat(dictionary, "finishParticleSizeVariance");
    // Moves the node itself; the sourcePosition field is not set from the file.
    setPosition(ParticleFloat(dictionary, "sourcePositionx"), ParticleFloat(dictionary, "sourcePositiony"));
    posVar = Vec2(ParticleFloat(dictionary, "sourcePositionVariancex"),
                  ParticleFloat(dictionary, "sourcePositionVariancey"));
    startSpin = ParticleFloat(dictionary, "rotationStart");
    startSpinVar = ParticleFloat(dictionary, "rotationStartVariance");
    endSpin = ParticleFloat(dictionary, "rotationEnd");
    endSpinVar = ParticleFloat(dictionary, "rotationEndVariance");

    int32_t mode = ParticleEntry(dictionary, "emitterType").asInt();
    // Just the chosen mode's settings are read; those of the other mode keep whatever values they
    // had.
    if (mode == static_cast<int32_t>(Mode::GRAVITY)) {
        emitterMode = Mode::GRAVITY;
        gravity = Vec2(ParticleFloat(dictionary, "gravityx"), ParticleFloat(dictionary, "gravityy"));
        speed = ParticleFloat(dictionary, "speed");
        speedVar = ParticleFloat(dictionary, "speedVariance");
        radialAccel = ParticleFloat(dictionary, "radialAcceleration");
        radialAccelVar = ParticleFloat(dictionary, "radialAccelVariance");
        tangentialAccel = ParticleFloat(dictionary, "tangentialAcceleration");
        tangentialAccelVar = ParticleFloat(dictionary, "tangentialAccelVariance");
        rotationIsDir = ParticleEntry(dictionary, "rotationIsDir").asBool();
    } else if (mode == static_cast<int32_t>(Mode::RADIUS)) {
        emitterMode = Mode::RADIUS;
        // Particles start at the file's maximum radius and end at its minimum, hence the crossed
        // names.
        startRadius = ParticleFloat(dictionary, "maxRadius");
        startRadiusVar = ParticleFloat(dictionary, "maxRadiusVariance");
        endRadius = ParticleFloat(dictionary, "minRadius");
        endRadiusVar = ParticleFloat(dictionary, "minRadiusVariance");
        rotatePerSecond = ParticleFloat(dictionary, "rotatePerSecond");
        rotatePerSecondVar = ParticleFloat(dictionary, "rotatePerSecondVariance");
    } else {
        logWithLevel(0, "Particle system: unknown emitterType %d", mode);
        // The common settings above are already stored by now, so after a false result the system
        // is half configured and should be discarded.
        return false;
    }

    life = ParticleFloat(dictionary, "particleLifespan");
    lifeVar = ParticleFloat(dictionary, "particleLifespanVariance");
    // Spreads the full count over one lifetime: 200 particles with a life of 4 give 50 per second.
    // It needs both totalParticles and life to be set first.
    emissionRate = static_cast<float>(totalParticles) / life;
    // A batched system draws with the batch's texture, so loading ends here and the texture and
    // yCoordFlipped entries are not read.
    if (batchNode != nullptr) {
        return true;
    }
    opacityModifyRGB = false;

    std::string name = TextureNameInFolder(ParticleEntry(dictionary, "textureFileName").asString(), folder);
    Texture2D* loaded = nullptr;
    if (!name.empty()) {
        FileUtils* files = FileUtils::getInstance();
        // A missing texture file is not fatal, since the picture may be embedded below. The popup
        // is muted for this one lookup and the earlier setting put back, whatever it was.
        bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        loaded = Director::getInstance()->getTextureCache()->addImage(name);
        files->setPopupNotify(notify);
        if (loaded != nullptr) {
            setTexture(loaded);
        }
    }
    // The embedded picture is a fallback, decoded when no file was named or the named one did not
    // load.
    if (loaded == nullptr) {
        const Value& data = ParticleEntry(dictionary, "textureImageData");
        std::string text = data.isNull() ? std::string() : data.asString();
        if (!text.empty()) {
            Image* image = EmbeddedImage(text);
            if (image == nullptr) {
                logWithLevel(0, "Particle system: textureImageData cannot be read");
                // Embedded data that is present but unreadable fails the load, whereas having no
                // picture at all just logs a warning further down.
                return false;
            }
            // The cache receives the picture under the file name worked out above, which is empty
            // if the list names no file.
            setTexture(Director::getInstance()->getTextureCache()->addImage(image, name));
            image->release();
        }
    }
    const Value& flipped = ParticleEntry(dictionary, "yCoordFlipped");
    // Absence has to be told apart from a stored 0, so the null test comes before the conversion.
    yCoordFlipped = flipped.isNull() ? 1 : flipped.asInt();
    if (texture == nullptr) {
        logWithLevel(30, "%s : %s", "mirel2d::ParticleSystem::initWithDictionary",
                     "mirel2d: Warning: ParticleSystemQuad system without a texture");
    }
    return true;
}

}  // namespace mirel2d
