#pragma once

namespace zubo::world {

// What a scene tells its one loading listener.
class ISceneBase {
public:
    // Told as streaming adds or removes content that came from scene files. Main thread; a listener
    // only notes the change, as the scene is in the middle of its streaming step.
    class IListener {
    public:
        virtual ~IListener() = default;
        virtual void OnStreamedContentAdded() = 0;
        virtual void OnStreamedContentRemoved() = 0;
    };

    // One listener a scene: a second one is refused (logged) until null clears the first.
    virtual bool SetLoadingListener(IListener* listener) = 0;
    virtual IListener* GetLoadingListener() const = 0;

protected:
    ~ISceneBase() = default;
};

}  // namespace zubo::world
