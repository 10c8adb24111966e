#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/base/color.h"

namespace mirel2d {

// Blinks the target a number of times; when it stops the target gets back the visibility it had
// at start.
class Blink : public ActionInterval {
public:
    // Null for a negative number of blinks.
    static Blink* create(float duration, int32_t blinks);

    size_t GetMemSize() const override { return sizeof(Blink); }
    bool initWithDuration(float duration, int32_t blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* reverse() const override { return create(duration, times); }
    Blink* clone() const override { return create(duration, times); }

private:
    Blink() = default;

    int32_t times = 0;
    bool startVisible = false;
};

// Fades the target's opacity to a value; values are truncated and keep their low 8 bits.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    size_t GetMemSize() const override { return sizeof(FadeTo); }
    bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* reverse() const override { return nullptr; }
    FadeTo* clone() const override { return create(duration, toOpacity); }

protected:
    // A fade made as the reverse of another reads where that one started.
    friend class FadeBackable;

    FadeTo() = default;

    uint8_t toOpacity = 0;
    uint8_t fromOpacity = 0;
};

// A fade in or out made as the reverse of another returns to the opacity that one started from.
// The link is retained, so the reverse can outlive the action it was made from.
class FadeBackable : public FadeTo {
public:
    ~FadeBackable() override;
    void setReverseAction(FadeTo* action);
    void startWithTarget(Node* target) override;

protected:
    explicit FadeBackable(uint8_t opacity) : defaultOpacity(opacity) {}

private:
    uint8_t defaultOpacity;
    FadeTo* reverseAction = nullptr;
};

class FadeIn : public FadeBackable {
public:
    static FadeIn* create(float duration);

    FadeTo* reverse() const override;
    FadeIn* clone() const override { return create(duration); }

private:
    FadeIn() : FadeBackable(255) {}
};

class FadeOut : public FadeBackable {
public:
    static FadeOut* create(float duration);

    FadeTo* reverse() const override;
    FadeOut* clone() const override { return create(duration); }

private:
    FadeOut() : FadeBackable(0) {}
};

// Tints the target to a colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);

    size_t GetMemSize() const override { return sizeof(TintTo); }
    bool initWithDuration(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* reverse() const override { return nullptr; }
    TintTo* clone() const override { return create(duration, to); }

private:
    TintTo() = default;

    Color3B to;
    Color3B from;
};

// Tints the target by signed deltas; a channel leaving 0..255 wraps to its low 8 bits.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    size_t GetMemSize() const override { return sizeof(TintBy); }
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* reverse() const override;
    TintBy* clone() const override { return create(duration, deltaR, deltaG, deltaB); }

private:
    TintBy() = default;

    int16_t deltaR = 0;
    int16_t deltaG = 0;
    int16_t deltaB = 0;
    int16_t fromR = 0;
    int16_t fromG = 0;
    int16_t fromB = 0;
};

}  // namespace mirel2d
