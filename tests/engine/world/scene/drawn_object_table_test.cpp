#include "engine/world/scene/drawn_object_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace zubo::world {
namespace {

// Stand-in addresses: the table only compares and hashes them.
const ISpaceObject* ObjectAt(uintptr_t n) { return reinterpret_cast<const ISpaceObject*>((n + 1) * 64); }
Model* ModelAt(uintptr_t n) { return reinterpret_cast<Model*>((n + 1) * 128); }
ISceneDrawable* DrawableAt(uintptr_t n) { return reinterpret_cast<ISceneDrawable*>((n + 1) * 256); }

// Frames of a seeded scene: objects come, go and come back at the same address with another way of
// drawing, while the walked list keeps its order, is shuffled, grows and shrinks, and a second list walked
// in the same frames holds the same objects back to front. Every answer by place is the answer of the
// plain look-up.
TEST(DrawnObjectTable, AnswersByPlaceMatchThePlainLookUpOverSeededFrames) {
    std::mt19937 random(155);
    DrawnObjectTable table;
    constexpr uintptr_t kObjects = 300;
    std::vector<const ISpaceObject*> list;
    for (uintptr_t n = 0; n < kObjects; ++n) {
        list.push_back(ObjectAt(n));
        if (n % 5 != 0)
            table.Set(ObjectAt(n), {n % 2 == 0 ? ModelAt(n) : nullptr, n % 2 == 0 ? nullptr : DrawableAt(n)});
    }
    for (int frame = 0; frame < 400; ++frame) {
        switch (random() % 6) {
            case 0: {
                const uintptr_t n = random() % kObjects;
                table.Erase(ObjectAt(n));
                break;
            }
            case 1: {
                const uintptr_t n = random() % kObjects;
                table.Set(ObjectAt(n), {ModelAt(n + frame), DrawableAt(n)});
                break;
            }
            case 2:
                std::swap(list[random() % list.size()], list[random() % list.size()]);
                break;
            case 3:
                list.resize(1 + random() % kObjects);
                break;
            case 4:
                list.push_back(ObjectAt(random() % (kObjects + 20)));
                break;
            default:
                break;
        }
        const std::vector<const ISpaceObject*> reversed(list.rbegin(), list.rend());
        for (const auto walk : {DrawnObjectTable::kVisibleList, DrawnObjectTable::kRenderList}) {
            const std::vector<const ISpaceObject*>& walked = walk == DrawnObjectTable::kVisibleList ? reversed : list;
            for (size_t place = 0; place < walked.size(); ++place) {
                const DrawnObjectTable::Entry byPlace = table.FindAt(place, walked[place], walk);
                const DrawnObjectTable::Entry plain = table.Find(walked[place]);
                ASSERT_EQ(byPlace.model, plain.model) << "frame " << frame << " walk " << walk << " place " << place;
                ASSERT_EQ(byPlace.drawable, plain.drawable)
                    << "frame " << frame << " walk " << walk << " place " << place;
            }
        }
    }
}

TEST(DrawnObjectTable, AnObjectThatLeftDrawsNothingEvenWhereItsPlaceWasRemembered) {
    DrawnObjectTable table;
    table.Set(ObjectAt(1), {ModelAt(1), nullptr});
    EXPECT_EQ(table.FindAt(0, ObjectAt(1)).model, ModelAt(1));
    table.Erase(ObjectAt(1));
    EXPECT_EQ(table.FindAt(0, ObjectAt(1)).model, nullptr);
    // Another object at the same address draws its own way.
    table.Set(ObjectAt(1), {nullptr, DrawableAt(2)});
    const DrawnObjectTable::Entry again = table.FindAt(0, ObjectAt(1));
    EXPECT_EQ(again.model, nullptr);
    EXPECT_EQ(again.drawable, DrawableAt(2));
}

}  // namespace
}  // namespace zubo::world
