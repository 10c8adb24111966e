// The particle systems' rows: the emitter, its quad drawing, the eleven presets and the batch
// node that draws systems of one texture.
#include <Python.h>

#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/nodes/particle_batch_node.h"
#include "engine/mirel2d/mirel/nodes/particle_presets.h"
#include "engine/mirel2d/mirel/nodes/particle_system.h"
#include "engine/mirel2d/mirel/nodes/particle_system_quad.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/pymirel/cc/cc_blend_rows.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::ParticleBatchNode;
using mirel2d::ParticleExplosion;
using mirel2d::ParticleFire;
using mirel2d::ParticleFireworks;
using mirel2d::ParticleFlower;
using mirel2d::ParticleGalaxy;
using mirel2d::ParticleMeteor;
using mirel2d::ParticleRain;
using mirel2d::ParticleSmoke;
using mirel2d::ParticleSnow;
using mirel2d::ParticleSpiral;
using mirel2d::ParticleSun;
using mirel2d::ParticleSystem;
using mirel2d::ParticleSystemQuad;
using mirel2d::Texture2D;
using python::bind::DeclaredOverload;

// The protocol members, through the class's own type.
Texture2D* SystemTexture(ParticleSystem& system) { return system.getTexture(); }
// Takes the system as an ordinary first parameter, so the setTexture row is built from a free
// function and not from a member pointer. The call inside is still virtual, because the
// declaration is an override, so a subclass with its own setTexture gets that version.
void SetSystemTexture(ParticleSystem& system, Texture2D* texture) { system.setTexture(texture); }
// The blend arrives by value while setBlendFunc takes a const reference. That reference points at
// this parameter and is good only until the wrapper returns, so an implementation has to copy what
// it means to keep.
void SetSystemBlend(ParticleSystem& system, mirel2d::BlendFunc blend) { system.setBlendFunc(blend); }
// Takes a non-const reference, like the setter beside it, although the getter itself is const. The
// reference parameter also means there is no null case inside: whoever calls it must already hold
// a real system.
bool SystemOpacityModifyRGB(ParticleSystem& system) { return system.isOpacityModifyRGB(); }
// Counterpart of SystemOpacityModifyRGB. The declared body assigns the flag and does nothing more,
// so the colours already stored in the emitter are not recomputed by this call.
void SetSystemOpacityModifyRGB(ParticleSystem& system, bool value) { system.setOpacityModifyRGB(value); }
// The batch node needs its own set of wrappers, because its functions take a ParticleBatchNode and
// the System ones take a ParticleSystem. Passing one where the other is expected would not
// compile.
Texture2D* ParticleBatchTexture(ParticleBatchNode& batch) { return batch.getTexture(); }
void SetParticleBatchTexture(ParticleBatchNode& batch, Texture2D* texture) { batch.setTexture(texture); }
// Ends in a plain assignment to the batch node's own blendFunc. Nothing in that declared body
// visits the systems inserted in the batch, so their blend values stay as they were.
void SetParticleBatchBlend(ParticleBatchNode& batch, mirel2d::BlendFunc blend) { batch.setBlendFunc(blend); }
// The cleanup flag has no default here, and the row built from this wrapper supplies none either,
// unlike the two creation rows that pass kDefaultCapacity.
void RemoveAllSystems(ParticleBatchNode& batch, bool cleanup) { batch.removeAllChildrenWithCleanup(cleanup); }
void InsertSystem(ParticleBatchNode& batch, ParticleSystem* system, int32_t index) { batch.insertChild(system, index); }

// The description form: a value map has no script form, so the form never fits.
ParticleSystemQuad* QuadFromDescription(const mirel2d::ValueMap&) { return nullptr; }

// Start of the declaration texts. Each entry pairs the C++ declaration, kept as a string, with a
// note that is empty when there is nothing to add. The compiler never compares these strings with
// the real functions, so a changed signature or inline body has to be copied here by hand. The
// arrays have static storage, so the rows further down can refer to them for the whole run.
constexpr DeclaredOverload kParticleSystem_addParticle[] = {{"bool addParticle();", ""}};
// The constants are named k, the class, an underscore and the method, which lets a row and its
// text be matched by eye. This create takes a file name and has one form, while the quad class
// below has three.
constexpr DeclaredOverload kParticleSystem_create[] = {
    {"static ParticleSystem* create(const std::string& plistFile);", ""}};
constexpr DeclaredOverload kParticleSystem_createWithTotalParticles[] = {
    {"static ParticleSystem* createWithTotalParticles(int32_t count);", ""}};
// Many of the getter texts carry the inline body, which shows that the call reads a field and has
// no side effect. Where a text ends in a semicolon after the signature, as with isBlendAdditive,
// the result is worked out elsewhere and cannot be assumed to be a plain read.
constexpr DeclaredOverload kParticleSystem_getAngle[] = {{"float getAngle() const { return angle; }", ""}};
// The base value and its Var partner are two separate fields with two separate rows. Setting angle
// to 90 leaves an angleVar of 10 at 10, so a script that wants both changed has to make both
// calls.
constexpr DeclaredOverload kParticleSystem_getAngleVar[] = {{"float getAngleVar() const { return angleVar; }", ""}};
// The index is an int32_t that setAtlasIndex can overwrite with any value, so what comes back is
// the last number stored and not a position checked against an atlas.
constexpr DeclaredOverload kParticleSystem_getAtlasIndex[] = {
    {"int32_t getAtlasIndex() const { return atlasIndex; }", ""}};
// Virtual, unlike getAtlasIndex above. A row built from a pointer to a virtual member still
// dispatches on the object's real class, so a subclass's override is the one that runs.
constexpr DeclaredOverload kParticleSystem_getBatchNode[] = {
    {"virtual ParticleBatchNode* getBatchNode() const { return batchNode; }", ""}};
// The C++ result is a const reference to the emitter's field. The row for this text uses BlendOf
// and not pymirel_method, and the batch node's getBlendFunc does the same, so a change to how a
// blend is returned concerns both classes.
constexpr DeclaredOverload kParticleSystem_getBlendFunc[] = {
    {"const BlendFunc& getBlendFunc() const override { return blendFunc; }", ""}};
// Returns the stored duration as it was set. It is not the time left: the declared body has no
// clock in it and no arithmetic.
constexpr DeclaredOverload kParticleSystem_getDuration[] = {{"float getDuration() const { return duration; }", ""}};
constexpr DeclaredOverload kParticleSystem_getEmissionRate[] = {
    {"float getEmissionRate() const { return emissionRate; }", ""}};
// The return type is the nested enum Mode, written without its class because the text is copied
// from inside the class body. The same goes for PositionType further down.
constexpr DeclaredOverload kParticleSystem_getEmitterMode[] = {
    {"Mode getEmitterMode() const { return emitterMode; }", ""}};
// Colours are Color4F values returned by const reference, so in C++ the result refers to the live
// field and follows later setEndColor calls. It must not be kept longer than the emitter exists.
constexpr DeclaredOverload kParticleSystem_getEndColor[] = {
    {"const Color4F& getEndColor() const { return endColor; }", ""}};
constexpr DeclaredOverload kParticleSystem_getEndColorVar[] = {
    {"const Color4F& getEndColorVar() const { return endColorVar; }", ""}};
// The radius getters are virtual while the size getters below are not. An override in a subclass
// therefore changes what the radius rows return, whereas the size rows read the field for any
// emitter.
constexpr DeclaredOverload kParticleSystem_getEndRadius[] = {
    {"virtual float getEndRadius() const { return endRadius; }", ""}};
constexpr DeclaredOverload kParticleSystem_getEndRadiusVar[] = {
    {"virtual float getEndRadiusVar() const { return endRadiusVar; }", ""}};
constexpr DeclaredOverload kParticleSystem_getEndSize[] = {{"float getEndSize() const { return endSize; }", ""}};
constexpr DeclaredOverload kParticleSystem_getEndSizeVar[] = {
    {"float getEndSizeVar() const { return endSizeVar; }", ""}};
constexpr DeclaredOverload kParticleSystem_getEndSpin[] = {{"float getEndSpin() const { return endSpin; }", ""}};
constexpr DeclaredOverload kParticleSystem_getEndSpinVar[] = {
    {"float getEndSpinVar() const { return endSpinVar; }", ""}};
// Virtual and returned by const reference at once: an override has to return something that
// outlives the call, such as a field, and not a temporary Vec2.
constexpr DeclaredOverload kParticleSystem_getGravity[] = {
    {"virtual const Vec2& getGravity() const { return gravity; }", ""}};
constexpr DeclaredOverload kParticleSystem_getLife[] = {{"float getLife() const { return life; }", ""}};
constexpr DeclaredOverload kParticleSystem_getLifeVar[] = {{"float getLifeVar() const { return lifeVar; }", ""}};
// The number of particles at present, as opposed to getTotalParticles, which reads the limit. The
// two fields are compared in isFull.
constexpr DeclaredOverload kParticleSystem_getParticleCount[] = {
    {"int32_t getParticleCount() const { return particleCount; }", ""}};
constexpr DeclaredOverload kParticleSystem_getPositionType[] = {
    {"PositionType getPositionType() const { return positionType; }", ""}};
constexpr DeclaredOverload kParticleSystem_getPosVar[] = {{"const Vec2& getPosVar() const { return posVar; }", ""}};
constexpr DeclaredOverload kParticleSystem_getRadialAccel[] = {
    {"virtual float getRadialAccel() const { return radialAccel; }", ""}};
constexpr DeclaredOverload kParticleSystem_getRadialAccelVar[] = {
    {"virtual float getRadialAccelVar() const { return radialAccelVar; }", ""}};
// A virtual getter like the ones for radius and radial acceleration. Its Var partner follows as
// its own entry, and neither body looks at the other's field.
constexpr DeclaredOverload kParticleSystem_getRotatePerSecond[] = {
    {"virtual float getRotatePerSecond() const { return rotatePerSecond; }", ""}};
constexpr DeclaredOverload kParticleSystem_getRotatePerSecondVar[] = {
    {"virtual float getRotatePerSecondVar() const { return rotatePerSecondVar; }", ""}};
constexpr DeclaredOverload kParticleSystem_getRotationIsDir[] = {
    {"virtual bool getRotationIsDir() const { return rotationIsDir; }", ""}};
// Reads the emitter's own sourcePosition field. It is distinct from posVar, which has its own
// getter and setter, so changing one does not shift the other.
constexpr DeclaredOverload kParticleSystem_getSourcePosition[] = {
    {"const Vec2& getSourcePosition() const { return sourcePosition; }", ""}};
constexpr DeclaredOverload kParticleSystem_getSpeed[] = {{"virtual float getSpeed() const { return speed; }", ""}};
constexpr DeclaredOverload kParticleSystem_getSpeedVar[] = {
    {"virtual float getSpeedVar() const { return speedVar; }", ""}};
constexpr DeclaredOverload kParticleSystem_getStartColor[] = {
    {"const Color4F& getStartColor() const { return startColor; }", ""}};
constexpr DeclaredOverload kParticleSystem_getStartColorVar[] = {
    {"const Color4F& getStartColorVar() const { return startColorVar; }", ""}};
constexpr DeclaredOverload kParticleSystem_getStartRadius[] = {
    {"virtual float getStartRadius() const { return startRadius; }", ""}};
constexpr DeclaredOverload kParticleSystem_getStartRadiusVar[] = {
    {"virtual float getStartRadiusVar() const { return startRadiusVar; }", ""}};
constexpr DeclaredOverload kParticleSystem_getStartSize[] = {{"float getStartSize() const { return startSize; }", ""}};
constexpr DeclaredOverload kParticleSystem_getStartSizeVar[] = {
    {"float getStartSizeVar() const { return startSizeVar; }", ""}};
constexpr DeclaredOverload kParticleSystem_getStartSpin[] = {{"float getStartSpin() const { return startSpin; }", ""}};
constexpr DeclaredOverload kParticleSystem_getStartSpinVar[] = {
    {"float getStartSpinVar() const { return startSpinVar; }", ""}};
constexpr DeclaredOverload kParticleSystem_getTangentialAccel[] = {
    {"virtual float getTangentialAccel() const { return tangentialAccel; }", ""}};
constexpr DeclaredOverload kParticleSystem_getTangentialAccelVar[] = {
    {"virtual float getTangentialAccelVar() const { return tangentialAccelVar; }", ""}};
// Marked override, so a base class declares the same virtual function. The row goes through
// SystemTexture, which passes the pointer on unchanged, null included.
constexpr DeclaredOverload kParticleSystem_getTexture[] = {
    {"Texture2D* getTexture() const override { return texture; }", ""}};
// Virtual, yet isFull reads the totalParticles field directly. An override here that returned
// another number would change this row's answer and leave isFull's answer alone.
constexpr DeclaredOverload kParticleSystem_getTotalParticles[] = {
    {"virtual int32_t getTotalParticles() const { return totalParticles; }", ""}};
// Reads the flag only. A stopped emitter is not the same as an empty one: the count of particles
// is a separate field, read by getParticleCount.
constexpr DeclaredOverload kParticleSystem_isActive[] = {{"virtual bool isActive() const { return active; }", ""}};
constexpr DeclaredOverload kParticleSystem_isAutoRemoveOnFinish[] = {
    {"virtual bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish; }", ""}};
// Declared without a body, so the answer is computed and there is no additive flag visible in the
// text. Its partner setBlendAdditive is also declared without a body.
constexpr DeclaredOverload kParticleSystem_isBlendAdditive[] = {{"virtual bool isBlendAdditive() const;", ""}};
// An exact comparison, not a greater-or-equal one. With totalParticles at 100, a particleCount of
// 99 gives false and 100 gives true, but 101 would give false again, so the answer can be relied
// on only while the count is kept from passing the total.
constexpr DeclaredOverload kParticleSystem_isFull[] = {
    {"bool isFull() const { return particleCount == totalParticles; }", ""}};
constexpr DeclaredOverload kParticleSystem_isOpacityModifyRGB[] = {
    {"bool isOpacityModifyRGB() const override { return opacityModifyRGB; }", ""}};
// The body is empty at this level, so calling it on an emitter whose class does not override it
// has no effect. The row still matters for subclasses, because the call dispatches to their
// override.
constexpr DeclaredOverload kParticleSystem_postStep[] = {{"virtual void postStep() {}", ""}};
// Not virtual and declared without a body, like stopSystem. A subclass can hide such a function
// but cannot override it, and this row would go on calling the ParticleSystem version.
constexpr DeclaredOverload kParticleSystem_resetSystem[] = {{"void resetSystem();", ""}};
// The setters with an inline body store the argument as given, with no clamp and no range check. A
// negative, huge or not-a-number angle lands in the field, so any limit has to be applied by the
// caller.
constexpr DeclaredOverload kParticleSystem_setAngle[] = {{"void setAngle(float value) { angle = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setAngleVar[] = {
    {"void setAngleVar(float value) { angleVar = value; }", ""}};
// Changes the stored number and nothing else. After setAtlasIndex(40) getAtlasIndex returns 40,
// but this assignment moves no quads, so the value must already agree with where the system's
// quads are.
constexpr DeclaredOverload kParticleSystem_setAtlasIndex[] = {
    {"void setAtlasIndex(int32_t value) { atlasIndex = value; }", ""}};
// Stores the choice for later. The declared body removes nothing by itself, even if the emitter
// has already finished when the flag is set.
constexpr DeclaredOverload kParticleSystem_setAutoRemoveOnFinish[] = {
    {"virtual void setAutoRemoveOnFinish(bool value) { autoRemoveOnFinish = value; }", ""}};
// Has no inline body, unlike setAtlasIndex, so it should not be treated as a bare assignment. Read
// the implementation before changing the order in which a batch node and an atlas index are given
// to a system.
constexpr DeclaredOverload kParticleSystem_setBatchNode[] = {
    {"virtual void setBatchNode(ParticleBatchNode* node);", ""}};
// Takes a bool where setBlendFunc takes a full blend. Both concern how the emitter blends, so when
// a script calls both, the order of the two calls can decide the outcome.
constexpr DeclaredOverload kParticleSystem_setBlendAdditive[] = {{"virtual void setBlendAdditive(bool additive);", ""}};
// The text shows the const reference of the C++ declaration, while the row calls SetSystemBlend,
// which takes the blend by value. The batch node's version of this function assigns its field
// inline, and this one is implemented elsewhere.
constexpr DeclaredOverload kParticleSystem_setBlendFunc[] = {
    {"void setBlendFunc(const BlendFunc& blend) override;", ""}};
constexpr DeclaredOverload kParticleSystem_setDuration[] = {
    {"void setDuration(float value) { duration = value; }", ""}};
// The rate is stored independently of life and of the particle total. With a rate of 50 and a life
// of 2, raising life to 4 leaves the rate at 50, so a script that wants them in proportion has to
// set the new rate itself.
constexpr DeclaredOverload kParticleSystem_setEmissionRate[] = {
    {"void setEmissionRate(float value) { emissionRate = value; }", ""}};
// Switching the mode replaces this one field. Gravity, speed, radius and rotation values set
// earlier are neither cleared nor converted by the declared body.
constexpr DeclaredOverload kParticleSystem_setEmitterMode[] = {
    {"void setEmitterMode(Mode value) { emitterMode = value; }", ""}};
// Copies the whole Color4F into the field. There is no form for a single channel, so changing the
// alpha alone means reading the colour, altering it and setting all of it back.
constexpr DeclaredOverload kParticleSystem_setEndColor[] = {
    {"void setEndColor(const Color4F& value) { endColor = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setEndColorVar[] = {
    {"void setEndColorVar(const Color4F& value) { endColorVar = value; }", ""}};
// Virtual, in step with its getter. A subclass that overrides one of the pair without the other
// could make a script read back something different from what it wrote.
constexpr DeclaredOverload kParticleSystem_setEndRadius[] = {
    {"virtual void setEndRadius(float value) { endRadius = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setEndRadiusVar[] = {
    {"virtual void setEndRadiusVar(float value) { endRadiusVar = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setEndSize[] = {{"void setEndSize(float value) { endSize = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setEndSizeVar[] = {
    {"void setEndSizeVar(float value) { endSizeVar = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setEndSpin[] = {{"void setEndSpin(float value) { endSpin = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setEndSpinVar[] = {
    {"void setEndSpinVar(float value) { endSpinVar = value; }", ""}};
// The argument is copied into the field, so the Vec2 passed in may be a temporary and need not
// outlive the call.
constexpr DeclaredOverload kParticleSystem_setGravity[] = {
    {"virtual void setGravity(const Vec2& value) { gravity = value; }", ""}};
// Zero and negative lives are stored as they are, since the body has no check. Particle code that
// divides by life has to deal with those values itself.
constexpr DeclaredOverload kParticleSystem_setLife[] = {{"void setLife(float value) { life = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setLifeVar[] = {{"void setLifeVar(float value) { lifeVar = value; }", ""}};
// An inline override, yet its row uses SetSystemOpacityModifyRGB where most of the setters around
// it use a member pointer. The behaviour described here is the same either way, as the wrapper
// adds nothing.
constexpr DeclaredOverload kParticleSystem_setOpacityModifyRGB[] = {
    {"void setOpacityModifyRGB(bool value) override { opacityModifyRGB = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setPositionType[] = {
    {"void setPositionType(PositionType value) { positionType = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setPosVar[] = {
    {"void setPosVar(const Vec2& value) { posVar = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setRadialAccel[] = {
    {"virtual void setRadialAccel(float value) { radialAccel = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setRadialAccelVar[] = {
    {"virtual void setRadialAccelVar(float value) { radialAccelVar = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setRotatePerSecond[] = {
    {"virtual void setRotatePerSecond(float value) { rotatePerSecond = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setRotatePerSecondVar[] = {
    {"virtual void setRotatePerSecondVar(float value) { rotatePerSecondVar = value; }", ""}};
// An override without an inline body, so it also runs when the emitter is rotated through a
// pointer to its base class. The same holds for the three scale setters that follow.
constexpr DeclaredOverload kParticleSystem_setRotation[] = {{"void setRotation(float degrees) override;", ""}};
constexpr DeclaredOverload kParticleSystem_setRotationIsDir[] = {
    {"virtual void setRotationIsDir(bool value) { rotationIsDir = value; }", ""}};
// One factor for the whole emitter, with setScaleX and setScaleY as separate overrides. The three
// are independent virtual functions, so a change to what happens on scaling has to be checked in
// each of them.
constexpr DeclaredOverload kParticleSystem_setScale[] = {{"void setScale(float s) override;", ""}};
constexpr DeclaredOverload kParticleSystem_setScaleX[] = {{"void setScaleX(float s) override;", ""}};
constexpr DeclaredOverload kParticleSystem_setScaleY[] = {{"void setScaleY(float s) override;", ""}};
// Overwrites sourcePosition and no other field. The declared body does not touch particles already
// emitted.
constexpr DeclaredOverload kParticleSystem_setSourcePosition[] = {
    {"void setSourcePosition(const Vec2& value) { sourcePosition = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setSpeed[] = {{"virtual void setSpeed(float value) { speed = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setSpeedVar[] = {
    {"virtual void setSpeedVar(float value) { speedVar = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setStartColor[] = {
    {"void setStartColor(const Color4F& value) { startColor = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setStartColorVar[] = {
    {"void setStartColorVar(const Color4F& value) { startColorVar = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setStartRadius[] = {
    {"virtual void setStartRadius(float value) { startRadius = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setStartRadiusVar[] = {
    {"virtual void setStartRadiusVar(float value) { startRadiusVar = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setStartSize[] = {
    {"void setStartSize(float value) { startSize = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setStartSizeVar[] = {
    {"void setStartSizeVar(float value) { startSizeVar = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setStartSpin[] = {
    {"void setStartSpin(float value) { startSpin = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setStartSpinVar[] = {
    {"void setStartSpinVar(float value) { startSpinVar = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setTangentialAccel[] = {
    {"virtual void setTangentialAccel(float value) { tangentialAccel = value; }", ""}};
constexpr DeclaredOverload kParticleSystem_setTangentialAccelVar[] = {
    {"virtual void setTangentialAccelVar(float value) { tangentialAccelVar = value; }", ""}};
// No inline body, in contrast to getTexture, which simply returns the field. Setting a texture may
// thus do more than store a pointer, and the implementation should be read before the call is
// replaced by an assignment.
constexpr DeclaredOverload kParticleSystem_setTexture[] = {{"void setTexture(Texture2D* value) override;", ""}};
// Sets the limit that isFull compares with. The function is virtual and has no inline body, so the
// emitter's class decides what else happens when the number changes.
constexpr DeclaredOverload kParticleSystem_setTotalParticles[] = {
    {"virtual void setTotalParticles(int32_t count);", ""}};
// Takes no argument and returns nothing, so a script that wants to know whether the emitter is
// still running has to ask isActive.
constexpr DeclaredOverload kParticleSystem_stopSystem[] = {{"void stopSystem();", ""}};
// Runs update with a time step of 0.0f, so whatever is scaled by the step moves by nothing: a
// speed of 60 gives 60 * 0 = 0. Steps that do not depend on the time still run. There is no row
// for update itself in this table.
constexpr DeclaredOverload kParticleSystem_updateWithNoTime[] = {
    {"virtual void updateWithNoTime() { update(0.0f); }", ""}};
// Three forms under one name, listed in the same order as the three overloads in the create row of
// kParticleSystemQuadRows. Keep the two lists in step: a form added to one and not to the other
// would leave the description and the behaviour apart.
constexpr DeclaredOverload kParticleSystemQuad_create[] = {
    {"static ParticleSystemQuad* create(const std::string& plistFile);", ""},
    {"static ParticleSystemQuad* create();", ""},
    {"static ParticleSystemQuad* create(ValueMap& dictionary);", "A description the scripts cannot give."}};
// Returns the quad type, not ParticleSystem. The class has its own declaration, so its row creates
// a quad system even though ParticleSystem has a function of the same name.
constexpr DeclaredOverload kParticleSystemQuad_createWithTotalParticles[] = {
    {"static ParticleSystemQuad* createWithTotalParticles(int32_t count);", ""}};
// The parameter's name is commented out because the empty body never uses it. Calling it changes
// nothing, whatever event is passed, and the note gives the reason that this is enough.
constexpr DeclaredOverload kParticleSystemQuad_listenRendererRecreated[] = {
    {"void listenRendererRecreated(EventCustom* /*event*/) {}",
     "The quads live in processor memory, so a recreated renderer leaves nothing to rebuild."}};
// Takes a whole SpriteFrame, whereas setTextureWithRect takes the texture and the rectangle as two
// arguments. Both are declared without a body here.
constexpr DeclaredOverload kParticleSystemQuad_setDisplayFrame[] = {{"void setDisplayFrame(SpriteFrame* frame);", ""}};
constexpr DeclaredOverload kParticleSystemQuad_setTextureWithRect[] = {
    {"void setTextureWithRect(Texture2D* value, const Rect& rect);", ""}};
// From here to ParticleExplosion each preset has two entries: create without arguments, and
// createWithTotalParticles with a count. Neither takes a plist file, unlike the create of
// ParticleSystem. Both return the preset's own type.
constexpr DeclaredOverload kParticleSmoke_create[] = {{"static ParticleSmoke* create();", ""}};
// The count is an int32_t and the text states no lower limit, so the caller should not expect zero
// or a negative number to be refused at this level.
constexpr DeclaredOverload kParticleSmoke_createWithTotalParticles[] = {
    {"static ParticleSmoke* createWithTotalParticles(int32_t count);", ""}};
constexpr DeclaredOverload kParticleSnow_create[] = {{"static ParticleSnow* create();", ""}};
constexpr DeclaredOverload kParticleSnow_createWithTotalParticles[] = {
    {"static ParticleSnow* createWithTotalParticles(int32_t count);", ""}};
constexpr DeclaredOverload kParticleRain_create[] = {{"static ParticleRain* create();", ""}};
constexpr DeclaredOverload kParticleRain_createWithTotalParticles[] = {
    {"static ParticleRain* createWithTotalParticles(int32_t count);", ""}};
constexpr DeclaredOverload kParticleFire_create[] = {{"static ParticleFire* create();", ""}};
constexpr DeclaredOverload kParticleFire_createWithTotalParticles[] = {
    {"static ParticleFire* createWithTotalParticles(int32_t count);", ""}};
constexpr DeclaredOverload kParticleFireworks_create[] = {{"static ParticleFireworks* create();", ""}};
constexpr DeclaredOverload kParticleFireworks_createWithTotalParticles[] = {
    {"static ParticleFireworks* createWithTotalParticles(int32_t count);", ""}};
constexpr DeclaredOverload kParticleSun_create[] = {{"static ParticleSun* create();", ""}};
constexpr DeclaredOverload kParticleSun_createWithTotalParticles[] = {
    {"static ParticleSun* createWithTotalParticles(int32_t count);", ""}};
constexpr DeclaredOverload kParticleGalaxy_create[] = {{"static ParticleGalaxy* create();", ""}};
constexpr DeclaredOverload kParticleGalaxy_createWithTotalParticles[] = {
    {"static ParticleGalaxy* createWithTotalParticles(int32_t count);", ""}};
constexpr DeclaredOverload kParticleFlower_create[] = {{"static ParticleFlower* create();", ""}};
constexpr DeclaredOverload kParticleFlower_createWithTotalParticles[] = {
    {"static ParticleFlower* createWithTotalParticles(int32_t count);", ""}};
constexpr DeclaredOverload kParticleMeteor_create[] = {{"static ParticleMeteor* create();", ""}};
constexpr DeclaredOverload kParticleMeteor_createWithTotalParticles[] = {
    {"static ParticleMeteor* createWithTotalParticles(int32_t count);", ""}};
constexpr DeclaredOverload kParticleSpiral_create[] = {{"static ParticleSpiral* create();", ""}};
constexpr DeclaredOverload kParticleSpiral_createWithTotalParticles[] = {
    {"static ParticleSpiral* createWithTotalParticles(int32_t count);", ""}};
constexpr DeclaredOverload kParticleExplosion_create[] = {{"static ParticleExplosion* create();", ""}};
constexpr DeclaredOverload kParticleExplosion_createWithTotalParticles[] = {
    {"static ParticleExplosion* createWithTotalParticles(int32_t count);", ""}};
// The default for capacity is shown by its constant's name and not as a number, so the text stays
// right when the constant changes. The default that takes effect comes from the create row in
// kParticleBatchNodeRows and has to name the same constant.
constexpr DeclaredOverload kParticleBatchNode_create[] = {
    {"static ParticleBatchNode* create(const std::string& file, int32_t capacity = kDefaultCapacity);", ""}};
// Takes a texture already at hand, where create takes a file name. The separate name avoids an
// overload, so its row needs neither a dispatcher nor a cast.
constexpr DeclaredOverload kParticleBatchNode_createWithTexture[] = {
    {"static ParticleBatchNode* createWithTexture(Texture2D* texture, int32_t capacity = kDefaultCapacity);", ""}};
// The index counts particles, not systems, so it is a different kind of number from the one
// removeChildAtIndex takes. Mixing them up would compile, since both are integers.
constexpr DeclaredOverload kParticleBatchNode_disableParticle[] = {
    {"void disableParticle(int32_t particleIndex);",
     "The quad keeps its colours and texture coordinates but covers nothing."}};
constexpr DeclaredOverload kParticleBatchNode_getBlendFunc[] = {
    {"const BlendFunc& getBlendFunc() const override { return blendFunc; }", ""}};
// Without an inline body, while ParticleSystem's getTexture returns a field of its own. The batch
// node's texture is therefore not shown to be a plain member here.
constexpr DeclaredOverload kParticleBatchNode_getTexture[] = {{"Texture2D* getTexture() const override;", ""}};
constexpr DeclaredOverload kParticleBatchNode_insertChild[] = {
    {"bool insertChild(ParticleSystem* system, int32_t index);",
     "False, and the system stays out of the atlas, when the atlas cannot make room."}};
// An override, so the same code runs when a batch node is emptied through a pointer to its base
// class. Its row goes through the RemoveAllSystems wrapper.
constexpr DeclaredOverload kParticleBatchNode_removeAllChildrenWithCleanup[] = {
    {"void removeAllChildrenWithCleanup(bool cleanup) override;", ""}};
// The index is an ssize_t, which is signed, so a negative value can reach the function as a
// negative number and is not turned into a huge positive one.
constexpr DeclaredOverload kParticleBatchNode_removeChildAtIndex[] = {
    {"void removeChildAtIndex(ssize_t index, bool cleanup);", ""}};
constexpr DeclaredOverload kParticleBatchNode_setBlendFunc[] = {
    {"void setBlendFunc(const BlendFunc& blend) override { blendFunc = blend; }", ""}};
// Replaces the texture of the batch as a whole. As the node draws systems of one texture, a change
// here concerns all the systems it draws and not a single one.
constexpr DeclaredOverload kParticleBatchNode_setTexture[] = {{"void setTexture(Texture2D* texture) override;", ""}};

// A row holds the script name, the function to call, a flag that is true for the static functions,
// and the declaration texts. The tag given to pymirel_method is a template argument and carries
// the suffix _static in the static rows. Nothing checks that name, tag, pointer and text agree, so
// a new row needs all of them right. The order is alphabetical without regard to case:
// getPositionType stands before getPosVar, which a byte-by-byte comparison would reverse.
const Row kParticleSystemRows[] = {
    Row{"addParticle", &pymirel_method<"pymirel_mirel2d_ParticleSystem_addParticle", &ParticleSystem::addParticle>,
        false, kParticleSystem_addParticle},
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleSystem_create_static", &ParticleSystem::create>, true,
        kParticleSystem_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_createWithTotalParticles_static",
                        &ParticleSystem::createWithTotalParticles>,
        true, kParticleSystem_createWithTotalParticles},
    Row{"getAngle", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getAngle", &ParticleSystem::getAngle>, false,
        kParticleSystem_getAngle},
    Row{"getAngleVar", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getAngleVar", &ParticleSystem::getAngleVar>,
        false, kParticleSystem_getAngleVar},
    Row{"getAtlasIndex",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getAtlasIndex", &ParticleSystem::getAtlasIndex>, false,
        kParticleSystem_getAtlasIndex},
    Row{"getBatchNode", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getBatchNode", &ParticleSystem::getBatchNode>,
        false, kParticleSystem_getBatchNode},
    Row{"getBlendFunc", &BlendOf<ParticleSystem, "pymirel_mirel2d_ParticleSystem_getBlendFunc">, false,
        kParticleSystem_getBlendFunc},
    Row{"getDuration", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getDuration", &ParticleSystem::getDuration>,
        false, kParticleSystem_getDuration},
    Row{"getEmissionRate",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getEmissionRate", &ParticleSystem::getEmissionRate>, false,
        kParticleSystem_getEmissionRate},
    Row{"getEmitterMode",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getEmitterMode", &ParticleSystem::getEmitterMode>, false,
        kParticleSystem_getEmitterMode},
    Row{"getEndColor", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getEndColor", &ParticleSystem::getEndColor>,
        false, kParticleSystem_getEndColor},
    Row{"getEndColorVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getEndColorVar", &ParticleSystem::getEndColorVar>, false,
        kParticleSystem_getEndColorVar},
    Row{"getEndRadius", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getEndRadius", &ParticleSystem::getEndRadius>,
        false, kParticleSystem_getEndRadius},
    Row{"getEndRadiusVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getEndRadiusVar", &ParticleSystem::getEndRadiusVar>, false,
        kParticleSystem_getEndRadiusVar},
    Row{"getEndSize", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getEndSize", &ParticleSystem::getEndSize>, false,
        kParticleSystem_getEndSize},
    Row{"getEndSizeVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getEndSizeVar", &ParticleSystem::getEndSizeVar>, false,
        kParticleSystem_getEndSizeVar},
    Row{"getEndSpin", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getEndSpin", &ParticleSystem::getEndSpin>, false,
        kParticleSystem_getEndSpin},
    Row{"getEndSpinVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getEndSpinVar", &ParticleSystem::getEndSpinVar>, false,
        kParticleSystem_getEndSpinVar},
    Row{"getGravity", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getGravity", &ParticleSystem::getGravity>, false,
        kParticleSystem_getGravity},
    Row{"getLife", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getLife", &ParticleSystem::getLife>, false,
        kParticleSystem_getLife},
    Row{"getLifeVar", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getLifeVar", &ParticleSystem::getLifeVar>, false,
        kParticleSystem_getLifeVar},
    Row{"getParticleCount",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getParticleCount", &ParticleSystem::getParticleCount>, false,
        kParticleSystem_getParticleCount},
    Row{"getPositionType",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getPositionType", &ParticleSystem::getPositionType>, false,
        kParticleSystem_getPositionType},
    Row{"getPosVar", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getPosVar", &ParticleSystem::getPosVar>, false,
        kParticleSystem_getPosVar},
    Row{"getRadialAccel",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getRadialAccel", &ParticleSystem::getRadialAccel>, false,
        kParticleSystem_getRadialAccel},
    Row{"getRadialAccelVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getRadialAccelVar", &ParticleSystem::getRadialAccelVar>, false,
        kParticleSystem_getRadialAccelVar},
    Row{"getRotatePerSecond",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getRotatePerSecond", &ParticleSystem::getRotatePerSecond>,
        false, kParticleSystem_getRotatePerSecond},
    Row{"getRotatePerSecondVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getRotatePerSecondVar", &ParticleSystem::getRotatePerSecondVar>,
        false, kParticleSystem_getRotatePerSecondVar},
    Row{"getRotationIsDir",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getRotationIsDir", &ParticleSystem::getRotationIsDir>, false,
        kParticleSystem_getRotationIsDir},
    Row{"getSourcePosition",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getSourcePosition", &ParticleSystem::getSourcePosition>, false,
        kParticleSystem_getSourcePosition},
    Row{"getSpeed", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getSpeed", &ParticleSystem::getSpeed>, false,
        kParticleSystem_getSpeed},
    Row{"getSpeedVar", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getSpeedVar", &ParticleSystem::getSpeedVar>,
        false, kParticleSystem_getSpeedVar},
    Row{"getStartColor",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getStartColor", &ParticleSystem::getStartColor>, false,
        kParticleSystem_getStartColor},
    Row{"getStartColorVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getStartColorVar", &ParticleSystem::getStartColorVar>, false,
        kParticleSystem_getStartColorVar},
    Row{"getStartRadius",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getStartRadius", &ParticleSystem::getStartRadius>, false,
        kParticleSystem_getStartRadius},
    Row{"getStartRadiusVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getStartRadiusVar", &ParticleSystem::getStartRadiusVar>, false,
        kParticleSystem_getStartRadiusVar},
    Row{"getStartSize", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getStartSize", &ParticleSystem::getStartSize>,
        false, kParticleSystem_getStartSize},
    Row{"getStartSizeVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getStartSizeVar", &ParticleSystem::getStartSizeVar>, false,
        kParticleSystem_getStartSizeVar},
    Row{"getStartSpin", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getStartSpin", &ParticleSystem::getStartSpin>,
        false, kParticleSystem_getStartSpin},
    Row{"getStartSpinVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getStartSpinVar", &ParticleSystem::getStartSpinVar>, false,
        kParticleSystem_getStartSpinVar},
    Row{"getTangentialAccel",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getTangentialAccel", &ParticleSystem::getTangentialAccel>,
        false, kParticleSystem_getTangentialAccel},
    Row{"getTangentialAccelVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getTangentialAccelVar", &ParticleSystem::getTangentialAccelVar>,
        false, kParticleSystem_getTangentialAccelVar},
    Row{"getTexture", &pymirel_method<"pymirel_mirel2d_ParticleSystem_getTexture", &SystemTexture>, false,
        kParticleSystem_getTexture},
    Row{"getTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_getTotalParticles", &ParticleSystem::getTotalParticles>, false,
        kParticleSystem_getTotalParticles},
    Row{"isActive", &pymirel_method<"pymirel_mirel2d_ParticleSystem_isActive", &ParticleSystem::isActive>, false,
        kParticleSystem_isActive},
    Row{"isAutoRemoveOnFinish",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_isAutoRemoveOnFinish", &ParticleSystem::isAutoRemoveOnFinish>,
        false, kParticleSystem_isAutoRemoveOnFinish},
    Row{"isBlendAdditive",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_isBlendAdditive", &ParticleSystem::isBlendAdditive>, false,
        kParticleSystem_isBlendAdditive},
    Row{"isFull", &pymirel_method<"pymirel_mirel2d_ParticleSystem_isFull", &ParticleSystem::isFull>, false,
        kParticleSystem_isFull},
    Row{"isOpacityModifyRGB",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_isOpacityModifyRGB", &SystemOpacityModifyRGB>, false,
        kParticleSystem_isOpacityModifyRGB},
    Row{"postStep", &pymirel_method<"pymirel_mirel2d_ParticleSystem_postStep", &ParticleSystem::postStep>, false,
        kParticleSystem_postStep},
    Row{"resetSystem", &pymirel_method<"pymirel_mirel2d_ParticleSystem_resetSystem", &ParticleSystem::resetSystem>,
        false, kParticleSystem_resetSystem},
    Row{"setAngle", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setAngle", &ParticleSystem::setAngle>, false,
        kParticleSystem_setAngle},
    Row{"setAngleVar", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setAngleVar", &ParticleSystem::setAngleVar>,
        false, kParticleSystem_setAngleVar},
    Row{"setAtlasIndex",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setAtlasIndex", &ParticleSystem::setAtlasIndex>, false,
        kParticleSystem_setAtlasIndex},
    Row{"setAutoRemoveOnFinish",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setAutoRemoveOnFinish", &ParticleSystem::setAutoRemoveOnFinish>,
        false, kParticleSystem_setAutoRemoveOnFinish},
    Row{"setBatchNode", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setBatchNode", &ParticleSystem::setBatchNode>,
        false, kParticleSystem_setBatchNode},
    Row{"setBlendAdditive",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setBlendAdditive", &ParticleSystem::setBlendAdditive>, false,
        kParticleSystem_setBlendAdditive},
    Row{"setBlendFunc", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setBlendFunc", &SetSystemBlend>, false,
        kParticleSystem_setBlendFunc},
    Row{"setDuration", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setDuration", &ParticleSystem::setDuration>,
        false, kParticleSystem_setDuration},
    Row{"setEmissionRate",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setEmissionRate", &ParticleSystem::setEmissionRate>, false,
        kParticleSystem_setEmissionRate},
    Row{"setEmitterMode",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setEmitterMode", &ParticleSystem::setEmitterMode>, false,
        kParticleSystem_setEmitterMode},
    Row{"setEndColor", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setEndColor", &ParticleSystem::setEndColor>,
        false, kParticleSystem_setEndColor},
    Row{"setEndColorVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setEndColorVar", &ParticleSystem::setEndColorVar>, false,
        kParticleSystem_setEndColorVar},
    Row{"setEndRadius", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setEndRadius", &ParticleSystem::setEndRadius>,
        false, kParticleSystem_setEndRadius},
    Row{"setEndRadiusVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setEndRadiusVar", &ParticleSystem::setEndRadiusVar>, false,
        kParticleSystem_setEndRadiusVar},
    Row{"setEndSize", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setEndSize", &ParticleSystem::setEndSize>, false,
        kParticleSystem_setEndSize},
    Row{"setEndSizeVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setEndSizeVar", &ParticleSystem::setEndSizeVar>, false,
        kParticleSystem_setEndSizeVar},
    Row{"setEndSpin", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setEndSpin", &ParticleSystem::setEndSpin>, false,
        kParticleSystem_setEndSpin},
    Row{"setEndSpinVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setEndSpinVar", &ParticleSystem::setEndSpinVar>, false,
        kParticleSystem_setEndSpinVar},
    Row{"setGravity", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setGravity", &ParticleSystem::setGravity>, false,
        kParticleSystem_setGravity},
    Row{"setLife", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setLife", &ParticleSystem::setLife>, false,
        kParticleSystem_setLife},
    Row{"setLifeVar", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setLifeVar", &ParticleSystem::setLifeVar>, false,
        kParticleSystem_setLifeVar},
    Row{"setOpacityModifyRGB",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setOpacityModifyRGB", &SetSystemOpacityModifyRGB>, false,
        kParticleSystem_setOpacityModifyRGB},
    Row{"setPositionType",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setPositionType", &ParticleSystem::setPositionType>, false,
        kParticleSystem_setPositionType},
    Row{"setPosVar", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setPosVar", &ParticleSystem::setPosVar>, false,
        kParticleSystem_setPosVar},
    Row{"setRadialAccel",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setRadialAccel", &ParticleSystem::setRadialAccel>, false,
        kParticleSystem_setRadialAccel},
    Row{"setRadialAccelVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setRadialAccelVar", &ParticleSystem::setRadialAccelVar>, false,
        kParticleSystem_setRadialAccelVar},
    Row{"setRotatePerSecond",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setRotatePerSecond", &ParticleSystem::setRotatePerSecond>,
        false, kParticleSystem_setRotatePerSecond},
    Row{"setRotatePerSecondVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setRotatePerSecondVar", &ParticleSystem::setRotatePerSecondVar>,
        false, kParticleSystem_setRotatePerSecondVar},
    Row{"setRotation", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setRotation", &ParticleSystem::setRotation>,
        false, kParticleSystem_setRotation},
    Row{"setRotationIsDir",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setRotationIsDir", &ParticleSystem::setRotationIsDir>, false,
        kParticleSystem_setRotationIsDir},
    Row{"setScale", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setScale", &ParticleSystem::setScale>, false,
        kParticleSystem_setScale},
    Row{"setScaleX", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setScaleX", &ParticleSystem::setScaleX>, false,
        kParticleSystem_setScaleX},
    Row{"setScaleY", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setScaleY", &ParticleSystem::setScaleY>, false,
        kParticleSystem_setScaleY},
    Row{"setSourcePosition",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setSourcePosition", &ParticleSystem::setSourcePosition>, false,
        kParticleSystem_setSourcePosition},
    Row{"setSpeed", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setSpeed", &ParticleSystem::setSpeed>, false,
        kParticleSystem_setSpeed},
    Row{"setSpeedVar", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setSpeedVar", &ParticleSystem::setSpeedVar>,
        false, kParticleSystem_setSpeedVar},
    Row{"setStartColor",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setStartColor", &ParticleSystem::setStartColor>, false,
        kParticleSystem_setStartColor},
    Row{"setStartColorVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setStartColorVar", &ParticleSystem::setStartColorVar>, false,
        kParticleSystem_setStartColorVar},
    Row{"setStartRadius",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setStartRadius", &ParticleSystem::setStartRadius>, false,
        kParticleSystem_setStartRadius},
    Row{"setStartRadiusVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setStartRadiusVar", &ParticleSystem::setStartRadiusVar>, false,
        kParticleSystem_setStartRadiusVar},
    Row{"setStartSize", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setStartSize", &ParticleSystem::setStartSize>,
        false, kParticleSystem_setStartSize},
    Row{"setStartSizeVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setStartSizeVar", &ParticleSystem::setStartSizeVar>, false,
        kParticleSystem_setStartSizeVar},
    Row{"setStartSpin", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setStartSpin", &ParticleSystem::setStartSpin>,
        false, kParticleSystem_setStartSpin},
    Row{"setStartSpinVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setStartSpinVar", &ParticleSystem::setStartSpinVar>, false,
        kParticleSystem_setStartSpinVar},
    Row{"setTangentialAccel",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setTangentialAccel", &ParticleSystem::setTangentialAccel>,
        false, kParticleSystem_setTangentialAccel},
    Row{"setTangentialAccelVar",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setTangentialAccelVar", &ParticleSystem::setTangentialAccelVar>,
        false, kParticleSystem_setTangentialAccelVar},
    Row{"setTexture", &pymirel_method<"pymirel_mirel2d_ParticleSystem_setTexture", &SetSystemTexture>, false,
        kParticleSystem_setTexture},
    Row{"setTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_setTotalParticles", &ParticleSystem::setTotalParticles>, false,
        kParticleSystem_setTotalParticles},
    Row{"stopSystem", &pymirel_method<"pymirel_mirel2d_ParticleSystem_stopSystem", &ParticleSystem::stopSystem>, false,
        kParticleSystem_stopSystem},
    Row{"updateWithNoTime",
        &pymirel_method<"pymirel_mirel2d_ParticleSystem_updateWithNoTime", &ParticleSystem::updateWithNoTime>, false,
        kParticleSystem_updateWithNoTime},
};

// The name create is overloaded, so a bare &ParticleSystemQuad::create would be ambiguous as a
// template argument, and each static_cast picks one signature. QuadFromDescription is a single
// function and needs no cast. It fills the place of the value map form, so the dispatcher covers
// the same three forms as the declaration text. The dispatcher and the three overloads share one
// tag, because a script sees a single function.
const Row kParticleSystemQuadRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ParticleSystemQuad_create_static",
            &pymirel_overload<"pymirel_mirel2d_ParticleSystemQuad_create_static",
                              static_cast<ParticleSystemQuad* (*)(const std::string&)>(&ParticleSystemQuad::create)>,
            &pymirel_overload<"pymirel_mirel2d_ParticleSystemQuad_create_static",
                              static_cast<ParticleSystemQuad* (*)()>(&ParticleSystemQuad::create)>,
            &pymirel_overload<"pymirel_mirel2d_ParticleSystemQuad_create_static", &QuadFromDescription>>,
        true, kParticleSystemQuad_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleSystemQuad_createWithTotalParticles_static",
                        &ParticleSystemQuad::createWithTotalParticles>,
        true, kParticleSystemQuad_createWithTotalParticles},
    Row{"listenRendererRecreated",
        &pymirel_method<"pymirel_mirel2d_ParticleSystemQuad_listenRendererRecreated",
                        &ParticleSystemQuad::listenRendererRecreated>,
        false, kParticleSystemQuad_listenRendererRecreated},
    Row{"setDisplayFrame",
        &pymirel_method<"pymirel_mirel2d_ParticleSystemQuad_setDisplayFrame", &ParticleSystemQuad::setDisplayFrame>,
        false, kParticleSystemQuad_setDisplayFrame},
    Row{"setTextureWithRect",
        &pymirel_method<"pymirel_mirel2d_ParticleSystemQuad_setTextureWithRect",
                        &ParticleSystemQuad::setTextureWithRect>,
        false, kParticleSystemQuad_setTextureWithRect},
};

// First of eleven preset tables with the same shape. No cast is needed as in the quad table,
// because a create declared in the preset class hides any inherited one, which leaves a single
// function to point at. If a preset gained a second create, this row would stop compiling until it
// used a dispatcher like the quad's. Both rows are static, so the flag is true.
const Row kParticleSmokeRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleSmoke_create_static", &ParticleSmoke::create>, true,
        kParticleSmoke_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleSmoke_createWithTotalParticles_static",
                        &ParticleSmoke::createWithTotalParticles>,
        true, kParticleSmoke_createWithTotalParticles},
};

// When a preset table is copied to make another, the class name has to change in the tag, the
// function pointer and the text constant of both rows. A wrong text constant compiles without
// complaint, since the arrays have the same element type.
const Row kParticleSnowRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleSnow_create_static", &ParticleSnow::create>, true,
        kParticleSnow_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleSnow_createWithTotalParticles_static",
                        &ParticleSnow::createWithTotalParticles>,
        true, kParticleSnow_createWithTotalParticles},
};

// Both functions belong to ParticleRain itself and return ParticleRain pointers, so the C++ type
// at the binding is the preset and not the general emitter.
const Row kParticleRainRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleRain_create_static", &ParticleRain::create>, true,
        kParticleRain_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleRain_createWithTotalParticles_static",
                        &ParticleRain::createWithTotalParticles>,
        true, kParticleRain_createWithTotalParticles},
};

// The setters and getters are not repeated in the preset tables. Only creation differs from class
// to class here, and members such as setLife have their rows in kParticleSystemRows.
const Row kParticleFireRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleFire_create_static", &ParticleFire::create>, true,
        kParticleFire_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleFire_createWithTotalParticles_static",
                        &ParticleFire::createWithTotalParticles>,
        true, kParticleFire_createWithTotalParticles},
};

// Two separate names stand for the two ways to create the preset, so the choice is made by name
// and never by looking at the arguments: create takes none, createWithTotalParticles takes one
// count.
const Row kParticleFireworksRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleFireworks_create_static", &ParticleFireworks::create>, true,
        kParticleFireworks_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleFireworks_createWithTotalParticles_static",
                        &ParticleFireworks::createWithTotalParticles>,
        true, kParticleFireworks_createWithTotalParticles},
};

// The text constants in these rows are the ones defined near the top of the file, so a change to
// how ParticleSun is created touches two places: the constant and the row.
const Row kParticleSunRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleSun_create_static", &ParticleSun::create>, true,
        kParticleSun_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleSun_createWithTotalParticles_static",
                        &ParticleSun::createWithTotalParticles>,
        true, kParticleSun_createWithTotalParticles},
};

// A row stores a plain function pointer made by instantiating pymirel_method at compile time. If
// ParticleGalaxy::create were renamed, the build would break here, while the script name in the
// string would stay as it is.
const Row kParticleGalaxyRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleGalaxy_create_static", &ParticleGalaxy::create>, true,
        kParticleGalaxy_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleGalaxy_createWithTotalParticles_static",
                        &ParticleGalaxy::createWithTotalParticles>,
        true, kParticleGalaxy_createWithTotalParticles},
};

// The script name in the first field is separate from the C++ name in the pointer. Renaming the
// C++ function can therefore leave scripts working, as long as the string is left alone.
const Row kParticleFlowerRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleFlower_create_static", &ParticleFlower::create>, true,
        kParticleFlower_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleFlower_createWithTotalParticles_static",
                        &ParticleFlower::createWithTotalParticles>,
        true, kParticleFlower_createWithTotalParticles},
};

// The table needs a matching entry in kParticleMethodsTable to be handed out. A table defined here
// and left out of that list would compile but stay out of what ParticleMethods returns.
const Row kParticleMeteorRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleMeteor_create_static", &ParticleMeteor::create>, true,
        kParticleMeteor_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleMeteor_createWithTotalParticles_static",
                        &ParticleMeteor::createWithTotalParticles>,
        true, kParticleMeteor_createWithTotalParticles},
};

// Adding a third way to create this preset means a new text constant and a new row. The list of
// types below needs no change, as it refers to the array as a whole.
const Row kParticleSpiralRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleSpiral_create_static", &ParticleSpiral::create>, true,
        kParticleSpiral_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleSpiral_createWithTotalParticles_static",
                        &ParticleSpiral::createWithTotalParticles>,
        true, kParticleSpiral_createWithTotalParticles},
};

// The last preset, and also the last one in ParticleKindNames, at index 10. A twelfth preset would
// need its rows here, an entry in the type list, a run-time name and an alias.
const Row kParticleExplosionRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ParticleExplosion_create_static", &ParticleExplosion::create>, true,
        kParticleExplosion_create},
    Row{"createWithTotalParticles",
        &pymirel_method<"pymirel_mirel2d_ParticleExplosion_createWithTotalParticles_static",
                        &ParticleExplosion::createWithTotalParticles>,
        true, kParticleExplosion_createWithTotalParticles},
};

// A function pointer does not carry C++ default arguments, so the two creation rows pass
// kDefaultCapacity as a further template argument. A call with just a file name then gets
// kDefaultCapacity as its capacity, and a call with a file name and 50 gets 50. Members from the
// shared protocols go through the free wrappers above, and getBlendFunc uses BlendOf, whose
// template arguments run class first and tag second, the reverse of pymirel_method.
const Row kParticleBatchNodeRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_ParticleBatchNode_create_static", &ParticleBatchNode::create,
                        ParticleBatchNode::kDefaultCapacity>,
        true, kParticleBatchNode_create},
    Row{"createWithTexture",
        &pymirel_method<"pymirel_mirel2d_ParticleBatchNode_createWithTexture_static",
                        &ParticleBatchNode::createWithTexture, ParticleBatchNode::kDefaultCapacity>,
        true, kParticleBatchNode_createWithTexture},
    Row{"disableParticle",
        &pymirel_method<"pymirel_mirel2d_ParticleBatchNode_disableParticle", &ParticleBatchNode::disableParticle>,
        false, kParticleBatchNode_disableParticle},
    Row{"getBlendFunc", &BlendOf<ParticleBatchNode, "pymirel_mirel2d_ParticleBatchNode_getBlendFunc">, false,
        kParticleBatchNode_getBlendFunc},
    Row{"getTexture", &pymirel_method<"pymirel_mirel2d_ParticleBatchNode_getTexture", &ParticleBatchTexture>, false,
        kParticleBatchNode_getTexture},
    Row{"insertChild", &pymirel_method<"pymirel_mirel2d_ParticleBatchNode_insertChild", &InsertSystem>, false,
        kParticleBatchNode_insertChild},
    Row{"removeAllChildrenWithCleanup",
        &pymirel_method<"pymirel_mirel2d_ParticleBatchNode_removeAllChildrenWithCleanup", &RemoveAllSystems>, false,
        kParticleBatchNode_removeAllChildrenWithCleanup},
    Row{"removeChildAtIndex",
        &pymirel_method<"pymirel_mirel2d_ParticleBatchNode_removeChildAtIndex", &ParticleBatchNode::removeChildAtIndex>,
        false, kParticleBatchNode_removeChildAtIndex},
    Row{"setBlendFunc", &pymirel_method<"pymirel_mirel2d_ParticleBatchNode_setBlendFunc", &SetParticleBatchBlend>,
        false, kParticleBatchNode_setBlendFunc},
    Row{"setTexture", &pymirel_method<"pymirel_mirel2d_ParticleBatchNode_setTexture", &SetParticleBatchTexture>, false,
        kParticleBatchNode_setTexture},
};

// Joins a type name to its rows, for the emitter, the quad system, the eleven presets and the
// batch node, fourteen entries in all. The row arrays have different lengths, and passing the
// array itself lets its length be taken from its type, so adding a row above needs no count to be
// changed here.
const CcTypeMethods kParticleMethodsTable[] = {
    {"ParticleSystem", kParticleSystemRows, nullptr},       {"ParticleSystemQuad", kParticleSystemQuadRows, nullptr},
    {"ParticleSmoke", kParticleSmokeRows, nullptr},         {"ParticleSnow", kParticleSnowRows, nullptr},
    {"ParticleRain", kParticleRainRows, nullptr},           {"ParticleFire", kParticleFireRows, nullptr},
    {"ParticleFireworks", kParticleFireworksRows, nullptr}, {"ParticleSun", kParticleSunRows, nullptr},
    {"ParticleGalaxy", kParticleGalaxyRows, nullptr},       {"ParticleFlower", kParticleFlowerRows, nullptr},
    {"ParticleMeteor", kParticleMeteorRows, nullptr},       {"ParticleSpiral", kParticleSpiralRows, nullptr},
    {"ParticleExplosion", kParticleExplosionRows, nullptr}, {"ParticleBatchNode", kParticleBatchNodeRows, nullptr},
};

}  // namespace

// The tables sit in an unnamed namespace and cannot be named from another source file, so this
// function is how they are reached. It returns a view and copies nothing, and the view stays valid
// because the table has static storage. The row arrays are const and not constexpr, so call this
// once the program has started and not from another file's static initialiser.
std::span<const CcTypeMethods> ParticleMethods() { return kParticleMethodsTable; }

// Pairs each preset's plain name with the name its C++ type has at run time. The eleven presets
// are listed, while ParticleSystem, ParticleSystemQuad and ParticleBatchNode are not. The first
// call builds the data and later calls return the same view.
std::span<const CcTypeAlias> ParticleKindNames() {
    // The text of a type's run-time name depends on the compiler, so it is taken from typeid and
    // not written out. typeid is given the type, so no preset object is created. The strings must
    // be static: the aliases below keep bare pointers into them, and a local array would leave
    // those pointers dangling after the return.
    static const std::string names[] = {RunTimeName(typeid(ParticleSmoke)),     RunTimeName(typeid(ParticleSnow)),
                                        RunTimeName(typeid(ParticleRain)),      RunTimeName(typeid(ParticleFire)),
                                        RunTimeName(typeid(ParticleFireworks)), RunTimeName(typeid(ParticleSun)),
                                        RunTimeName(typeid(ParticleGalaxy)),    RunTimeName(typeid(ParticleFlower)),
                                        RunTimeName(typeid(ParticleMeteor)),    RunTimeName(typeid(ParticleSpiral)),
                                        RunTimeName(typeid(ParticleExplosion))};
    // Matched to names by position, by hand: names[0] is ParticleSmoke, names[4] ParticleFireworks
    // and names[10] ParticleExplosion. A preset inserted in the middle of names shifts the later
    // ones, and their aliases would then point at the wrong type with no compile error, so add at
    // the end or renumber. names has to be defined first, because its c_str pointers are read
    // while this array is initialised, and its strings must never be changed or moved afterwards.
    static const CcTypeAlias aliases[] = {{"ParticleSmoke", names[0].c_str()},     {"ParticleSnow", names[1].c_str()},
                                          {"ParticleRain", names[2].c_str()},      {"ParticleFire", names[3].c_str()},
                                          {"ParticleFireworks", names[4].c_str()}, {"ParticleSun", names[5].c_str()},
                                          {"ParticleGalaxy", names[6].c_str()},    {"ParticleFlower", names[7].c_str()},
                                          {"ParticleMeteor", names[8].c_str()},    {"ParticleSpiral", names[9].c_str()},
                                          {"ParticleExplosion", names[10].c_str()}};
    // The array converts to a span of eleven entries. Both statics live until the program shuts
    // down, so a caller may keep the view and the character pointers in it during normal running,
    // but should not use them from code that runs while statics are being destroyed.
    return aliases;
}

}  // namespace zubo::pymirel
