#pragma once

#include <cstdint>
#include <utility>

namespace zubo::device {

// A unit of work placed in the render-command ring and run, in order, on the render thread. Derived
// commands keep their arguments by value right after the table pointer; the ring destroys them in place.
class FRenderCommand {
public:
    virtual ~FRenderCommand() = default;
    // Runs the command and returns its own size in bytes, the number its producer reserved.
    virtual uint32_t Execute() = 0;
    virtual const char* GetName() const = 0;
    // Only frame delimiters answer true; each one executed releases the frame semaphore.
    virtual bool IsFence() const { return false; }
};

// Covers the tail of the ring that a command did not fit in.
class FSkipRenderCommand final : public FRenderCommand {
public:
    explicit FSkipRenderCommand(uint32_t bytes) : bytes(bytes) {}
    uint32_t Execute() override { return bytes; }
    const char* GetName() const override { return "FSkipRenderCommand"; }

private:
    uint32_t bytes;
};

class FFrameDelimiterRenderCommand : public FRenderCommand {
public:
    bool IsFence() const override { return true; }
};

// A command named after the device operation that queues it, whose body holds the operation's
// arguments by value.
template <typename Body>
class LambdaRenderCommand final : public FRenderCommand {
public:
    LambdaRenderCommand(const char* name, Body body) : name(name), body(std::move(body)) {}
    uint32_t Execute() override {
        body();
        return sizeof(*this);
    }
    const char* GetName() const override { return name; }

private:
    const char* name;
    Body body;
};

}  // namespace zubo::device
