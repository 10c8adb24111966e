/*
 * Implements the nodes of the expression trees that compute material values, four floats at a
 * time. Evaluate works from the leaves up: a node evaluates its inputs into zeroed buffers, then
 * combines them into the caller's buffer, with the render context supplying times, parameters,
 * curves and textures. Nodes come from the Make functions or, when an archive is read, from the
 * type record that FindExpressionType returns for an id, followed by Serialize. Evaluation leaves
 * the nodes themselves unchanged, but a curve node advances an animation owned outside it.
 */
#include "engine/fx/vespra_expression_kinds.h"

#include <array>
#include <cmath>
#include <cstring>

#include "engine/fx/vespra_archive.h"
#include "engine/fx/vespra_curve_animation.h"
#include "engine/fx/vespra_material_render_context.h"
#include "engine/fx/vespra_name.h"
#include "engine/utils/hashing.h"

namespace Vespra {

namespace {

using Float4 = float[4];

// Compares by structure, not by address. Two missing inputs are equal; a missing one never equals
// a present one.
bool Same(const ExpressionRef& a, const ExpressionRef& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->IsIdentical(*b);
}

// Inputs are evaluated into zeroed values; a missing input stays zero.
void EvaluateInput(const ExpressionRef& input, IMaterialRenderContext& context, Float4 out) {
    // The zeros matter for kinds that do not write every component, such as Texture, or Logarithm2
    // for a zero input: their parent then reads zero and not stale stack data.
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (input) {
        input->Evaluate(context, out);
    }
}

// A missing input counts as not constant, although it evaluates to zero, so a clamp without its
// upper bound is never reported as constant.
bool AllConstant(std::initializer_list<const ExpressionRef*> inputs) {
    for (const ExpressionRef* input : inputs) {
        if (!*input || !(*input)->IsConstant()) {
            return false;
        }
    }
    return true;
}

// Missing inputs are skipped here, since the zero they stand for does not change.
bool AnyPerFrame(std::initializer_list<const ExpressionRef*> inputs) {
    for (const ExpressionRef* input : inputs) {
        if (*input && (*input)->IsChangingPerFrame()) {
            return true;
        }
    }
    return false;
}

// Leaves are appended depth first in input order. A leaf reached through two inputs is added
// twice.
void CollectFrom(std::initializer_list<const ExpressionRef*> inputs, std::vector<ExpressionRef>& leaves) {
    for (const ExpressionRef* input : inputs) {
        if (*input) {
            (*input)->CollectLeaves(leaves);
        }
    }
}

// The archive takes references, so this one loop both loads and saves.
void SerializeFloat4(Archive& archive, Float4 value) {
    for (int i = 0; i < 4; ++i) {
        archive.SerializeFloat(value[i]);
    }
}

// Size of the table in FindExpressionType. A new kind needs an id below this count and an entry in
// that function's list.
constexpr uint32_t kKindCount = 26;

// Holds the name, id and factory of one kind. The record's address also serves as the identity of
// the kind.
template <typename Kind>
struct KindRecord {
    static UniformExpression* Make() { return new Kind; }
    static const UniformExpressionType& Get() {
        // Built on first use, so it is ready whatever the order of static initialisation, and its
        // address stays the same until the program ends.
        static const UniformExpressionType type = {Kind::kName, static_cast<uint32_t>(Kind::kId), &Make};
        return type;
    }
};

// Supplies the members that are alike in all kinds. Kind passes itself in and must offer kId,
// kName and Equal; Base lets parameter and texture kinds put their own base class in between.
template <typename Kind, typename Base = UniformExpression>
class KindBase : public Base {
public:
    const UniformExpressionType& GetType() const override { return KindRecord<Kind>::Get(); }
    bool IsIdentical(const UniformExpression& other) const override {
        // The type test must come first: it is what makes the cast to Kind valid.
        return &other.GetType() == &this->GetType() && Equal(static_cast<const Kind&>(other));
    }
    // Kinds without inputs are leaves; the others pass the list on.
    void CollectLeaves(std::vector<ExpressionRef>& leaves) override { leaves.emplace_back(this); }

protected:
    // Compares the kind's own fields. IsIdentical calls it once both objects are known to be of
    // this kind.
    virtual bool Equal(const Kind& other) const = 0;
};

// Per-component functions of one input.
struct AbsOp {
    static constexpr ExpressionId kId = ExpressionId::Abs;
    static constexpr const char* kName = "Abs";
    static void Apply(const Float4 in, Float4 out) {
        for (int i = 0; i < 4; ++i)
            out[i] = std::fabs(in[i]);
    }
};
struct CeilOp {
    static constexpr ExpressionId kId = ExpressionId::Ceil;
    static constexpr const char* kName = "Ceil";
    static void Apply(const Float4 in, Float4 out) {
        for (int i = 0; i < 4; ++i)
            out[i] = std::ceil(in[i]);
    }
};
struct FloorOp {
    static constexpr ExpressionId kId = ExpressionId::Floor;
    static constexpr const char* kName = "Floor";
    static void Apply(const Float4 in, Float4 out) {
        for (int i = 0; i < 4; ++i)
            out[i] = std::floor(in[i]);
    }
};
struct FracOp {
    static constexpr ExpressionId kId = ExpressionId::Frac;
    static constexpr const char* kName = "Frac";
    static void Apply(const Float4 in, Float4 out) {
        // Measuring from the floor gives negative input a positive fraction too: -0.25 gives -0.25
        // - (-1) = 0.75.
        for (int i = 0; i < 4; ++i)
            out[i] = in[i] - std::floor(in[i]);
    }
};
// Computes the same as FracOp. The separate id keeps it a kind of its own in archives, and a
// Periodic node is never identical to a Frac node with the same input.
struct PeriodicOp : FracOp {
    static constexpr ExpressionId kId = ExpressionId::Periodic;
    static constexpr const char* kName = "Periodic";
};
struct SquareRootOp {
    static constexpr ExpressionId kId = ExpressionId::SquareRoot;
    static constexpr const char* kName = "SquareRoot";
    static void Apply(const Float4 in, Float4 out) {
        // A negative component gives NaN, which is passed on as it is.
        for (int i = 0; i < 4; ++i)
            out[i] = std::sqrt(in[i]);
    }
};
struct Logarithm2Op {
    static constexpr ExpressionId kId = ExpressionId::Logarithm2;
    static constexpr const char* kName = "Logarithm2";
    static void Apply(const Float4 in, Float4 out) {
        // A zero input leaves its component as it was.
        for (int i = 0; i < 4; ++i) {
            // The factor is 1 / ln 2, which turns a natural logarithm into one of base 2: for 8,
            // 2.0794 * 1.4427 is about 3. Negative input gives NaN.
            if (in[i] != 0.0f)
                out[i] = std::log(in[i]) * 1.4426950f;
        }
    }
};
struct LengthOp {
    static constexpr ExpressionId kId = ExpressionId::Length;
    static constexpr const char* kName = "Length";
    static void Apply(const Float4 in, Float4 out) {
        // All four components count. (3, 4, 0, 0) gives 5, but a scalar spread over the vector
        // counts four times: (1, 1, 1, 1) gives 2.
        const float length = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2] + in[3] * in[3]);
        for (int i = 0; i < 4; ++i)
            out[i] = length;
    }
};

// Turns an Op into a full expression kind with one input. Op decides the id, the name and the
// arithmetic; the tree handling is shared.
template <typename Op>
class Unary final : public KindBase<Unary<Op>> {
public:
    static constexpr ExpressionId kId = Op::kId;
    static constexpr const char* kName = Op::kName;

    // Only the input is transferred. The operation follows from the type, so it needs no field.
    bool Serialize(Archive& archive) override { return SerializeExpression(archive, input); }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        // The input gets a buffer of its own, so out still holds the caller's values when Op runs.
        // Logarithm2Op relies on that for the components it skips.
        Float4 in;
        EvaluateInput(input, context, in);
        Op::Apply(in, out);
    }
    bool IsConstant() const override { return AllConstant({&input}); }
    bool IsChangingPerFrame() const override { return AnyPerFrame({&input}); }
    void CollectLeaves(std::vector<ExpressionRef>& leaves) override { CollectFrom({&input}, leaves); }

    ExpressionRef input;

private:
    bool Equal(const Unary& other) const override { return Same(input, other.input); }
};

// Exporters write no input for it, so one read from an archive clamps nothing and gives zero.
class Saturate final : public KindBase<Saturate> {
public:
    static constexpr ExpressionId kId = ExpressionId::Saturate;
    static constexpr const char* kName = "Saturate";

    // Reports success without touching the archive, and leaves the input as it was.
    bool Serialize(Archive&) override { return true; }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        Float4 in;
        EvaluateInput(input, context, in);
        for (int i = 0; i < 4; ++i) {
            // The negated comparison sends NaN to 0 along with the negative values. For example,
            // -2 gives 0, 0.5 stays and 1.5 gives 1.
            out[i] = !(in[i] >= 0.0f) ? 0.0f : in[i] >= 1.0f ? 1.0f : in[i];
        }
    }
    // Without an input the result is a fixed zero, so it is constant. AllConstant would say no in
    // that case.
    bool IsConstant() const override { return input ? input->IsConstant() : true; }
    bool IsChangingPerFrame() const override { return AnyPerFrame({&input}); }
    void CollectLeaves(std::vector<ExpressionRef>& leaves) override { CollectFrom({&input}, leaves); }

    ExpressionRef input;

private:
    bool Equal(const Saturate& other) const override { return Same(input, other.input); }
};

// Sine or cosine of each component, in radians. Both share one id and differ in the flag.
class Sine final : public KindBase<Sine> {
public:
    static constexpr ExpressionId kId = ExpressionId::Sine;
    static constexpr const char* kName = "Sine";

    bool Serialize(Archive& archive) override {
        if (!SerializeExpression(archive, input)) {
            return false;
        }
        // The flag travels as a 32-bit integer. When saving, the value comes back unchanged; when
        // loading, any non-zero value selects the cosine.
        uint32_t flag = cosine ? 1 : 0;
        archive.SerializeInt(flag);
        cosine = flag != 0;
        return true;
    }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        Float4 in;
        EvaluateInput(input, context, in);
        for (int i = 0; i < 4; ++i)
            out[i] = cosine ? std::cos(in[i]) : std::sin(in[i]);
    }
    bool IsConstant() const override { return AllConstant({&input}); }
    bool IsChangingPerFrame() const override { return AnyPerFrame({&input}); }
    void CollectLeaves(std::vector<ExpressionRef>& leaves) override { CollectFrom({&input}, leaves); }

    ExpressionRef input;
    bool cosine = false;

private:
    bool Equal(const Sine& other) const override { return Same(input, other.input) && cosine == other.cosine; }
};

// Per-component functions of two inputs.
struct MinOp {
    static constexpr ExpressionId kId = ExpressionId::Min;
    static constexpr const char* kName = "Min";
    // A comparison with NaN is false, so the second operand is returned: (NaN, 2) gives 2, while
    // (2, NaN) gives NaN. MaxOp behaves alike.
    static float Apply(float a, float b) { return a < b ? a : b; }
};
struct MaxOp {
    static constexpr ExpressionId kId = ExpressionId::Max;
    static constexpr const char* kName = "Max";
    static float Apply(float a, float b) { return a > b ? a : b; }
};
struct FmodOp {
    static constexpr ExpressionId kId = ExpressionId::Fmod;
    static constexpr const char* kName = "Fmod";
    // The result takes the sign of the dividend: -5 and 3 give -2. A zero divisor gives NaN.
    static float Apply(float a, float b) { return std::fmod(a, b); }
};

// Shared part of the kinds that have inputs a and b. The derived kinds add their own fields and
// the arithmetic.
template <typename Kind>
class TwoInputs : public KindBase<Kind> {
public:
    bool IsConstant() const override { return AllConstant({&a, &b}); }
    bool IsChangingPerFrame() const override { return AnyPerFrame({&a, &b}); }
    void CollectLeaves(std::vector<ExpressionRef>& leaves) override { CollectFrom({&a, &b}, leaves); }

    ExpressionRef a;
    ExpressionRef b;

protected:
    bool SerializeInputs(Archive& archive) {
        // a comes before b in the archive. If a fails, b is not attempted and keeps its old value.
        return SerializeExpression(archive, a) && SerializeExpression(archive, b);
    }
    void EvaluateInputs(IMaterialRenderContext& context, Float4 valueA, Float4 valueB) {
        EvaluateInput(a, context, valueA);
        EvaluateInput(b, context, valueB);
    }
    // Inputs are compared in position, so the minimum of x and y is not identical to the minimum
    // of y and x, although both give the same numbers.
    bool SameInputs(const Kind& other) const { return Same(a, other.a) && Same(b, other.b); }
};

// Applies a two-operand scalar function to each component in turn, pairing x with x and so on.
template <typename Op>
class Binary final : public TwoInputs<Binary<Op>> {
public:
    static constexpr ExpressionId kId = Op::kId;
    static constexpr const char* kName = Op::kName;

    // The explicit this is required: the base class depends on Op, so its members are not found by
    // plain name.
    bool Serialize(Archive& archive) override { return this->SerializeInputs(archive); }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        Float4 valueA, valueB;
        this->EvaluateInputs(context, valueA, valueB);
        for (int i = 0; i < 4; ++i)
            out[i] = Op::Apply(valueA[i], valueB[i]);
    }

private:
    // The operation is part of the type, which has already been matched, so only the inputs are
    // left to compare.
    bool Equal(const Binary& other) const override { return this->SameInputs(other); }
};

// Keeps a divisor at least 0.00001 away from zero without changing its sign. Dividing 1 by 0 thus
// gives about 100000 and not infinity; negative zero counts as positive here.
float SafeDivisor(float b) {
    if (std::fabs(b) >= 0.00001f) {
        return b;
    }
    return b >= 0.0f ? 0.00001f : -0.00001f;
}

// One kind for five operations, told apart by a byte that is archived after the inputs.
class FoldedMath final : public TwoInputs<FoldedMath> {
public:
    static constexpr ExpressionId kId = ExpressionId::FoldedMath;
    static constexpr const char* kName = "FoldedMath";

    bool Serialize(Archive& archive) override {
        if (!SerializeInputs(archive)) {
            return false;
        }
        archive.SerializeByte(op);
        return true;
    }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        Float4 x, y;
        EvaluateInputs(context, x, y);
        switch (op) {
            case 0:
                for (int i = 0; i < 4; ++i)
                    out[i] = x[i] + y[i];
                break;
            case 1:
                for (int i = 0; i < 4; ++i)
                    out[i] = x[i] - y[i];
                break;
            case 2:
                for (int i = 0; i < 4; ++i)
                    out[i] = x[i] * y[i];
                break;
            case 3:
                // Every component is guarded on its own, so a zero in one does not affect the
                // others.
                for (int i = 0; i < 4; ++i)
                    out[i] = x[i] / SafeDivisor(y[i]);
                break;
            case 4: {
                // The product runs over all four components and is spread over the result: (1, 2,
                // 0, 0) and (3, 4, 0, 0) give 11 everywhere. Two scalars that are spread over
                // their vectors give four times their product.
                const float dot = x[0] * y[0] + x[1] * y[1] + x[2] * y[2] + x[3] * y[3];
                for (int i = 0; i < 4; ++i)
                    out[i] = dot;
                break;
            }
            // Any other operation writes nothing, so the caller's values stand. When this node is
            // the input of another, those are zeros.
            default:
                break;
        }
    }

    uint8_t op = 0;

private:
    bool Equal(const FoldedMath& other) const override { return SameInputs(other) && op == other.op; }
};

// Joins two vectors: the first countOfA components of a, followed by b from its first component
// until four are filled.
class AppendVector final : public TwoInputs<AppendVector> {
public:
    static constexpr ExpressionId kId = ExpressionId::AppendVector;
    static constexpr const char* kName = "AppendVector";

    bool Serialize(Archive& archive) override {
        if (!SerializeInputs(archive)) {
            return false;
        }
        archive.SerializeInt(countOfA);
        // A count above four makes the transfer fail, after the field itself has been moved.
        return countOfA <= 4;
    }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        Float4 x, y;
        EvaluateInputs(context, x, y);
        // Bounded again, since MakeAppendVector stores its count unchecked and x has only four
        // components.
        const uint32_t count = countOfA <= 4 ? countOfA : 4;
        // With a count of 2, x = (1, 2, 0, 0) and y = (3, 4, 0, 0) give (1, 2, 3, 4). The
        // subtraction cannot wrap, as it is reached only when i is at least count.
        for (uint32_t i = 0; i < 4; ++i)
            out[i] = i < count ? x[i] : y[i - count];
    }

    uint32_t countOfA = 0;

private:
    bool Equal(const AppendVector& other) const override { return SameInputs(other) && countOfA == other.countOfA; }
};

// Limits each component of the input to a range that is itself computed. A missing bound is zero
// and not unlimited: 5 with a lower bound of 0 and no upper bound gives 0.
class Clamp final : public KindBase<Clamp> {
public:
    static constexpr ExpressionId kId = ExpressionId::Clamp;
    static constexpr const char* kName = "Clamp";

    bool Serialize(Archive& archive) override {
        // The order of input, min and max is part of the archive format.
        return SerializeExpression(archive, input) && SerializeExpression(archive, min) &&
               SerializeExpression(archive, max);
    }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        Float4 in, low, high;
        EvaluateInput(input, context, in);
        EvaluateInput(min, context, low);
        EvaluateInput(max, context, high);
        // The lower bound is tested first, so it wins when the bounds cross.
        for (int i = 0; i < 4; ++i)
            out[i] = in[i] < low[i] ? low[i] : in[i] >= high[i] ? high[i] : in[i];
    }
    bool IsConstant() const override { return AllConstant({&input, &min, &max}); }
    bool IsChangingPerFrame() const override { return AnyPerFrame({&input, &min, &max}); }
    void CollectLeaves(std::vector<ExpressionRef>& leaves) override { CollectFrom({&input, &min, &max}, leaves); }

    ExpressionRef input;
    ExpressionRef min;
    ExpressionRef max;

private:
    bool Equal(const Clamp& other) const override {
        return Same(input, other.input) && Same(min, other.min) && Same(max, other.max);
    }
};

class Constant final : public KindBase<Constant> {
public:
    static constexpr ExpressionId kId = ExpressionId::Constant;
    static constexpr const char* kName = "Constant";

    bool Serialize(Archive& archive) override {
        SerializeFloat4(archive, value);
        archive.SerializeByte(valueType);
        return true;
    }
    // The size is taken from the member, a true array of 16 bytes. The parameter out is only a
    // pointer, so its own size would be wrong here.
    void Evaluate(IMaterialRenderContext&, Float4 out) override { std::memcpy(out, value, sizeof value); }
    bool IsConstant() const override { return true; }
    bool IsChangingPerFrame() const override { return false; }

    Float4 value = {};
    // Archived and compared, but without effect on the computed value.
    uint8_t valueType = 0;

private:
    bool Equal(const Constant& other) const override {
        // Compares as numbers: 0 equals -0, and a constant that holds NaN is not identical even to
        // itself.
        return valueType == other.valueType && value[0] == other.value[0] && value[1] == other.value[1] &&
               value[2] == other.value[2] && value[3] == other.value[3];
    }
};

// Picks and reorders components of its input. With indices starting 2, 0 and a count of 2, (5, 6,
// 7, 8) becomes (7, 5, 0, 0).
class ComponentSwizzle final : public KindBase<ComponentSwizzle> {
public:
    static constexpr ExpressionId kId = ExpressionId::ComponentSwizzle;
    static constexpr const char* kName = "ComponentSwizzle";

    bool Serialize(Archive& archive) override {
        if (!SerializeExpression(archive, input)) {
            return false;
        }
        for (uint8_t& index : indices)
            archive.SerializeByte(index);
        archive.SerializeByte(count);
        // Checked only after the whole record has been transferred. An index above 3 fails the
        // transfer even when it lies past count and would not be used.
        for (uint8_t index : indices) {
            if (index > 3)
                return false;
        }
        return true;
    }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        Float4 in;
        EvaluateInput(input, context, in);
        // Components past count stay zero, and a count outside 1 to 4 leaves the whole result
        // zero.
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        if (count < 1 || count > 4) {
            return;
        }
        // The mask keeps the read inside the four components, because MakeComponentSwizzle takes
        // its indices unchecked.
        for (int i = 0; i < count; ++i)
            out[i] = in[indices[i] & 3];
    }
    bool IsConstant() const override { return AllConstant({&input}); }
    bool IsChangingPerFrame() const override { return AnyPerFrame({&input}); }
    void CollectLeaves(std::vector<ExpressionRef>& leaves) override { CollectFrom({&input}, leaves); }

    ExpressionRef input;
    uint8_t indices[4] = {};
    uint8_t count = 0;

private:
    bool Equal(const ComponentSwizzle& other) const override {
        // All four indices take part, so two nodes that differ only in an index past count are not
        // identical.
        return Same(input, other.input) && count == other.count && std::memcmp(indices, other.indices, 4) == 0;
    }
};

// Gets its value in one of two ways: ready-made from the context when valueIndex is set, or from
// the animation at curveIndex, which it moves forward itself.
class Curve final : public KindBase<Curve> {
public:
    static constexpr ExpressionId kId = ExpressionId::Curve;
    static constexpr const char* kName = "Curve";

    bool Serialize(Archive& archive) override {
        archive.SerializeInt(curveIndex);
        archive.SerializeInt(valueIndex);
        return true;
    }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        // A value index takes precedence. On this path no animation is looked up or advanced.
        if (valueIndex != kNone) {
            context.GetCurveValue(valueIndex, out);
            return;
        }
        // Starts as null, so an animation the context does not supply is noticed below and gives
        // zeros.
        CurveAnimation* animation = nullptr;
        context.GetCurveAnimation(curveIndex, animation);
        if (animation == nullptr) {
            out[0] = out[1] = out[2] = out[3] = 0.0f;
            return;
        }
        const float time = context.GetTime();
        // On the first evaluation the last time is set to now, which makes the first step zero.
        // Otherwise the animation would jump ahead by the whole time passed so far.
        if (animation->lastTime < 0.0f) {
            animation->lastTime = time;
        }
        // The step is the time since the last evaluation: calls at 5.0 and 5.5 step by 0 and 0.5.
        // Several nodes may share an animation, because a second call at the same time steps by
        // zero.
        animation->Update(time - animation->lastTime);
        animation->lastTime = time;
        // A stopped animation keeps its last value, so the curve holds there.
        std::memcpy(out, animation->value, sizeof animation->value);
    }
    bool IsConstant() const override { return false; }
    bool IsChangingPerFrame() const override { return true; }

    static constexpr uint32_t kNone = 0xFFFFFFFF;
    uint32_t curveIndex = kNone;
    uint32_t valueIndex = kNone;

private:
    bool Equal(const Curve& other) const override { return curveIndex == other.curveIndex; }
};

// Spreads the context's game or real time over all components. The two clocks share this code, but
// each is a type of its own with its own id.
template <ExpressionId Id>
class Clock final : public KindBase<Clock<Id>> {
public:
    static constexpr ExpressionId kId = Id;
    static constexpr const char* kName = Id == ExpressionId::Time ? "Time" : "RealTime";

    // The kind says everything, so there is no data to transfer.
    bool Serialize(Archive&) override { return true; }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        const float seconds = Id == ExpressionId::Time ? context.GetTime() : context.GetRealTime();
        for (int i = 0; i < 4; ++i)
            out[i] = seconds;
    }
    bool IsConstant() const override { return false; }
    bool IsChangingPerFrame() const override { return true; }

private:
    // Two clocks of the same kind have nothing to differ in. Time and RealTime never meet here, as
    // their types differ.
    bool Equal(const Clock&) const override { return true; }
};

// Common part of the named parameters. They are neither constant nor changing per frame: the value
// comes from the context and does not follow the clock.
template <typename Kind>
class Parameter : public KindBase<Kind, ParameterExpression> {
public:
    bool IsConstant() const override { return false; }
    bool IsChangingPerFrame() const override { return false; }

protected:
    void SerializeName(Archive& archive) {
        archive.SerializeString(this->name);
        // The hash is not archived but derived from the name, in both directions. Evaluate looks
        // the parameter up by it, so it must be renewed whenever the name changes.
        this->nameHash = zubo::common::HashString(this->name.c_str());
    }
};

// A single named number. Only its name and default are archived; the override and the index are
// set on the object after it has been made.
class ScalarParameter final : public Parameter<ScalarParameter> {
public:
    static constexpr ExpressionId kId = ExpressionId::ScalarParameter;
    static constexpr const char* kName = "ScalarParameter";

    bool Serialize(Archive& archive) override {
        SerializeName(archive);
        archive.SerializeFloat(defaultValue);
        return true;
    }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        // An index of -1 means that none is assigned, and the parameter is looked up by the hash
        // of its name. The context's value comes first, then the override if it is switched on,
        // then the default.
        if (index == -1) {
            if (!context.GetScalarParameter(nameHash, out[0])) {
                out[0] = useOverride ? overrideValue : defaultValue;
            }
        } else {
            // With an index the value is left to the context alone; override and default play no
            // part.
            context.GetScalarParameterByIndex(index, out[0]);
        }
        // Spread over all components, so the scalar can be combined with a vector component by
        // component.
        out[1] = out[2] = out[3] = out[0];
    }

    float defaultValue = 0.0f;
    float overrideValue = 0.0f;

private:
    bool Equal(const ScalarParameter& other) const override {
        // The override and the index are left out, so two parameters stay identical while their
        // current settings differ.
        return name == other.name && defaultValue == other.defaultValue;
    }
};

// The four-component counterpart of ScalarParameter, with the same order of sources.
class VectorParameter final : public Parameter<VectorParameter> {
public:
    static constexpr ExpressionId kId = ExpressionId::VectorParameter;
    static constexpr const char* kName = "VectorParameter";

    bool Serialize(Archive& archive) override {
        SerializeName(archive);
        SerializeFloat4(archive, defaultValue);
        return true;
    }
    void Evaluate(IMaterialRenderContext& context, Float4 out) override {
        // Cleared first, so the result is defined even for components the context does not write.
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        if (index != -1) {
            context.GetVectorParameterByIndex(index, out);
        } else if (!context.GetVectorParameter(nameHash, out)) {
            std::memcpy(out, useOverride ? overrideValue : defaultValue, sizeof defaultValue);
        }
    }

    Float4 defaultValue = {};
    Float4 overrideValue = {};

private:
    bool Equal(const VectorParameter& other) const override {
        // Compares the bytes of the default: unlike in Constant, 0 and -0 differ and a NaN matches
        // the same NaN.
        return name == other.name && std::memcmp(defaultValue, other.defaultValue, sizeof defaultValue) == 0;
    }
};

// Texture kinds read their texture at draw time and compute no value.
template <typename Kind>
class TextureKind : public KindBase<Kind, TextureExpression> {
public:
    // This also keeps the kinds that take a texture as input from being reported as constant.
    bool IsConstant() const override { return false; }
    bool IsChangingPerFrame() const override { return false; }
};

class Texture final : public TextureKind<Texture> {
public:
    static constexpr ExpressionId kId = ExpressionId::Texture;
    static constexpr const char* kName = "Texture";

    bool Serialize(Archive& archive) override {
        SerializeIndex(archive, textureIndex);
        return true;
    }
    // Writes nothing, so a parent that evaluates it as an input reads the zeros prepared by
    // EvaluateInput.
    void Evaluate(IMaterialRenderContext&, Float4) override {}

    // The archive only has unsigned integers, so the bits are carried over: -1 is stored as
    // 0xFFFFFFFF and comes back as -1. TextureParameter uses the same conversion.
    static void SerializeIndex(Archive& archive, int32_t& index) {
        uint32_t word = static_cast<uint32_t>(index);
        archive.SerializeInt(word);
        index = static_cast<int32_t>(word);
    }

private:
    bool Equal(const Texture& other) const override { return textureIndex == other.textureIndex; }
};

// A texture that can also be found by its name, which is archived ahead of the index.
class TextureParameter final : public TextureKind<TextureParameter> {
public:
    static constexpr ExpressionId kId = ExpressionId::TextureParameter;
    static constexpr const char* kName = "TextureParameter";

    bool Serialize(Archive& archive) override {
        archive.SerializeString(name);
        Texture::SerializeIndex(archive, textureIndex);
        return true;
    }
    void Evaluate(IMaterialRenderContext&, Float4) override {}
    void GetTexture(IMaterialRenderContext& context, TextureHandle& out) override {
        // The name is used only when there is neither a resolved texture nor an index. In all
        // other cases the base class decides.
        if (resolved == nullptr && textureIndex == -1) {
            context.GetTextureByName(Name(name), out);
            return;
        }
        // The qualified call reaches the base version; a plain one would call this method again.
        TextureExpression::GetTexture(context, out);
    }

    std::string name;

private:
    bool Equal(const TextureParameter& other) const override {
        return textureIndex == other.textureIndex && name == other.name;
    }
};

// Its value is the flip-book frame the render side leaves in w, spread over x, y and z.
class FlipBookTextureParameter final : public TextureKind<FlipBookTextureParameter> {
public:
    static constexpr ExpressionId kId = ExpressionId::FlipBookTextureParameter;
    static constexpr const char* kName = "FlipBookTextureParameter";

    // Nothing is transferred, textureIndex included.
    bool Serialize(Archive&) override { return true; }
    // Reads out before writing it, so w must be set by the caller. Evaluated as the input of
    // another node, it finds the zero from EvaluateInput.
    void Evaluate(IMaterialRenderContext&, Float4 out) override { out[0] = out[1] = out[2] = out[3]; }

private:
    bool Equal(const FlipBookTextureParameter& other) const override { return textureIndex == other.textureIndex; }
};

// Returns the concrete kind, so that the Make functions can fill in its fields before it is handed
// out as a general expression.
template <typename Kind>
zubo::RefPtr<Kind> New() {
    return zubo::RefPtr<Kind>(new Kind);
}

template <typename Op>
ExpressionRef MakeUnaryOf(ExpressionRef input) {
    auto made = New<Unary<Op>>();
    made->input = std::move(input);
    return made;
}

// Shared last step for the kinds derived from TwoInputs; fields of their own are set before the
// call.
template <typename Kind>
ExpressionRef WithInputs(zubo::RefPtr<Kind> made, ExpressionRef a, ExpressionRef b) {
    made->a = std::move(a);
    made->b = std::move(b);
    return made;
}

}  // namespace

// Builds a kind that needs nothing but one input. The ids must match the Op types above.
ExpressionRef MakeUnary(ExpressionId id, ExpressionRef input) {
    switch (id) {
        case ExpressionId::Abs:
            return MakeUnaryOf<AbsOp>(std::move(input));
        case ExpressionId::Ceil:
            return MakeUnaryOf<CeilOp>(std::move(input));
        case ExpressionId::Floor:
            return MakeUnaryOf<FloorOp>(std::move(input));
        case ExpressionId::Frac:
            return MakeUnaryOf<FracOp>(std::move(input));
        case ExpressionId::Periodic:
            return MakeUnaryOf<PeriodicOp>(std::move(input));
        case ExpressionId::SquareRoot:
            return MakeUnaryOf<SquareRootOp>(std::move(input));
        case ExpressionId::Logarithm2:
            return MakeUnaryOf<Logarithm2Op>(std::move(input));
        case ExpressionId::Length:
            return MakeUnaryOf<LengthOp>(std::move(input));
        // Saturate is a class of its own and not a Unary, so it is filled in here.
        case ExpressionId::Saturate: {
            auto made = New<Saturate>();
            made->input = std::move(input);
            return made;
        }
        // Null for every other id, even for Sine, which has one input but also needs its flag and
        // so has its own maker.
        default:
            return nullptr;
    }
}

ExpressionRef MakeBinary(ExpressionId id, ExpressionRef a, ExpressionRef b) {
    switch (id) {
        case ExpressionId::Min:
            return WithInputs(New<Binary<MinOp>>(), std::move(a), std::move(b));
        case ExpressionId::Max:
            return WithInputs(New<Binary<MaxOp>>(), std::move(a), std::move(b));
        case ExpressionId::Fmod:
            return WithInputs(New<Binary<FmodOp>>(), std::move(a), std::move(b));
        // Null for other ids. FoldedMath and AppendVector have two inputs as well, but need a
        // further argument and have their own makers.
        default:
            return nullptr;
    }
}

ExpressionRef MakeFoldedMath(ExpressionRef a, ExpressionRef b, uint8_t op) {
    auto made = New<FoldedMath>();
    // 0 adds, 1 subtracts, 2 multiplies, 3 divides and 4 gives the dot product.
    made->op = op;
    return WithInputs(made, std::move(a), std::move(b));
}

ExpressionRef MakeAppendVector(ExpressionRef a, ExpressionRef b, uint32_t countOfA) {
    auto made = New<AppendVector>();
    // A count above four is evaluated as four, but Serialize then reports failure.
    made->countOfA = countOfA;
    return WithInputs(made, std::move(a), std::move(b));
}

ExpressionRef MakeClamp(ExpressionRef input, ExpressionRef min, ExpressionRef max) {
    auto made = New<Clamp>();
    made->input = std::move(input);
    made->min = std::move(min);
    made->max = std::move(max);
    return made;
}

ExpressionRef MakeSine(ExpressionRef input, bool cosine) {
    auto made = New<Sine>();
    made->input = std::move(input);
    made->cosine = cosine;
    return made;
}

// The pointer must lead to four floats, which are copied.
ExpressionRef MakeConstant(const float value[4], uint8_t valueType) {
    auto made = New<Constant>();
    std::memcpy(made->value, value, sizeof made->value);
    made->valueType = valueType;
    return made;
}

ExpressionRef MakeComponentSwizzle(ExpressionRef input, const uint8_t indices[4], uint8_t count) {
    auto made = New<ComponentSwizzle>();
    made->input = std::move(input);
    // Four indices are copied whatever count says, so the array must hold four.
    std::memcpy(made->indices, indices, 4);
    made->count = count;
    return made;
}

// Pass 0xFFFFFFFF as valueIndex to play the animation at curveIndex; any other value makes the
// node ask the context for a ready value.
ExpressionRef MakeCurve(uint32_t curveIndex, uint32_t valueIndex) {
    auto made = New<Curve>();
    made->curveIndex = curveIndex;
    made->valueIndex = valueIndex;
    return made;
}

// Two separate returns, because the clocks are unrelated types that share only the general
// expression reference.
ExpressionRef MakeTime(bool real) {
    if (real) {
        return New<Clock<ExpressionId::RealTime>>();
    }
    return New<Clock<ExpressionId::Time>>();
}

ExpressionRef MakeScalarParameter(const std::string& name, float defaultValue) {
    auto made = New<ScalarParameter>();
    made->name = name;
    // Must be the same hash SerializeName computes, so that parameters built here and parameters
    // read from an archive are looked up alike.
    made->nameHash = zubo::common::HashString(name.c_str());
    made->defaultValue = defaultValue;
    return made;
}

ExpressionRef MakeVectorParameter(const std::string& name, const float defaultValue[4]) {
    auto made = New<VectorParameter>();
    made->name = name;
    made->nameHash = zubo::common::HashString(name.c_str());
    // Four floats are copied, so the caller's array need not outlive the call.
    std::memcpy(made->defaultValue, defaultValue, sizeof made->defaultValue);
    return made;
}

ExpressionRef MakeTexture(int32_t textureIndex) {
    auto made = New<Texture>();
    made->textureIndex = textureIndex;
    return made;
}

// An index of -1 leaves the texture to be found by name when it is asked for, unless one has been
// resolved by then.
ExpressionRef MakeTextureParameter(const std::string& name, int32_t textureIndex) {
    auto made = New<TextureParameter>();
    made->name = name;
    made->textureIndex = textureIndex;
    return made;
}

ExpressionRef MakeFlipBookTextureParameter(int32_t textureIndex) {
    auto made = New<FlipBookTextureParameter>();
    made->textureIndex = textureIndex;
    return made;
}

// A texture already resolved on the node wins; otherwise the context is asked by index.
void TextureExpression::GetTexture(IMaterialRenderContext& context, TextureHandle& out) {
    if (resolved != nullptr) {
        out = resolved;
        return;
    }
    context.GetTexture(textureIndex, out);
}

const UniformExpressionType* FindExpressionType(uint32_t id) {
    // Filled once, before the first archive is read.
    static const std::array<const UniformExpressionType*, kKindCount> table = [] {
        // Starts with null entries, so an id that no kind claims is reported as unknown.
        std::array<const UniformExpressionType*, kKindCount> types = {};
        for (const UniformExpressionType* type : {&KindRecord<Unary<AbsOp>>::Get(),
                                                  &KindRecord<Unary<CeilOp>>::Get(),
                                                  &KindRecord<Unary<FloorOp>>::Get(),
                                                  &KindRecord<Unary<FracOp>>::Get(),
                                                  &KindRecord<Unary<PeriodicOp>>::Get(),
                                                  &KindRecord<Unary<SquareRootOp>>::Get(),
                                                  &KindRecord<Unary<Logarithm2Op>>::Get(),
                                                  &KindRecord<Unary<LengthOp>>::Get(),
                                                  &KindRecord<Saturate>::Get(),
                                                  &KindRecord<Sine>::Get(),
                                                  &KindRecord<Binary<MinOp>>::Get(),
                                                  &KindRecord<Binary<MaxOp>>::Get(),
                                                  &KindRecord<Binary<FmodOp>>::Get(),
                                                  &KindRecord<FoldedMath>::Get(),
                                                  &KindRecord<AppendVector>::Get(),
                                                  &KindRecord<Clamp>::Get(),
                                                  &KindRecord<Constant>::Get(),
                                                  &KindRecord<ComponentSwizzle>::Get(),
                                                  &KindRecord<Curve>::Get(),
                                                  &KindRecord<Clock<ExpressionId::Time>>::Get(),
                                                  &KindRecord<Clock<ExpressionId::RealTime>>::Get(),
                                                  &KindRecord<ScalarParameter>::Get(),
                                                  &KindRecord<VectorParameter>::Get(),
                                                  &KindRecord<Texture>::Get(),
                                                  &KindRecord<TextureParameter>::Get(),
                                                  &KindRecord<FlipBookTextureParameter>::Get()}) {
            // The id is used as the index without a check, so each kind needs a unique id below
            // kKindCount; of two kinds with one id, the later would replace the earlier.
            types[type->id] = type;
        }
        return types;
    }();
    // An id beyond the table gives null, which the caller has to test before it uses the factory.
    return id < kKindCount ? table[id] : nullptr;
}

}  // namespace Vespra
