// The settings screen that both menus hold: five rows (music, effects, vibration,
// vertical sync with their check marks, and the gamma slider) acting on the sound,
// input and graphics systems at once. The main-menu variant fades its panel through
// the panel's Fader and plays interface sounds; the pause-menu variant fades the
// panel itself by frames and is silent. The holding menu runs Step once a frame
// while the settings entry is open and returns to its list when Step says so.
// Holds its scene objects by pointer, not owned.
#pragma once

#include <map>

namespace Quorvane {

class GameObject;
class InputManager;

class SettingsScreen {
public:
    enum class eVariant { MainMenu, PauseMenu };
    enum class eStep { Enter, Showing, Active, Hiding };
    static constexpr int kRowCount = 5;
    static constexpr int kGammaRow = 4;
    static constexpr float kGammaMin = 1.0f;
    static constexpr float kGammaMax = 5.0f;

    explicit SettingsScreen(eVariant variant) : meVariant(variant) {}

    // The slider from the graphics system's gamma (limited to 1..5 and written back),
    // the knob placed on its notch, and the row handler taken from the row.
    void SetupSlider();
    // One step of the screen; dt in seconds (the pause variant never uses it). True
    // in the frame in which the screen has ended: the menu then returns to its list.
    bool Step(float dt);

    eVariant GetVariant() const { return meVariant; }
    eStep GetStep() const { return meStep; }

    // Fields in the order the two menus share.
    float mfAlpha = 0.0f;
    GameObject* mpPanel = nullptr;
    GameObject* mpRowSelector = nullptr;
    GameObject* mpSliderBegin = nullptr;
    GameObject* mpSliderEnd = nullptr;
    InputManager* mpInput = nullptr;
    int mnRow = 0;
    // Row -> check mark (rows 0..3) or slider knob (row 4).
    std::map<int, GameObject*> mRowObjects;
    bool mbMusicOn = true;
    bool mbEffectsOn = true;
    bool mbVibrationOn = true;
    bool mbVsyncOn = true;
    bool mbVerticalHeld = false;
    bool mbHorizontalHeld = false;
    float mfGammaStep = 0.5f;
    // World units between two of the slider's eight notches.
    float mfNotchWidth = 0.0f;
    float mfGamma = 0.0f;
    eStep meStep = eStep::Enter;
    // The row whose handler runs every frame while active; -1 before any is set.
    int mnHandlerRow = -1;

private:
    void LookUpObjects();
    void ReadSwitches();
    void PlaceKnob();
    void MoveRowSelector();
    void PlaySound(const char* file) const;
    // Whether a stick value counts as a move in this variant.
    bool StickMoves(float value) const;

    void StepEnter();
    void StepShowing();
    void StepActive(float dt);
    // True when the panel is gone and the screen has ended.
    bool StepHiding();
    void RunRow(int row, float dt);
    void ToggleRow(int row);
    void RunGamma();

    eVariant meVariant;
};

} // namespace Quorvane
