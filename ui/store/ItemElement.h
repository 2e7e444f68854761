#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace slingball {

class ItemSkillTemplate;

// One skin or trail of the store ("UI/Prefabs/Store/ItemElement"): its picture ("Ball" or
// "Trail"), its name ("name"), the marks "Selected" (worn now) and "Rolling" (the roulette's
// highlight), the closed box "Box" of a locked skin and the skill markers "SkillGo", "SkillX2Go"
// with the icons "SkillIcon1", "SkillIcon2".
//
// A locked skin shows its box, "???" and the skill markers (how many skills, not which) and
// cannot be pressed; an unlocked one shows its picture, name and skill icons, and a press wears
// it. The element follows GameManager.OnItemChange by itself. Animator states of the element:
// "ItemElement@Idle", "@OpenIdle", "@Open" (whose event "AminationEventCallback" ends the box's
// opening); of "Rolling": "rolling".
class ItemElement : public engine::Component {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/Store/ItemElement";
    static constexpr const char* kPictureFolder = "UI/Textures/Cloth/item/";
    static constexpr const char* kParticle = "Effect/clothParticle";
    static constexpr const char* kLockedName = "???";

    engine::Ref<engine::GameObject> mSelectedGo, mRollingGo, mBoxGo, itemGo;
    engine::Ref<engine::Button> mNormalBtn;
    engine::Ref<engine::Animator> mBoxAnimator;
    engine::Ref<engine::Text> mNameText;
    engine::Ref<engine::GameObject> SkillGo, SkillX2Go;
    engine::Ref<engine::Image> SkillIcon1Image, SkillIcon2Image;
    // The row shown (none before LoadByItemKey).
    const ItemSkillTemplate* itemTem = nullptr;
    ItemType itemType = ItemType::None;
    bool isUnlock = false;
    bool isSelected = false;
    int skillCount = 0;

    void Awake() override;

    // Shows the store row `key` ("ball17", "trail3"); an unknown key is logged and shows nothing.
    void LoadByItemKey(std::string_view key);
    // Takes the selection and the lock state from the wallet; redraws what changed (all on init).
    void Refresh(bool isInit);
    // The roulette's highlight on or off.
    void Rolling(bool on);
    // Unlocks the skin (won), opens its box and wears it.
    void UnlockItem();
    // A press: an unlocked skin becomes the worn one.
    void OnItemElementClick();
    // The end of the box's opening: the unlocked state shows.
    void OnBoxOpenFinish();

    const std::string& Key() const;

private:
    void FindParts();
    void ShowLocked();
    void ShowUnlocked();
    void ShowSkills(bool iconsShown);
    void Play(const char* state);
};

}  // namespace slingball
