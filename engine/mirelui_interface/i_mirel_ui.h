#pragma once

namespace zubo::game {
class ICustomUI;
}

namespace zubo::mirelui {

// The UI module ("IMIRELUI_3.1.1") as the game object drives it.
class IMirelUI {
public:
    virtual ~IMirelUI() = default;
    // False makes the game fail start-up.
    virtual bool Init() = 0;
    // "mirelui": the game registers the module as a UI handler under this name's hash.
    virtual const char* GetName() = 0;
    // The module's input layer, which the game enters into its UI handlers under GetName.
    virtual game::ICustomUI* GetInputLayer() = 0;
    virtual void LogicUpdate() = 0;
    virtual void SecondUpdate() = 0;
    virtual void PreDraw() = 0;
    virtual void PostDraw() = 0;
    virtual bool WantsDraw() = 0;
    virtual void BeginDraw() = 0;
    virtual void Draw() = 0;
};

}  // namespace zubo::mirelui
