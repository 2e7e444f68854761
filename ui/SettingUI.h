#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace slingball {

// The buttons the settings menu can hold (the values are the ones its templates store).
enum class SettingBtnEnum : int32_t {
    Rate = 0,
    Music = 1,
    Sound = 2,
    Share = 3,
    Vibrate = 6,
    GameCenter = 7,
    Aim = 8,
    Daily = 9,
};

// The button's object name ("Music"), or none for a value the menu does not know.
std::optional<std::string_view> SettingBtnName(SettingBtnEnum type);

// The settings menu of the home overlay: the button "settingBtn" unfolds the buttons of
// m_buttonNameList into a column below it (the ones of m_outVertical_buttonNameList are always
// shown below the column) over the dimming mask "settingMask"; a second press or a press on the
// mask folds it. Each button's sprite (under btnSpritePath) follows its stored switch: the music
// and sound mutes of the sound player, "is_vibrate_on" (haptics) and "is_aim_on" (inverted
// aim). The leaderboard button exists only where the facade supports one; the daily button
// carries "redDot" while today's daily reward is not taken. The unfold and fold tweens are
// tagged "Show" and "Hide" and run on unscaled time.
class SettingUI : public engine::Component {
public:
    static constexpr std::string_view IS_VIBRATE_ON_KEY = "is_vibrate_on";
    static constexpr const char* kDefaultSpritePath = "GameTexture/home/setting/";
    static constexpr const char* kRedDotPath = "UI/Prefabs/redDot";
    static constexpr const char* kShowTag = "Show";
    static constexpr const char* kHideTag = "Hide";
    static constexpr float kOutVerticalSpacing = 90;
    static constexpr float kButtonScale = 0.9f;
    static constexpr float kTurnTime = 0.2f;
    static constexpr float kMaskFadeTime = 0.2f;
    static constexpr float kClickCooldown = 0.5f;

    std::string btnSpritePath = kDefaultSpritePath;
    float offset = 90;
    float openTime = 0.2f;
    std::vector<SettingBtnEnum> m_buttonNameList;
    std::vector<SettingBtnEnum> m_outVertical_buttonNameList;
    std::vector<engine::Ref<engine::Image>> mImageList;
    std::vector<engine::Ref<engine::Image>> m_outVertical_ImageList;
    engine::Ref<engine::GameObject> mSettingGo;
    engine::Ref<engine::GameObject> mSettingMaskGo;
    engine::Ref<engine::Image> mSettingMaskImage;
    float maskAlpha = 10.f / 255.f;
    bool isSettingShow = false;

    // Builds both groups of buttons and wires "settingBtn" and "settingMask".
    void Awake() override;

    // A hidden button of the unfolding group.
    void AddButton(SettingBtnEnum type);
    // The k-th button (from 1) below the settings button, always shown at y = −90 × k.
    void AddVerticleOutButton(SettingBtnEnum type, int k);
    // A new button object under the menu, its sprite following its switch; none for the
    // leaderboard without support, and for a value the menu does not know (logged).
    engine::Image* AddNormalButton(SettingBtnEnum type);

    // Unfolds the column over the mask; the settings button turns a quarter.
    void Show();
    // Folds the column back; the mask fades and then goes.
    void Hide();

    void OnSettingClick();
    void OnMaskClick();
    void OnRateClick();
    void OnMusicClick();
    void OnSoundClick();
    void OnShareClick();
    void OnVibrateClick();
    void OnGameCenterClick();
    void OnAimClick();
    void OnDailyClick();

    // The sprite name a button shows now ("music_on", "aim_off", "rate" ...).
    static std::string SpriteName(SettingBtnEnum type);

private:
    void WireSettingButton();
    void WireMask();
    void RefreshSprite(SettingBtnEnum type);
    void OnButtonClick(SettingBtnEnum type);
    static void ReportSetting(const char* type, std::optional<bool> isOpen);
    static std::string ActiveSceneName();
};

}  // namespace slingball
