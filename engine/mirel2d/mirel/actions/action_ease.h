/*
 * Bends the time of interval actions: an ease passes its update time through a curve and calls the
 * inner action's update with the result. ActionEase holds the inner action, and the classes below
 * it differ in the curve and in what the curve needs besides the time: nothing, a rate, a period
 * or four values. Reversing or cloning builds a new ease around the reversed or cloned inner
 * action, so two eases made this way do not share one. An ease has to be initialised with an
 * action before it is started, updated or stopped.
 */
#pragma once

#include <new>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/tween_function.h"

namespace mirel2d {

// Wraps an interval action (retained) and changes the pace of its time: each update hands the
// inner action a tween function of the time instead of the time. Made from a null action, an
// ease is not made at all, so a reverse of an irreversible action answers null.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    size_t GetMemSize() const override { return sizeof(ActionEase); }
    bool initWithAction(ActionInterval* action);
    // The pointer is borrowed: the ease keeps its own reference and gives it up when it is
    // destroyed.
    virtual ActionInterval* getInnerAction() const { return inner; }

    void startWithTarget(Node* target) override;
    void stop() override;
    // The plain ease has no curve to carry over, so it answers null here and in clone; the
    // concrete eases override both.
    ActionEase* reverse() const override { return nullptr; }
    ActionEase* clone() const override { return nullptr; }

protected:
    ActionEase() = default;

    // Null until initWithAction succeeds. Start, stop, update, reverse and clone use it unchecked.
    ActionInterval* inner = nullptr;
};

// An ease whose curve takes nothing but the time; Reverse is the class its reverse is made of.
template <typename Self, float (*Curve)(float), typename Reverse, typename Base = ActionEase>
class CurveEase : public Base {
public:
    static Self* create(ActionInterval* action) {
        // Self needs a default constructor that this template can reach; the curve classes below
        // declare none and so get a public one.
        return autoreleasedIfInitialised(new (std::nothrow) Self(),
                                         [action](Self* made) { return made->initWithAction(action); });
    }
    // The curve is a template argument, so no object stores a function pointer. The explicit this
    // is needed because Base is a template parameter, and inherited names are not looked up in it
    // otherwise.
    void update(float t) override { this->inner->update(Curve(t)); }
    // An inner action without a reverse ends the chain: an EaseSineIn around a FadeTo, whose
    // reverse is null, answers null as well.
    ActionEase* reverse() const override { return Reverse::create(this->inner->reverse()); }
    // The copy gets an inner clone of its own, because an inner action holds the target and start
    // values of its run.
    ActionEase* clone() const override { return Self::create(this->inner->clone()); }
};

// Holds the rate that its three subclasses hand to their curves. It is read at each update, so
// setRate also acts on a running action, from its next update on.
class EaseRateAction : public ActionEase {
public:
    // The subclasses add no fields and inherit this answer.
    size_t GetMemSize() const override { return sizeof(EaseRateAction); }
    bool initWithAction(ActionInterval* action, float value);
    float getRate() const { return rate; }
    void setRate(float value) { rate = value; }

protected:
    EaseRateAction() = default;

    float rate = 0.0f;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    void update(float t) override { inner->update(easing::easeIn(t, rate)); }
    // The same class with the inverse rate.
    ActionEase* reverse() const override { return create(inner->reverse(), 1.0f / rate); }
    ActionEase* clone() const override { return create(inner->clone(), rate); }
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    void update(float t) override { inner->update(easing::easeOut(t, rate)); }
    // A rate of 2 reverses to 0.5, and reversing that gives 2 again, so the class stays the same
    // and only the rate flips.
    ActionEase* reverse() const override { return create(inner->reverse(), 1.0f / rate); }
    ActionEase* clone() const override { return create(inner->clone(), rate); }
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    void update(float t) override { inner->update(easing::easeInOut(t, rate)); }
    // The rate is kept here, where the two classes above invert it: a rate of 3 stays 3.
    ActionEase* reverse() const override { return create(inner->reverse(), rate); }
    ActionEase* clone() const override { return create(inner->clone(), rate); }
};

// A period of 0 is taken as 0.45 by the curves.
class EaseElastic : public ActionEase {
public:
    // Serves as the default argument of the create calls and as the field's value before
    // initialisation.
    static constexpr float kDefaultPeriod = 0.3f;

    size_t GetMemSize() const override { return sizeof(EaseElastic); }
    bool initWithAction(ActionInterval* action, float value);
    float getPeriod() const { return period; }
    // Acts from the next update on. A reverse or clone copies the period at the moment it is made,
    // so later changes do not reach it.
    void setPeriod(float value) { period = value; }

protected:
    EaseElastic() = default;

    float period = kDefaultPeriod;
};

class EaseElasticOut;

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = kDefaultPeriod);
    void update(float t) override { inner->update(easing::elasticEaseIn(t, period)); }
    // Defined in the source file because it calls create of EaseElasticOut, which is still
    // incomplete at this point. The opposite direction can be inline, as this class is complete by
    // then.
    ActionEase* reverse() const override;
    ActionEase* clone() const override { return create(inner->clone(), period); }
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);
    void update(float t) override { inner->update(easing::elasticEaseOut(t, period)); }
    // Changes the class and keeps the period: an out ease with period 0.4 gives an in ease with
    // period 0.4.
    ActionEase* reverse() const override { return EaseElasticIn::create(inner->reverse(), period); }
    ActionEase* clone() const override { return create(inner->clone(), period); }
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = kDefaultPeriod);
    void update(float t) override { inner->update(easing::elasticEaseInOut(t, period)); }
    ActionEase* reverse() const override { return create(inner->reverse(), period); }
    ActionEase* clone() const override { return create(inner->clone(), period); }
};

// Adds only a common type for the three bounce classes, which pass it to CurveEase as Base. The
// protected constructor keeps it from being made on its own.
class EaseBounce : public ActionEase {
protected:
    EaseBounce() = default;
};

// The reverse of the Bezier ease takes its four values in the opposite order; they are 0 until
// set.
class EaseBezierAction : public ActionEase {
public:
    static EaseBezierAction* create(ActionInterval* action);
    size_t GetMemSize() const override { return sizeof(EaseBezierAction); }
    // May be called before or during a run, since the values are read at each update.
    virtual void setBezierParamer(float p0, float p1, float p2, float p3);
    void update(float t) override;
    ActionEase* reverse() const override;
    ActionEase* clone() const override;

private:
    EaseBezierAction() = default;

    float p0 = 0.0f;
    float p1 = 0.0f;
    float p2 = 0.0f;
    float p3 = 0.0f;
};

// The classes whose curve is a tween function of the time alone. The mirrored pairs reverse into
// each other; the in-out forms, and the quadratic, cubic, quartic, quintic and circle classes,
// into their own class.
class EaseExponentialIn;
// Each class of a mirrored pair names the other as a template argument, so the names must exist
// before the first definition. An incomplete class is enough there, because only the body of
// reverse calls into it.
class EaseExponentialOut;
class EaseSineIn;
class EaseSineOut;
class EaseBackIn;
class EaseBackOut;
class EaseBounceIn;
class EaseBounceOut;

class EaseExponentialIn : public CurveEase<EaseExponentialIn, easing::expoEaseIn, EaseExponentialOut> {};
class EaseExponentialOut : public CurveEase<EaseExponentialOut, easing::expoEaseOut, EaseExponentialIn> {};
class EaseExponentialInOut : public CurveEase<EaseExponentialInOut, easing::expoEaseInOut, EaseExponentialInOut> {};
class EaseSineIn : public CurveEase<EaseSineIn, easing::sineEaseIn, EaseSineOut> {};
class EaseSineOut : public CurveEase<EaseSineOut, easing::sineEaseOut, EaseSineIn> {};
class EaseSineInOut : public CurveEase<EaseSineInOut, easing::sineEaseInOut, EaseSineInOut> {};
class EaseBackIn : public CurveEase<EaseBackIn, easing::backEaseIn, EaseBackOut> {};
class EaseBackOut : public CurveEase<EaseBackOut, easing::backEaseOut, EaseBackIn> {};
class EaseBackInOut : public CurveEase<EaseBackInOut, easing::backEaseInOut, EaseBackInOut> {};
// EaseBounce replaces the default base here, so a bounce ease can be recognised by its type.
class EaseBounceIn : public CurveEase<EaseBounceIn, easing::bounceEaseIn, EaseBounceOut, EaseBounce> {};
class EaseBounceOut : public CurveEase<EaseBounceOut, easing::bounceEaseOut, EaseBounceIn, EaseBounce> {};
class EaseBounceInOut : public CurveEase<EaseBounceInOut, easing::bounceEaseInOut, EaseBounceInOut, EaseBounce> {};
// With its own name as Reverse, the reversed action runs the reversed inner action on the same in
// curve.
class EaseQuadraticActionIn : public CurveEase<EaseQuadraticActionIn, easing::quadraticIn, EaseQuadraticActionIn> {};
class EaseQuadraticActionOut : public CurveEase<EaseQuadraticActionOut, easing::quadraticOut, EaseQuadraticActionOut> {
};
class EaseQuadraticActionInOut
    : public CurveEase<EaseQuadraticActionInOut, easing::quadraticInOut, EaseQuadraticActionInOut> {};
class EaseCubicActionIn : public CurveEase<EaseCubicActionIn, easing::cubicEaseIn, EaseCubicActionIn> {};
class EaseCubicActionOut : public CurveEase<EaseCubicActionOut, easing::cubicEaseOut, EaseCubicActionOut> {};
class EaseCubicActionInOut : public CurveEase<EaseCubicActionInOut, easing::cubicEaseInOut, EaseCubicActionInOut> {};
class EaseQuarticActionIn : public CurveEase<EaseQuarticActionIn, easing::quartEaseIn, EaseQuarticActionIn> {};
class EaseQuarticActionOut : public CurveEase<EaseQuarticActionOut, easing::quartEaseOut, EaseQuarticActionOut> {};
class EaseQuarticActionInOut
    : public CurveEase<EaseQuarticActionInOut, easing::quartEaseInOut, EaseQuarticActionInOut> {};
class EaseQuinticActionIn : public CurveEase<EaseQuinticActionIn, easing::quintEaseIn, EaseQuinticActionIn> {};
class EaseQuinticActionOut : public CurveEase<EaseQuinticActionOut, easing::quintEaseOut, EaseQuinticActionOut> {};
class EaseQuinticActionInOut
    : public CurveEase<EaseQuinticActionInOut, easing::quintEaseInOut, EaseQuinticActionInOut> {};
class EaseCircleActionIn : public CurveEase<EaseCircleActionIn, easing::circEaseIn, EaseCircleActionIn> {};
class EaseCircleActionOut : public CurveEase<EaseCircleActionOut, easing::circEaseOut, EaseCircleActionOut> {};
class EaseCircleActionInOut : public CurveEase<EaseCircleActionInOut, easing::circEaseInOut, EaseCircleActionInOut> {};

}  // namespace mirel2d
