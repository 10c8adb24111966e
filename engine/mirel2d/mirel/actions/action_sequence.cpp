/*
 * Joins finite actions into trees of pairs, played one after the other (Sequence) or together
 * (Spawn). A list is folded into nested pairs, and a pair retains its two parts until it is
 * destroyed. Time flows down the tree through update: Sequence turns it into the local time of the
 * part it falls in and starts and stops the parts on the way, while Spawn hands the same time to
 * both.
 */
#include "engine/mirel2d/mirel/actions/action_sequence.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_fillers.h"
#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirel2d {

namespace {

// The left fold ((a1, a2), a3)... of the actions up to the first null; one action is paired
// with an ExtraAction.
template <typename Pair>
Pair* chainOfPairs(const std::vector<FiniteTimeAction*>& list) {
    size_t count = std::find(list.begin(), list.end(), nullptr) - list.begin();
    if (count == 0) {
        return nullptr;
    }
    if (count == 1) {
        return Pair::createFromPair(list[0], ExtraAction::create());
    }
    Pair* chain = Pair::createFromPair(list[0], list[1]);
    // A pair that could not be made ends the fold, and the result is null.
    for (size_t i = 2; i < count && chain != nullptr; ++i) {
        chain = Pair::createFromPair(chain, list[i]);
    }
    return chain;
}

std::vector<FiniteTimeAction*> listOf(const Vector<FiniteTimeAction*>& actions) {
    return std::vector<FiniteTimeAction*>(actions.begin(), actions.end());
}

// The parts are still null in an object whose init refused them.
void releasePart(FiniteTimeAction* part) {
    if (part != nullptr) {
        part->release();
    }
}

// Null when either part is null: a pair holding a null part would crash its first update.
template <typename Pair, typename Part>
Pair* pairOrNull(Part* first, Part* second) {
    return first != nullptr && second != nullptr ? Pair::createFromPair(first, second) : nullptr;
}

}  // namespace

Sequence* Sequence::createFromList(std::initializer_list<FiniteTimeAction*> actions) {
    return chainOfPairs<Sequence>(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) { return chainOfPairs<Sequence>(listOf(actions)); }

Sequence* Sequence::createFromPair(FiniteTimeAction* first, FiniteTimeAction* second) {
    return autoreleasedIfInitialised(new (std::nothrow) Sequence(),
                                     [&](Sequence* made) { return made->initWithPair(first, second); });
}

Sequence::~Sequence() {
    releasePart(actions[0]);
    releasePart(actions[1]);
}

bool Sequence::initWithPair(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (first == nullptr || second == nullptr) {
        return false;
    }
    initWithDuration(first->getDuration() + second->getDuration());
    // An action given as both parts is retained twice here and released twice by the destructor.
    first->retain();
    second->retain();
    actions[0] = first;
    actions[1] = second;
    return true;
}

void Sequence::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    // The share of the time that belongs to the first part: durations 1 and 3 give 0.25.
    split = actions[0]->getDuration() / duration;
    // last is the index of the part under way, -1 while neither has been started.
    last = -1;
}

void Sequence::stop() {
    // Just the part under way needs a stop, as update stops a part when it leaves it.
    if (last != -1) {
        actions[last]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    int32_t found;
    float localTime;
    if (t < split) {
        found = 0;
        // With a split of 0 this branch is reached only by a negative t; the test avoids the
        // division by zero.
        localTime = split != 0.0f ? t / split : 1.0f;
        if (last == 1) {
            // Played back from the second part.
            actions[1]->update(0.0f);
            actions[1]->stop();
        }
    } else {
        // A t equal to split belongs to the second part. With a split of 0.25, t 0.5 gives it (0.5
        // - 0.25) / 0.75, a third of its way.
        found = 1;
        // A split of 1 means the second part has no duration, so it goes straight to its end.
        localTime = split == 1.0f ? 1.0f : (t - split) / (1.0f - split);
        if (last == -1) {
            // The first part was skipped: it still runs, all at once.
            actions[0]->startWithTarget(target);
            actions[0]->update(1.0f);
            actions[0]->stop();
        } else if (last == 0) {
            // The last update may have fallen short of the border, so the first part is brought to
            // its exact end before it stops.
            actions[0]->update(1.0f);
            actions[0]->stop();
        }
    }
    FiniteTimeAction* part = actions[found];
    // A part that is done gets no further updates, which is how a part of no duration runs just
    // once.
    if (found == last && part->isDone()) {
        return;
    }
    if (found != last) {
        part->startWithTarget(target);
    }
    part->update(localTime);
    last = found;
}

// The order is swapped too: a then b becomes the reverse of b, then the reverse of a.
Sequence* Sequence::reverse() const { return pairOrNull<Sequence>(actions[1]->reverse(), actions[0]->reverse()); }

Sequence* Sequence::clone() const { return pairOrNull<Sequence>(actions[0]->clone(), actions[1]->clone()); }

Spawn* Spawn::createFromList(std::initializer_list<FiniteTimeAction*> actions) {
    return chainOfPairs<Spawn>(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) { return chainOfPairs<Spawn>(listOf(actions)); }

Spawn* Spawn::createFromPair(FiniteTimeAction* first, FiniteTimeAction* second) {
    return autoreleasedIfInitialised(new (std::nothrow) Spawn(),
                                     [&](Spawn* made) { return made->initWithPair(first, second); });
}

Spawn::~Spawn() {
    releasePart(one);
    releasePart(two);
}

bool Spawn::initWithPair(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (first == nullptr || second == nullptr) {
        return false;
    }
    float d1 = first->getDuration();
    float d2 = second->getDuration();
    initWithDuration(std::max(d1, d2));
    if (d1 > d2) {
        // With durations 3 and 1 the second part becomes a Sequence of itself and a delay of 2.
        // That Sequence retains the action, so it takes its place here.
        second = Sequence::createFromPair(second, DelayTime::create(d1 - d2));
    } else if (d2 > d1) {
        first = Sequence::createFromPair(first, DelayTime::create(d2 - d1));
    }
    // Tested again because the padding may have come back null.
    if (first == nullptr || second == nullptr) {
        return false;
    }
    first->retain();
    second->retain();
    one = first;
    two = second;
    return true;
}

void Spawn::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    one->startWithTarget(node);
    two->startWithTarget(node);
}

void Spawn::stop() {
    one->stop();
    two->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    one->update(t);
    two->update(t);
}

// A part padded at its end is a Sequence, whose reverse puts the delay in front, so the short
// action then runs last.
Spawn* Spawn::reverse() const { return pairOrNull<Spawn>(one->reverse(), two->reverse()); }

Spawn* Spawn::clone() const { return pairOrNull<Spawn>(one->clone(), two->clone()); }

}  // namespace mirel2d
