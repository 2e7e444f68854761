/*
 * Builds a folding settings menu and handles its buttons. Awake makes one button for each entry of
 * two lists: those of the first are hidden until the menu unfolds, those of the second stay
 * visible in a column. Show and Hide move both groups, the mask and the settings button with
 * tweens under two tags, and each kills the other's tag first so that they never pull in opposite
 * directions. A press reaches OnButtonClick with the button's type; switches change their stored
 * state first, then refresh the picture and report the new value.
 */
#include "ui/SettingUI.h"

#include <string>
#include <typeindex>

#include "ball/HandlePanel.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WhileAlive.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "ui/CustomButton.h"
#include "ui/DailyUI.h"
#include "ui/EffectWidget.h"

namespace slingball {
namespace {

// Awake builds the buttons from the two lists and btnSpritePath, so these need their values before
// it runs; a later change to a list makes no new button.
const engine::ComponentRegistration<SettingUI> kSettingUI("SettingUI", [](auto& t) {
    t.Field("btnSpritePath", &SettingUI::btnSpritePath);
    t.Field("offset", &SettingUI::offset);
    t.Field("openTime", &SettingUI::openTime);
    t.Field("m_buttonNameList", &SettingUI::m_buttonNameList);
    t.Field("m_outVertical_buttonNameList", &SettingUI::m_outVertical_buttonNameList);
    t.Field("maskAlpha", &SettingUI::maskAlpha);
    t.Method("Show", &SettingUI::Show);
    t.Method("Hide", &SettingUI::Hide);
});

const engine::RequiredAsset<engine::PrefabAsset> kNeedsRedDot(SettingUI::kRedDotPath, "SettingUI");

// Every picture the buttons can show, in the default folder, for validate-assets.
const bool kNeedsSprites = [] {
    // These names have to match what SpriteName returns, with both states of each switch. A new
    // button needs its pictures added in both places.
    for (const char* name :
         {"rate", "music_on", "music_off", "sound_on", "sound_off", "share", "vibrate_on",
          "vibrate_off", "gamecenter", "aim_on", "aim_off", "sign"})
        engine::RequiredAssets::Add(typeid(engine::Sprite),
                                    std::string(SettingUI::kDefaultSpritePath) + name, "SettingUI");
    return true;
}();

// Given to the dot when it is spawned and used by OnDailyClick to find it again.
constexpr const char* kRedDotName = "redDot";

bool DailyRewardWaiting() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->HasDailyRewardToClaim();
}

// Null for a missing object and also for one whose transform is not a RectTransform, so callers
// need only one check.
engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

engine::RectTransform* RectOf(const engine::Ref<engine::Image>& image) {
    return image ? RectOf(image->gameObject()) : nullptr;
}

const char* OnOff(bool on) {
    return on ? "_on" : "_off";
}

// A stored 0/1 switch flipped; returns the new value.
bool FlipSwitch(std::string_view key, int defaultValue) {
    // Any value other than 1 counts as off and turns on. With nothing stored and a default of 1,
    // the first flip gives off and stores 0.
    bool on = engine::PlayerPrefs::GetInt(key, defaultValue) != 1;
    engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    return on;
}

}  // namespace

// The name is both the name of the button's object and the key by which RefreshSprite finds it
// again, so it must differ for each type.
std::optional<std::string_view> SettingBtnName(SettingBtnEnum type) {
    switch (type) {
        case SettingBtnEnum::Rate:
            return "Rate";
        case SettingBtnEnum::Music:
            return "Music";
        case SettingBtnEnum::Sound:
            return "Sound";
        case SettingBtnEnum::Share:
            return "Share";
        case SettingBtnEnum::Vibrate:
            return "Vibrate";
        case SettingBtnEnum::GameCenter:
            return "GameCenter";
        case SettingBtnEnum::Aim:
            return "Aim";
        case SettingBtnEnum::Daily:
            return "Daily";
    }
    // Reached when a list holds a number that is no enum value; AddNormalButton logs it and makes
    // no button.
    return std::nullopt;
}

// Gives the picture's name below btnSpritePath, read from the present state at each call. Music
// and sound are kept as mute flags and so are negated. The defaults for vibrate (1) and aim (0)
// must equal those passed to FlipSwitch: otherwise the first press on a fresh install could leave
// the picture as it was.
std::string SettingUI::SpriteName(SettingBtnEnum type) {
    switch (type) {
        case SettingBtnEnum::Rate:
            return "rate";
        case SettingBtnEnum::Music:
            return std::string("music") + OnOff(!SampleSound2D::IsBackgroundMute());
        case SettingBtnEnum::Sound:
            return std::string("sound") + OnOff(!SampleSound2D::IsSoundEffectMute());
        case SettingBtnEnum::Share:
            return "share";
        case SettingBtnEnum::Vibrate:
            return std::string("vibrate") +
                   OnOff(engine::PlayerPrefs::GetInt(IS_VIBRATE_ON_KEY, 1) == 1);
        case SettingBtnEnum::GameCenter:
            return "gamecenter";
        case SettingBtnEnum::Aim:
            return std::string("aim") +
                   OnOff(engine::PlayerPrefs::GetInt(HandlePanel::IS_AIM_ON_KEY, 0) == 1);
        case SettingBtnEnum::Daily:
            return "sign";
    }
    return "";
}

// ---- Construction ---------------------------------------------------------------------------

void SettingUI::Awake() {
    engine::GameObject* root = gameObject();
    mSettingGo = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(root, "settingBtn"));
    mSettingMaskGo = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(root, "settingMask"));
    mSettingMaskImage = engine::Ref<engine::Image>(
        mSettingMaskGo ? mSettingMaskGo->GetComponent<engine::Image>() : nullptr);
    for (SettingBtnEnum type : m_buttonNameList) AddButton(type);
    // The place comes from the number of buttons made so far, not from the list index, so a button
    // that is left out leaves no gap: of three entries with the second left out, the others get
    // places 1 and 2.
    for (SettingBtnEnum type : m_outVertical_buttonNameList)
        AddVerticleOutButton(type, static_cast<int>(m_outVertical_ImageList.size()) + 1);
    // Wiring the mask comes last because it moves the mask to the first sibling place, below the
    // buttons. Buttons added after it would slip beneath the mask and be covered by it.
    WireSettingButton();
    WireMask();
}

void SettingUI::AddButton(SettingBtnEnum type) {
    engine::Image* image = AddNormalButton(type);
    if (!image) return;
    image->gameObject()->SetActive(false);
    mImageList.emplace_back(image);
}

void SettingUI::AddVerticleOutButton(SettingBtnEnum type, int k) {
    engine::Image* image = AddNormalButton(type);
    if (!image) return;
    // Hide computes the same resting position for this list, so a change to the formula has to be
    // made in both places.
    if (engine::RectTransform* rect = RectOf(image->gameObject()))
        rect->SetAnchoredPosition({0, -kOutVerticalSpacing * static_cast<float>(k)});
    m_outVertical_ImageList.emplace_back(image);
}

engine::Image* SettingUI::AddNormalButton(SettingBtnEnum type) {
    std::optional<std::string_view> name = SettingBtnName(type);
    if (!name) {
        engine::Log::Error("SettingUI on \"" + gameObject()->name() + "\": unknown button value " +
                           std::to_string(static_cast<int>(type)) + "; no button made for it");
        return nullptr;
    }
    // Left out without an error where there is no leaderboard; both callers take the null and add
    // nothing to their lists.
    if (type == SettingBtnEnum::GameCenter) {
        GameApplication* app = GameApplication::Instance();
        if (!app || !app->leaderboardSupported()) return nullptr;
    }
    // The object gets a RectTransform from the start when that type is registered. Show and Hide
    // move buttons through RectOf and pass over one that has no such transform.
    const engine::ComponentType* rectType = engine::ComponentRegistry::Find("RectTransform");
    engine::GameObject* go =
        rectType ? engine::GameObject::Create(std::string(*name), *rectType, transform())
                 : engine::GameObject::Create(std::string(*name), transform());
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({kButtonScale, kButtonScale, 1});
    auto* image = go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    go->AddComponent<CustomButton>()->onClick = [this, type] { OnButtonClick(type); };
    // Decided once, when the button is built; a reward that becomes due later adds no dot to this
    // menu.
    if (type == SettingBtnEnum::Daily && DailyRewardWaiting()) {
        if (engine::GameObject* dot =
                TolvikUtils::InstantiateTemplate(kRedDotPath, go->transform()))
            dot->SetName(kRedDotName);
    }
    // Each new button goes beneath the ones made before it, so the folded stack has the first
    // entry of the list on top.
    go->transform()->SetAsFirstSibling();
    // Comes after the Image is added and the object is named and parented, because RefreshSprite
    // searches for the button by name below the menu.
    RefreshSprite(type);
    return image;
}

// Does nothing for a type that has no button in this menu, so the click handlers can call it
// without asking first.
void SettingUI::RefreshSprite(SettingBtnEnum type) {
    std::optional<std::string_view> name = SettingBtnName(type);
    engine::GameObject* go = name ? TolvikUtils::FindObjectByName(gameObject(), *name) : nullptr;
    engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    // A missing picture is logged by the asset store; the button keeps its old look.
    if (auto sprite = engine::Resources::Load<engine::Sprite>(btnSpritePath + SpriteName(type))) {
        image->sprite = std::move(sprite);
        // Fits the rectangle to the new picture, as the on and off pictures may differ in size.
        image->SetNativeSize();
    }
}

void SettingUI::WireSettingButton() {
    engine::GameObject* button = mSettingGo.Get();
    if (!button) {
        engine::Log::Error("SettingUI on \"" + gameObject()->name() +
                           "\": no child \"settingBtn\"; the menu cannot unfold");
        return;
    }
    TolvikUtils::AddMissingComponent<CustomButton>(button)->onClick = [this] { OnSettingClick(); };
}

void SettingUI::WireMask() {
    engine::GameObject* mask = mSettingMaskGo.Get();
    if (!mask) return;
    mask->SetActive(false);
    // A press anywhere on the mask folds the menu. The subscription is tied to this component, so
    // it does not outlive the menu.
    TolvikUtils::AddMissingComponent<engine::Button>(mask)->onClick.AddFor(
        *this, [this] { OnMaskClick(); });
    mask->transform()->SetAsFirstSibling();
}

// ---- Unfold and fold ------------------------------------------------------------------------

void SettingUI::Show() {
    // A fold still under way is stopped first; its completion callbacks would otherwise hide
    // buttons and mask while they unfold.
    engine::TweenManager::Kill(kHideTag);
    // Turns true as soon as unfolding begins but false only when Hide has finished the mask's
    // fade, so a press on the settings button during that fade calls Hide again.
    isSettingShow = true;
    // Runs on through both lists, so the second group lines up below the first. With an offset of
    // 100, two folding buttons go to -100 and -200 and the first standing one to -300.
    float y = 0;
    for (const auto* list : {&mImageList, &m_outVertical_ImageList}) {
        for (const engine::Ref<engine::Image>& image : *list) {
            engine::RectTransform* rect = RectOf(image);
            if (!rect) continue;
            rect->gameObject()->SetActive(true);
            y -= offset;
            // SetUpdate(true) runs the tween on unscaled time, so the menu also moves while the
            // time scale is 0.
            engine::DOAnchorPosY(rect, y, openTime)
                .SetEase(engine::Ease::OutBack)
                .SetId(kShowTag)
                .SetUpdate(true);
        }
    }
    if (engine::Image* mask = mSettingMaskImage.Get()) {
        mask->gameObject()->SetActive(true);
        // Each unfolding fades in from fully transparent black, even when the last fade out was
        // cut short.
        mask->color = engine::Color(0, 0, 0, 0);
        engine::DOFade(mask, maskAlpha, kMaskFadeTime).SetId(kShowTag).SetUpdate(true);
    }
    if (engine::GameObject* button = mSettingGo.Get())
        engine::DOLocalRotate(button->transform(), {0, 0, -90}, kTurnTime)
            .SetEase(engine::Ease::OutBack)
            .SetId(kShowTag)
            .SetUpdate(true);
}

// Moves the folding buttons back to 0 and hides each on arrival, while the standing ones return to
// their column and stay visible. The mask stays active until it has faded out, and its end marks
// the menu as closed.
void SettingUI::Hide() {
    engine::TweenManager::Kill(kShowTag);
    for (const engine::Ref<engine::Image>& image : mImageList) {
        engine::RectTransform* rect = RectOf(image);
        if (!rect) continue;
        // The callback holds a Ref instead of the raw pointer, because the button may be destroyed
        // before the tween ends; the Ref is then empty.
        engine::Ref<engine::GameObject> go(rect->gameObject());
        engine::DOAnchorPosY(rect, 0, openTime).SetId(kHideTag).SetUpdate(true).OnComplete([go] {
            TolvikUtils::SetActive(go.Get(), false);
        });
    }
    for (size_t k = 0; k < m_outVertical_ImageList.size(); ++k) {
        // Here k counts from 0 but the places from 1, hence k + 1: the second button returns to
        // twice the spacing, where AddVerticleOutButton put it.
        if (engine::RectTransform* rect = RectOf(m_outVertical_ImageList[k]))
            engine::DOAnchorPosY(rect, -kOutVerticalSpacing * static_cast<float>(k + 1), openTime)
                .SetId(kHideTag)
                .SetUpdate(true);
    }
    if (engine::GameObject* button = mSettingGo.Get())
        engine::DOLocalRotate(button->transform(), {0, 0, 0}, kTurnTime)
            .SetId(kHideTag)
            .SetUpdate(true);
    engine::Image* mask = mSettingMaskImage.Get();
    // Without a mask there is no fade whose end could clear the flag, so it is cleared at once;
    // otherwise the next press would fold again instead of unfolding.
    if (!mask) {
        isSettingShow = false;
        return;
    }
    // WhileAlive keeps the callback from touching the menu when it is destroyed during the fade,
    // for instance by a scene change.
    engine::DOFade(mask, 0, kMaskFadeTime)
        .SetId(kHideTag)
        .SetUpdate(true)
        .OnComplete(engine::WhileAlive(this, [](SettingUI& menu) {
            TolvikUtils::SetActive(menu.mSettingMaskGo.Get(), false);
            menu.isSettingShow = false;
        }));
}

// ---- Clicks ---------------------------------------------------------------------------------

void SettingUI::OnButtonClick(SettingBtnEnum type) {
    // No default is needed: AddNormalButton makes no button for an unknown value, so none can
    // arrive here from a press.
    switch (type) {
        case SettingBtnEnum::Rate:
            OnRateClick();
            break;
        case SettingBtnEnum::Music:
            OnMusicClick();
            break;
        case SettingBtnEnum::Sound:
            OnSoundClick();
            break;
        case SettingBtnEnum::Share:
            OnShareClick();
            break;
        case SettingBtnEnum::Vibrate:
            OnVibrateClick();
            break;
        case SettingBtnEnum::GameCenter:
            OnGameCenterClick();
            break;
        case SettingBtnEnum::Aim:
            OnAimClick();
            break;
        case SettingBtnEnum::Daily:
            OnDailyClick();
            break;
    }
}

void SettingUI::OnSettingClick() {
    if (isSettingShow)
        Hide();
    else
        Show();
}

void SettingUI::OnMaskClick() {
    Hide();
}

void SettingUI::OnRateClick() {
    if (!TolvikUtils::CanClick("rate", kClickCooldown)) return;
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    app->RateByUrl();
    app->EngineAnalyticsCustom("rate", {{"from", ActiveSceneName()}});
}

void SettingUI::OnMusicClick() {
    SampleSound2D::SetBackgroundMute(!SampleSound2D::IsBackgroundMute());
    RefreshSprite(SettingBtnEnum::Music);
    // Reports whether music can now be heard, the opposite of the mute flag, so "isopen" means on
    // here as it does for vibrate and aim.
    ReportSetting("Music", !SampleSound2D::IsBackgroundMute());
}

void SettingUI::OnSoundClick() {
    SampleSound2D::SetSoundEffectMute(!SampleSound2D::IsSoundEffectMute());
    RefreshSprite(SettingBtnEnum::Sound);
    ReportSetting("Sound", !SampleSound2D::IsSoundEffectMute());
}

void SettingUI::OnShareClick() {
    if (!TolvikUtils::CanClick("share", kClickCooldown)) return;
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    // Without a picture (logged by the capture) nothing is shared: the facade would hand on
    // whatever an earlier share left in its file.
    std::shared_ptr<engine::Texture> picture = TolvikUtils::DoSnapshot();
    if (!picture) return;
    app->Share("Share:Text1", picture);
    app->EngineAnalyticsCustom("share", {{"from", ActiveSceneName()}});
}

void SettingUI::OnVibrateClick() {
    // The stored value has to change before the refresh, since SpriteName reads the picture's
    // state back from the preferences.
    bool on = FlipSwitch(IS_VIBRATE_ON_KEY, 1);
    RefreshSprite(SettingBtnEnum::Vibrate);
    ReportSetting("Vibrate", on);
}

void SettingUI::OnGameCenterClick() {
    if (GameApplication* app = GameApplication::Instance()) app->ShowLeaderboard();
    // This button opens something and has no on or off state, so "isopen" is left out of the
    // report.
    ReportSetting("GameCenter", std::nullopt);
}

void SettingUI::OnAimClick() {
    bool on = FlipSwitch(HandlePanel::IS_AIM_ON_KEY, 0);
    // Keeps HandlePanel's static flag equal to the stored switch, so that the two do not disagree
    // after a press.
    HandlePanel::IsInvertAim = on;
    RefreshSprite(SettingBtnEnum::Aim);
    ReportSetting("Aim", on);
}

void SettingUI::OnDailyClick() {
    if (!TolvikUtils::CanClick("daily", kClickCooldown)) return;
    engine::GameObject* daily = TolvikUtils::FindObjectByName(gameObject(), "Daily");
    // The dot goes out with the press itself, whether or not a reward is then claimed, and also
    // when the panel is already open.
    TolvikUtils::SetActive(TolvikUtils::FindObjectByName(daily, kRedDotName), false);
    // One daily panel at a time: a press while it is up opens no second one.
    if (TolvikUtils::FindObject(EffectWidget::kCanvasName, "DailyUI")) return;
    DailyUI::ShowDailyUI();
}

void SettingUI::ReportSetting(const char* type, std::optional<bool> isOpen) {
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    engine::AnalyticsParams params{{"type", std::string(type)}};
    if (isOpen) params.Set("isopen", *isOpen);
    app->EngineAnalyticsCustom("setting", params);
}

// Gives an empty name when no scene is active, so the rate and share reports still go out.
std::string SettingUI::ActiveSceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

}  // namespace slingball
