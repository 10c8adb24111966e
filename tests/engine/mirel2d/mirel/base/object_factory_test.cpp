/*
 * Checks the process-wide registry that builds objects from names: a record is registered under a
 * name, createObject looks the name up and runs that record's maker, and the kind number stored in
 * the object tells which maker ran. Nothing here takes a registration back, so the two tests that
 * register use different names.
 */
#include "engine/mirel2d/mirel/base/object_factory.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {
namespace {

class Made : public Ref {
public:
    explicit Made(int kind) : kind(kind) {}
    int kind;
};

Ref* MakeFirst() { return new Made(1); }
Ref* MakeSecond() { return new Made(2); }

// Takes over the caller's reference: the kind is read before the release, which destroys the
// object. Null gives 0, a kind no maker here uses.
int KindOf(Ref* object) {
    int kind = object != nullptr ? static_cast<Made*>(object)->kind : 0;
    if (object != nullptr) {
        object->release();
    }
    return kind;
}

// The first registration of a name wins, by constructor or by registerType; a record made with
// a callable only is used through it.
TEST(ObjectFactoryTest, FirstRegistrationWins) {
    ObjectFactory& factory = *ObjectFactory::getInstance();
    ObjectFactory::TInfo first("FactoryTestButton", &MakeFirst);
    ObjectFactory::TInfo second("FactoryTestButton", &MakeSecond);
    ObjectFactory::TInfo viaCallable;
    viaCallable._class = "FactoryTestCallable";
    viaCallable.func = [] { return static_cast<Ref*>(new Made(3)); };
    factory.registerType(viaCallable);
    // The same name again with a maker of kind 4: createObject still giving 3 shows that the first
    // record stayed.
    viaCallable.func = [] { return static_cast<Ref*>(new Made(4)); };
    factory.registerType(viaCallable);

    struct Case {
        const char* name;
        int kind;
    };
    // The unknown name is asked for twice, so a first failed lookup may not change what the second
    // finds.
    const Case cases[] = {{"FactoryTestButton", 1},
                          {"FactoryTestCallable", 3},
                          {"FactoryTestUnknown", 0},
                          {"FactoryTestUnknown", 0},
                          {"", 0}};
    for (const Case& sample : cases) {
        EXPECT_EQ(KindOf(factory.createObject(sample.name)), sample.kind) << sample.name;
    }
}

// Asking for a name before it is registered does not keep the later registration out.
TEST(ObjectFactoryTest, AnUnknownNameCanBeRegisteredLater) {
    ObjectFactory& factory = *ObjectFactory::getInstance();
    EXPECT_EQ(factory.createObject("FactoryTestLate"), nullptr);
    ObjectFactory::TInfo late("FactoryTestLate", &MakeFirst);
    EXPECT_EQ(KindOf(factory.createObject("FactoryTestLate")), 1);
}

TEST(ObjectFactoryTest, RecordCopiesAndClears) {
    ObjectFactory::TInfo record;
    record._class = "X";
    record.fun = &MakeSecond;
    ObjectFactory::TInfo copy(record);
    EXPECT_EQ(copy._class, "X");
    EXPECT_EQ(copy.fun, &MakeSecond);
    ObjectFactory::TInfo assigned;
    assigned = record;
    EXPECT_EQ(KindOf(assigned.fun()), 2);
}

}  // namespace
}  // namespace mirel2d
