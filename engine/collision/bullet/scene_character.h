#pragma once

namespace zubo::collision {

class SceneCol;

// What a scene world asks of a character it holds: the world keeps one counted reference of it while it is
// listed, puts it in and takes it out, and lets it report after every step. Main thread.
class SceneCharacter {
public:
    virtual void AddToWorld(SceneCol& scene) = 0;
    virtual void RemoveFromWorld(SceneCol& scene) = 0;
    // After a finished step: callbacks, under the interpreter lock.
    virtual void PostStep() = 0;
    virtual void HoldReference() = 0;
    virtual void DropReference() = 0;

protected:
    virtual ~SceneCharacter() = default;
};

}  // namespace zubo::collision
