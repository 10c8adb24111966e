/*
 * Checks how a SpaceNode turns local placements into world ones and back, under parents that are
 * moved, turned, scaled, flattened to zero scale, or absent. The table-driven tests convert plain
 * float records with ToTransform and compare the node's answer through the Near helpers, while the
 * others work out their numbers in place. The fixture keeps the root nodes it makes and releases
 * them after each test; children are linked below a root and left to it. Vectors are rows: a point
 * is scaled, multiplied by the rotation on its right and then translated, so row 3 of a matrix
 * holds the translation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/math3d/quaternion.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

using math3d::Matrix3;
using math3d::Transform;

// A placement as bare arrays, so that the included tables can be plain nested braces. The rotation
// in r is stored row by row, which M relies on when it unpacks it.
struct Record {
    float t[3];
    float r[9];
    float s[3];
};
// The flags go to the child as its inherit mask, and expected is the world placement that the
// child must then report.
struct CompositionCase {
    Record parent, child;
    uint32_t flags;
    Record expected;
};
// Here expected is the local record: composed with parent, it has to give world again.
struct RelativeCase {
    Record parent, world, expected;
};
// The point is given in the parent's space and expected is the same point in the node's own space.
struct InvertCase {
    Record record;
    float point[3];
    float expected[3];
};
// Both results start from the same record and use the same direction and angle; origin matters for
// the ray alone.
struct RotationCase {
    Record record;
    float origin[3];
    float direction[3];
    float angle;
    Record aroundAxis, aroundRay;
};
// Two checks share one parent. The local fields are what the separate world setters must store to
// reach target; position, forward and up are the arguments of SetPlacement, whose local result is
// placed.
struct WorldSetterCase {
    Record parent, target;
    float localTranslation[3];
    float localRotation[9];
    float localScale[3];
    float position[3];
    float forward[3];
    float up[3];
    Record placed;
};

// numpy and scipy (tests/fixtures/world/make_node_transform_expectations.py) stand behind these.
#include "node_transform_expectations.inc"

constexpr float kTolerance = 2e-4f;

Vector3 V(const float (&v)[3]) { return {v[0], v[1], v[2]}; }

Matrix3 M(const float (&r)[9]) {
    Matrix3 m;
    // Dividing by 3 gives the row and the remainder gives the column, so element 7 lands in row 2,
    // column 1.
    for (int i = 0; i < 9; ++i)
        m.m[i / 3][i % 3] = r[i];
    return m;
}

Transform ToTransform(const Record& record) {
    Transform t;
    t.translation = V(record.t);
    t.scale = V(record.s);
    t.SetRotation(M(record.r));
    return t;
}

// The tolerance is absolute up to a size of 1 and relative above it, measured on b: an expected
// 1000 allows a difference of 0.2, an expected 0.01 still allows 0.0002. The expected value
// therefore belongs in the second argument. A NaN on either side makes the comparison false, so it
// counts as a mismatch.
bool Close(float a, float b) { return std::fabs(a - b) <= kTolerance * std::max(1.0f, std::fabs(b)); }

::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected) {
    for (int i = 0; i < 3; ++i) {
        if (!Close(actual[i], expected[i]))
            return ::testing::AssertionFailure() << "component " << i << ": " << actual[i] << " vs " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RotationNear(const Matrix3& actual, const Matrix3& expected) {
    for (int i = 0; i < 9; ++i) {
        if (!Close(actual.m[i / 3][i % 3], expected.m[i / 3][i % 3]))
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << actual.m[i / 3][i % 3] << " vs " << expected.m[i / 3][i % 3];
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RecordNear(const Transform& actual, const Record& expected) {
    // The parts are compared in turn and the first mismatch returns, with the part's name appended
    // to the component message. A wrong translation therefore hides a wrong rotation or scale in
    // the same record.
    if (auto r = VectorNear(actual.translation, V(expected.t)); !r)
        return r << " (translation)";
    if (auto r = RotationNear(actual.rotation, M(expected.r)); !r)
        return r << " (rotation)";
    if (auto r = VectorNear(actual.scale, V(expected.s)); !r)
        return r << " (scale)";
    return ::testing::AssertionSuccess();
}

// Both overloads reject NaN as well as the two infinities, since isfinite is false for all of
// them.
bool Finite(const Transform& t) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(t.translation[i]) || !std::isfinite(t.scale[i]))
            return false;
        for (int j = 0; j < 3; ++j) {
            if (!std::isfinite(t.rotation.m[i][j]))
                return false;
        }
    }
    return true;
}

bool Finite(const Matrix& m) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m.Data()[i]))
            return false;
    }
    return true;
}

// Roots holds the nodes that TearDown must release. A node made by Root that is later linked below
// another one would have to leave this list first, or it would have two owners.
class SpaceNodeTransformTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (SpaceNode* node : roots)
            node->Release();
    }
    SpaceNode* Root(const char* name = nullptr) {
        roots.push_back(SpaceNode::Create(name));
        return roots.back();
    }
    // A node placed at the record in world space, with a child at the identity.
    SpaceNode* ParentAt(const Transform& placement, SpaceNode** child, uint32_t flags = INHERIT_ALL_FLAG) {
        // The parent is placed and updated before the child is linked, so the child starts out
        // below a parent whose world data is current. The inherit mask is also set before the
        // link, so that linking already sees it.
        SpaceNode* parent = Root("parent");
        parent->SetWorldTransform(placement);
        parent->UpdateWorld();
        *child = SpaceNode::Create("child");
        (*child)->SetInheritFlag(flags);
        // With false the child's local record stays as it is and its world placement follows from
        // the parent; true, used further down, keeps the world placement instead. EXPECT is needed
        // here because the ASSERT macros return without a value and so work only in void
        // functions.
        EXPECT_TRUE(parent->AddChild(static_cast<ISpaceNode*>(*child), false));
        return parent;
    }

    std::vector<SpaceNode*> roots;
};

TEST_F(SpaceNodeTransformTest, WorldPlacementFollowsTheParentByTheInheritFlags) {
    for (const CompositionCase& c : kCompositionCases) {
        SCOPED_TRACE("inherit flags " + std::to_string(c.flags));
        SpaceNode* child = nullptr;
        ParentAt(ToTransform(c.parent), &child, c.flags);
        child->SetTransform(ToTransform(c.child));
        EXPECT_TRUE(RecordNear(child->GetWorldTransform(), c.expected));
        // The local origin has nothing to scale or turn, so it must land exactly on the world
        // translation, within the tolerance.
        EXPECT_TRUE(VectorNear(child->LocalToWorld({}), V(c.expected.t)));
    }
}

TEST_F(SpaceNodeTransformTest, AWorldPlacementBecomesRelativeToTheParent) {
    for (const RelativeCase& c : kRelativeCases) {
        SpaceNode* child = nullptr;
        ParentAt(ToTransform(c.parent), &child);
        child->SetWorldTransform(ToTransform(c.world));
        EXPECT_TRUE(RecordNear(child->GetTransform(), c.expected));
        // A round trip: the local record derived from the world one must compose back to it.
        EXPECT_TRUE(RecordNear(child->GetWorldTransform(), c.world)) << "the world record is the one given";

        // ParentAt records the parent and not the child, so the last root is the parent made a few
        // lines above.
        SpaceNode* parent = roots.back();
        SpaceNode* kept = SpaceNode::Create("kept");
        // The node has no parent yet, so its local and world records agree here. Linking with true
        // then has to rewrite the local one, which must match what SetWorldTransform produced for
        // the first child.
        kept->SetWorldTransform(ToTransform(c.world));
        ASSERT_TRUE(parent->AddChild(static_cast<ISpaceNode*>(kept), true));
        EXPECT_TRUE(RecordNear(kept->GetTransform(), c.expected)) << "linking keeps the world placement";
    }
}

TEST_F(SpaceNodeTransformTest, ParentToLocalAppliesTheInvertedRecord) {
    for (const InvertCase& c : kInvertCases) {
        SpaceNode* node = Root();
        node->SetTransform(ToTransform(c.record));
        EXPECT_TRUE(VectorNear(node->ParentToLocal(V(c.point)), V(c.expected)));
        // The opposite direction, checked on the origin: it goes to the record's translation
        // whatever the rotation and scale are.
        EXPECT_TRUE(VectorNear(node->LocalToParent({}), V(c.record.t)));
    }
}

TEST_F(SpaceNodeTransformTest, RotationsAboutAnAxisAndARay) {
    for (const RotationCase& c : kRotationCases) {
        SpaceNode* axis = Root();
        axis->SetTransform(ToTransform(c.record));
        axis->RotateAxis(V(c.direction), c.angle);
        EXPECT_TRUE(RecordNear(axis->GetTransform(), c.aroundAxis));

        SpaceNode* ray = Root();
        ray->SetTransform(ToTransform(c.record));
        ray->RotateAroundRay(V(c.origin), V(c.direction), c.angle);
        EXPECT_TRUE(RecordNear(ray->GetTransform(), c.aroundRay));

        // Turning about the node's own axes is turning about the rows of its rotation.
        using Turn = void (SpaceNode::*)(float);
        // A table of member pointers lets the loop index pair each turn with its axis: row 0 with
        // RotateX, row 1 with RotateY, row 2 with RotateZ.
        const Turn turns[] = {&SpaceNode::RotateX, &SpaceNode::RotateY, &SpaceNode::RotateZ};
        for (int row = 0; row < 3; ++row) {
            SpaceNode* own = Root();
            SpaceNode* reference = Root();
            own->SetTransform(ToTransform(c.record));
            reference->SetTransform(ToTransform(c.record));
            (own->*turns[row])(c.angle);
            // The axis comes from the case's record and not from a node that has already turned.
            // Each row is the node's own axis expressed in the parent's space, which is where
            // RotateAxis takes its axis.
            reference->RotateAxis(ToTransform(c.record).rotation.GetRow(row), c.angle);
            EXPECT_TRUE(RotationNear(own->GetRotation(), reference->GetRotation()));
        }
    }
}

// Far from the origin a float point plus a short axis is the point again: the axis is turned into the
// parent's space as a direction, so it keeps its digits.
TEST_F(SpaceNodeTransformTest, ARayInTheWorldFarFromTheOriginKeepsItsDirection) {
    Transform placement;
    placement.translation = {1000000.0f, 0.0f, 0.0f};
    SpaceNode* child = nullptr;
    ParentAt(placement, &child);
    // Seen from the parent, the ray passes through the origin along y, and the child stands 5
    // units along z. A quarter turn therefore carries (0, 0, 5) to (5, 0, 0). The direction is
    // 0.03 long and the node still has to turn by the full angle, so its length must not enter the
    // result.
    child->SetPosition({0.0f, 0.0f, 5.0f});
    child->RotateAroundRayInWorld({1000000.0f, 0.0f, 0.0f}, {0.0f, 0.03f, 0.0f}, 1.5707963f);
    EXPECT_TRUE(VectorNear(child->GetPosition(), {5.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(RotationNear(child->GetRotation(), Matrix3::FromMatrix4(Matrix::MakeRotationY(1.5707963f))));
}

TEST_F(SpaceNodeTransformTest, WorldSettersUnderARotatedScaledParent) {
    for (const WorldSetterCase& c : kWorldSetterCases) {
        SpaceNode* child = nullptr;
        SpaceNode* parent = ParentAt(ToTransform(c.parent), &child);
        // Position, rotation and scale are written one after the other on the same child, and each
        // local part is checked right after its own setter.
        child->SetWorldPosition(V(c.target.t));
        EXPECT_TRUE(VectorNear(child->GetPosition(), V(c.localTranslation)));
        child->SetWorldRotation(M(c.target.r));
        EXPECT_TRUE(RotationNear(child->GetRotation(), M(c.localRotation)));
        child->SetWorldScale(V(c.target.s));
        EXPECT_TRUE(VectorNear(child->GetScale(), V(c.localScale)));
        // After the parent's update the target point must come back as the world position, and as
        // the origin of the child's own space.
        parent->UpdateWorld();
        EXPECT_TRUE(VectorNear(child->GetWorldPosition(), V(c.target.t)));
        EXPECT_TRUE(VectorNear(child->WorldToLocal(V(c.target.t)), {}));

        SpaceNode* placed = nullptr;
        // A fresh parent and child are used, so that nothing written by the setters above enters
        // the placement.
        ParentAt(ToTransform(c.parent), &placed);
        placed->UpdateWorld();
        placed->SetPlacement(V(c.position), V(c.forward), V(c.up));
        EXPECT_TRUE(RecordNear(placed->GetTransform(), c.placed));
    }
}

TEST_F(SpaceNodeTransformTest, WorldMatrixUnderAParentDecomposesThroughTheInvertedParent) {
    for (const WorldSetterCase& c : kWorldSetterCases) {
        SpaceNode* child = nullptr;
        ParentAt(ToTransform(c.parent), &child);
        Transform uniform = ToTransform(c.target);
        // An equal scale on all axes commutes with any rotation, so the given matrix itself brings
        // in no shear, whatever the target's own scale was.
        uniform.scale = {1.5f, 1.5f, 1.5f};
        const Matrix given = uniform.ToMatrix();
        child->SetWorldMatrix(given);
        // The comparison is exact: a matrix recomposed from the decomposed local record could
        // differ in the last digits or lose shear.
        EXPECT_EQ(child->GetWorldMatrix(), given) << "the given matrix is kept until the next flush";

        Transform parentInverse = ToTransform(c.parent);
        // The inverse is taken on the record and then made into a matrix. A record has one
        // rotation and one scale per axis, so under an uneven scale with a rotation this can
        // differ from inverting the parent's matrix, and the expected value has to take the same
        // route as the node.
        parentInverse.Invert();
        Transform expected;
        // With row vectors, world equals local times parent, so the inverse of the parent goes on
        // the right.
        expected.FromMatrix(given * parentInverse.ToMatrix());
        const Transform& local = child->GetTransform();
        EXPECT_TRUE(VectorNear(local.translation, expected.translation));
        EXPECT_TRUE(RotationNear(local.rotation, expected.rotation));
        EXPECT_TRUE(VectorNear(local.scale, expected.scale));
    }
}

TEST_F(SpaceNodeTransformTest, LocalMatrixOfRandomPlacementsRecomposes) {
    // A fixed seed gives the same sequence in each run, so a failing case number can be
    // reproduced.
    uint32_t state = 12345;
    auto next = [&state] {
        // The 32-bit product wraps on purpose, which is well defined for unsigned values. The top
        // 24 bits fit a float exactly and are mapped to the range from -1 up to, but not
        // including, 1. The first state is 87628868; shifted it is 342300, which gives about
        // -0.959.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    for (int i = 0; i < 32; ++i) {
        // The order in which constructor arguments in parentheses are evaluated is open, so which
        // draw becomes which component may vary between compilers. The braced lists below draw
        // from left to right.
        Quaternion q(next(), next(), next(), next());
        q.Normalize();
        Transform placement;
        placement.translation = {next() * 10, next() * 10, next() * 10};
        // Each factor lies between 0.2 and 2.2, so no axis is flat or mirrored and the matrix has
        // an inverse.
        placement.scale = {1.2f + next(), 1.2f + next(), 1.2f + next()};
        placement.SetRotation(Matrix3::FromMatrix4(Matrix::FromQuaternion(q)));
        const Matrix input = placement.ToMatrix();
        SpaceNode* node = Root();
        node->SetLocalMatrix(input);
        const Matrix output = node->GetLocalMatrix();
        for (int k = 0; k < 16; ++k)
            EXPECT_TRUE(Close(output.Data()[k], input.Data()[k])) << "case " << i << " element " << k;
        Matrix inverse;
        ASSERT_TRUE(node->GetInverseLocalMatrix(inverse));
        EXPECT_TRUE((input * inverse).NearlyEquals(Matrix::Identity()));
    }
}

TEST_F(SpaceNodeTransformTest, PositionUnderARotatedParent) {
    SpaceNode* child = nullptr;
    Transform turned;
    turned.translation = {1, 2, 3};
    turned.SetRotation(Matrix3::FromMatrix4(Matrix::MakeRotationY(1.5707963f)));
    SpaceNode* parent = ParentAt(turned, &child);
    child->SetPosition({0, 0, 1});
    parent->UpdateWorld();
    // The parent has unit scale, so rotating and adding the translation is enough: (0, 0, 1) turns
    // to (1, 0, 0) and ends near (2, 2, 3).
    EXPECT_TRUE(VectorNear(child->GetWorldPosition(), Vector3{0, 0, 1} * turned.rotation + turned.translation));
    child->SetWorldPosition({7, 8, 9});
    parent->UpdateWorld();
    EXPECT_TRUE(VectorNear(child->GetWorldPosition(), {7, 8, 9}));

    SpaceNode* free = nullptr;
    // With no inherit flags the parent's turn and offset must not enter the conversion, so the
    // point is stored unchanged and compared exactly.
    ParentAt(turned, &free, 0);
    free->SetWorldPosition({7, 8, 9});
    EXPECT_EQ(free->GetPosition(), (Vector3{7, 8, 9})) << "without inheritance the point is the local one";
}

TEST_F(SpaceNodeTransformTest, ANodeWithoutAParentFollowsItsOwnLocalPlacement) {
    SpaceNode* node = Root();
    node->SetPosition({1, 2, 3});
    EXPECT_EQ(node->GetWorldPosition(), (Vector3{1, 2, 3}));
    node->SetScale({2, 2, 2});
    // The step is in local units: 1 along x at scale 2 moves the node by 2, from x = 1 to x = 3.
    node->Slide({1, 0, 0});
    EXPECT_TRUE(VectorNear(node->GetWorldPosition(), {3, 2, 3})) << "a step of the local x axis, scaled";
    EXPECT_EQ(node->GetWorldScale(), (Vector3{2, 2, 2}));
    node->RotateY(1.5707963f);
    // The local point is scaled to (2, 0, 0), turned, and then moved by (3, 2, 3). RotateY must
    // leave the position alone for this to hold.
    EXPECT_TRUE(VectorNear(node->LocalToWorld({1, 0, 0}), Vector3{2, 0, 0} * node->GetRotation() + Vector3{3, 2, 3}));
    EXPECT_TRUE(VectorNear(node->WorldToLocal(node->GetWorldPosition()), {0, 0, 0}));
}

// A read of the matrices after a write sees the write, whichever setter wrote and however the node read
// its matrices before; a child under a clean parent reads its own change at once.
TEST_F(SpaceNodeTransformTest, TheMatricesReadAfterAWriteSeeTheWrite) {
    SpaceNode* child = nullptr;
    Transform placed;
    placed.translation = {1, 2, 3};
    SpaceNode* parent = ParentAt(placed, &child);
    // The parent goes first and ends at (6, 3, 3), so the child's starting position also shows
    // whether it picked up the parent's changes.
    for (SpaceNode* node : {parent, child}) {
        // The results are dropped: these reads fill both matrix caches, so that a setter that
        // forgot to mark them stale would be caught below.
        node->GetWorldMatrix();
        node->GetInverseWorldMatrix();
        const Vector3 before = node->GetWorldPosition();
        node->SetPosition(node->GetPosition() + Vector3{5, 0, 0});
        EXPECT_TRUE(VectorNear(node->GetWorldMatrix().GetRow(3), before + Vector3{5, 0, 0})) << node->GetName();
        EXPECT_TRUE(VectorNear(node->WorldToLocal(before + Vector3{5, 0, 0}), {0, 0, 0})) << node->GetName();
        node->Slide({0, 1, 0});
        EXPECT_TRUE(VectorNear(node->LocalToWorld({0, 0, 0}), before + Vector3{5, 1, 0})) << node->GetName();
        node->SetScale({2, 2, 2});
        EXPECT_TRUE(VectorNear(node->GetWorldMatrix().GetRow(0), {2, 0, 0})) << node->GetName();
        // Back to unit scale before the child's round, otherwise its step of 5 would cover 10 in
        // the world.
        node->SetScale({1, 1, 1});
    }
}

// A child read right after its parent (or a grandparent) moved stands where the moved parent puts it, its
// matrix too, without waiting for the parent's own update.
TEST_F(SpaceNodeTransformTest, AChildOfAMovedParentFollowsItAtOnce) {
    SpaceNode* child = nullptr;
    SpaceNode* parent = ParentAt(Transform(), &child);
    SpaceNode* grandchild = SpaceNode::Create("grandchild");
    ASSERT_TRUE(child->AddChild(static_cast<ISpaceNode*>(grandchild), false));
    child->SetPosition({1, 0, 0});
    grandchild->SetPosition({0, 2, 0});
    EXPECT_EQ(child->GetWorldPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(grandchild->GetWorldMatrix().GetRow(3), (Vector3{1, 2, 0}));
    // The child stands 1 to the right of its parent, so 10 becomes 11. The next move to 20 is read
    // from two levels down, where the offsets add up to (21, 2, 0).
    parent->SetWorldPosition({10, 0, 0});
    EXPECT_EQ(child->GetWorldPosition(), (Vector3{11, 0, 0}));
    parent->SetPosition({20, 0, 0});
    EXPECT_EQ(grandchild->GetWorldMatrix().GetRow(3), (Vector3{21, 2, 0}));
    EXPECT_EQ(grandchild->GetWorldPosition(), (Vector3{21, 2, 0}));
    // The test never updates the parent after moving it, so the reads of its descendants must have
    // left it up to date too.
    EXPECT_FALSE(parent->IsWorldDirty());
}

TEST_F(SpaceNodeTransformTest, PlacementWithForwardAlongUpUsesTheSubstituteAxis) {
    SpaceNode* node = Root();
    // Forward and up are parallel, so their cross product is zero and gives no side axis. Forward
    // is also 2 long and must come out as a unit vector in row 2.
    node->SetPlacement({1, 2, 3}, {0, 2, 0}, {0, 1, 0});
    const Matrix3& r = node->GetWorldRotation();
    EXPECT_TRUE(VectorNear(r.GetRow(2), {0, 1, 0}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Close(r.GetRow(i).Length(), 1.0f));
        // The rows (0, 1), (1, 2) and (2, 0) are tested, which covers all three pairs.
        EXPECT_TRUE(Close(r.GetRow(i).Dot(r.GetRow((i + 1) % 3)), 0.0f));
    }
    // The triple product is 1 for a pure rotation and would be -1 if the substitute axis had
    // mirrored the basis.
    EXPECT_TRUE(Close(r.GetRow(0).Cross(r.GetRow(1)).Dot(r.GetRow(2)), 1.0f)) << "a left-handed basis";
    EXPECT_EQ(node->GetWorldPosition(), (Vector3{1, 2, 3}));
}

TEST_F(SpaceNodeTransformTest, AZeroRayDirectionChangesNothing) {
    SpaceNode* node = Root();
    node->SetPosition({1, 2, 3});
    // Flushing first clears the change mark left by SetPosition, so that a mark seen afterwards
    // could come only from the rotation.
    ASSERT_TRUE(node->Flush());
    // The direction is not exactly zero, only about 0.00007 long, so an exact comparison with zero
    // would let this turn through.
    node->RotateAroundRay({0, 0, 0}, {0.00005f, -0.00005f, 0.0f}, 1.0f);
    EXPECT_FALSE(node->IsChanged());
    EXPECT_EQ(node->GetPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(node->GetTransform().flags, 0u);
}

TEST_F(SpaceNodeTransformTest, ScaleWithinTheToleranceLeavesTheMatrixUnscaled) {
    SpaceNode* node = Root();
    // A factor that is off by 0.00005 counts as 1 and the matrix must equal the identity exactly;
    // one that is off by 0.0002 must show up in it.
    node->SetScale({1.0f, 1.00005f, 1.0f});
    EXPECT_EQ(node->GetLocalMatrix(), Matrix::Identity());
    node->SetScale({1.0f, 1.0002f, 1.0f});
    EXPECT_NE(node->GetLocalMatrix(), Matrix::Identity());
    EXPECT_FALSE(node->IsMirrored());
    node->SetScale({-1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(node->IsMirrored());
}

TEST_F(SpaceNodeTransformTest, AZeroScaleParentPutsNoInfinityIntoTheRecordsOrCaches) {
    struct Step {
        const char* name;
        void (*run)(SpaceNode& child);
    };
    // Lambdas without captures convert to plain function pointers, so the setters fit one table
    // and each of them runs against a fresh flat parent.
    const Step steps[] = {
        {"SetWorldScale",
         [](SpaceNode& c) {
             c.SetWorldScale({2, 2, 2});
         }},
        {"SetWorldPosition",
         [](SpaceNode& c) {
             c.SetWorldPosition({1, 2, 3});
         }},
        {"SetWorldTransform", [](SpaceNode& c) { c.SetWorldTransform(Transform()); }},
        {"SetWorldMatrix", [](SpaceNode& c) { c.SetWorldMatrix(Matrix::MakeTranslation(1, 2, 3)); }},
        {"SetPlacement",
         [](SpaceNode& c) {
             c.SetPlacement({1, 2, 3}, {0, 0, 1}, {0, 1, 0});
         }},
        {"RotateAroundRayInWorld",
         [](SpaceNode& c) {
             c.RotateAroundRayInWorld({1, 0, 0}, {0, 1, 0}, 0.5f);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Transform flat;
        // The y factor is zero, so any conversion into this parent's space that divides by it
        // would give infinity or NaN. The turn about x mixes the flat axis with z.
        flat.scale = {2.0f, 0.0f, 3.0f};
        flat.SetRotation(Matrix3::FromMatrix4(Matrix::MakeRotationX(0.3f)));
        SpaceNode* child = nullptr;
        SpaceNode* parent = ParentAt(flat, &child);
        child->SetScale({4, 5, 6});
        parent->UpdateWorld();
        step.run(*child);
        // A second update after the setter carries a bad value in the child's record on into the
        // world data and matrices read below.
        parent->UpdateWorld();
        EXPECT_TRUE(Finite(child->GetTransform()));
        EXPECT_TRUE(Finite(child->GetWorldTransform()));
        EXPECT_TRUE(Finite(child->GetWorldMatrix()));
        EXPECT_TRUE(Finite(child->GetInverseWorldMatrix()));
        EXPECT_TRUE(Finite(parent->GetInverseWorldMatrix()));
        Matrix inverseLocal;
        // A flat matrix has no true inverse, yet the call must still report success and deliver
        // finite numbers.
        EXPECT_TRUE(parent->GetInverseLocalMatrix(inverseLocal));
        EXPECT_TRUE(Finite(inverseLocal));
    }

    SpaceNode* child = nullptr;
    Transform flat;
    flat.scale = {2.0f, 0.0f, 3.0f};
    ParentAt(flat, &child);
    child->SetScale({4, 5, 6});
    // Per axis, 8 / 2 gives 4 and 9 / 3 gives 3, while y cannot be solved over 0 and stays 5.
    child->SetWorldScale({8, 8, 9});
    EXPECT_EQ(child->GetScale(), (Vector3{4, 5, 3})) << "the component over a zero factor keeps its value";
}

}  // namespace
}  // namespace zubo::world
