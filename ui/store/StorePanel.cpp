/*
 * Drives the store screen: a tab chooses balls or trails, its elements are built from the table
 * into page parents, and a PageView turns between them. LoadTab rebuilds the tab and schedules a
 * page jump; the page change then collects the elements still to be won and sets the buttons from
 * that list, the price and the diamonds held. Later steps read the type, elements and page left by
 * earlier ones, so their order matters. Paying and watching a video both lead to RandomGetGift,
 * while GameManager's OnItemChange redraws the properties and the progress.
 */
#include "ui/store/StorePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/ItemSkillTemplate.h"
#include "config/StringTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillDisplay.h"
#include "ui/CoinLayerUI.h"
#include "ui/CustomButton.h"
#include "ui/FlyTipPanel.h"
#include "ui/store/GridArrange.h"
#include "ui/store/ItemElement.h"
#include "ui/store/PageView.h"

namespace slingball {

static const engine::ComponentRegistration<StorePanel> kStorePanel("StorePanel", [](auto& t) {
    t.template Base<EffectWidget>();
    t.Method("OnCloseClick", &StorePanel::OnCloseClick);
    t.Method("RandomGetGift", &StorePanel::RandomGetGift);
});

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(StorePanel::kTemplate,
                                                                       "StorePanel");
static const engine::RequiredAsset<engine::PrefabAsset> kNeedsElement(ItemElement::kTemplate,
                                                                      "StorePanel");

namespace {

using engine::GameObject;

// Lists the real pages without None, for the loops that empty and arrange each page parent.
constexpr StoreItems::Page kPages[] = {StoreItems::Page::NormalPanel, StoreItems::Page::FreePanel,
                                       StoreItems::Page::LegendPanel, StoreItems::Page::ChestPanel};
// OnPageChange hides all of these titles and buttons before it shows those of the new page; a
// title or button added to a page belongs here too, or it stays on when the page turns.
constexpr const char* kPageTitles[] = {"type_Common", "type_Free", "type_Legend", "type_Chest"};
constexpr const char* kPageButtons[] = {"BtnWatchAddDiamond", "BtnDiamondGet", "BtnWatchGet",
                                        "BtnChestTip"};
// The elements of a page sit in a grid of this many columns, cells this large.
constexpr int kGridColumns = 5;
constexpr float kCellWidth = 198, kCellHeight = 262;

// The cast gives null for an object whose transform is not a RectTransform, so callers test one
// pointer for both cases.
engine::RectTransform* RectOf(GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

// 3.14 becomes "3.1" and 2 becomes "2.0", so the numbers beside the bars keep one form.
std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// None maps to the ball tab, as StoreItems::TypeText does, so button and rows stay in step.
const char* TabButton(ItemType type) {
    return type == ItemType::Trail ? "TrailBtn" : "BallBtn";
}

// A key missing from the string table is shown itself, which leaves the label readable and the gap
// easy to find.
std::string StringText(std::string_view key) {
    const StringTemplate* row = StringTemplate::Tem(key);
    return row ? row->text : std::string(key);
}

// "{0}" and "{1}" of a string-table text replaced by `a` and `b`.
std::string Format(std::string text, const std::string& a, const std::string& b = "") {
    for (auto [mark, value] : {std::pair{"{0}", &a}, {"{1}", &b}})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, 3, *value);
    return text;
}

void Report(const std::string& event, const engine::AnalyticsParams& params = {}) {
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom(event, params);
}

}  // namespace

// ---- Opening and closing --------------------------------------------------------------------

void StorePanel::SuperOnAwake() {
    mAnimator = GetComponent<engine::Animator>();
    FindParts();
    WireButton("BtnWatchAddDiamond", &StorePanel::OnWatchAddDiamond);
    WireButton("BtnDiamondGet", &StorePanel::OnDiamondGet);
    WireButton("BtnWatchGet", &StorePanel::OnWatchGet);
    WireButton("Close", &StorePanel::OnCloseClick);
    if (engine::Button* ball = TolvikUtils::FindComponent<engine::Button>(gameObject(), "BallBtn"))
        ball->onClick.AddFor(*this, [this] { LoadTab(ItemType::Ball); });
    if (engine::Button* trail =
            TolvikUtils::FindComponent<engine::Button>(gameObject(), "TrailBtn"))
        trail->onClick.AddFor(*this, [this] { LoadTab(ItemType::Trail); });
    // WireButton adds this to the buttons it wires; the two tabs are wired by hand because their
    // handlers pass a type, so they get it here.
    for (const char* name : {"BallBtn", "TrailBtn"})
        TolvikUtils::AddMissingComponent<CustomButton>(Part(name));
    // The label takes its number from the constant that is also paid out after the video, so the
    // two cannot drift apart.
    if (auto* addNum =
            TolvikUtils::FindComponent<engine::Text>(Part("BtnWatchAddDiamond"), "addNum"))
        addNum->text = "+" + std::to_string(ONE_VIDEO_PRICE);
    if (GameManager* gm = GameManager::Instance())
        gm->OnItemChange.AddFor(*this, [this] { ItemChange(); });
    TolvikUtils::AutoSetLabel(gameObject());
}

// Without the page view the panel still opens and its tabs still build, but no page change
// arrives, so the list of items to win stays empty and the buttons that need it stay off.
void StorePanel::FindParts() {
    GameObject* scroll = Part("Scroll View");
    mPageView = scroll ? scroll->GetComponent<PageView>() : nullptr;
    if (PageView* pages = mPageView.Get())
        pages->OnPageChange.AddFor(*this, [this](int page) { OnPageChange(page); });
    else
        engine::Log::Error("StorePanel: no PageView on \"Scroll View\"; the pages cannot turn");
}

// A missing button is logged and skipped, so the others still get their handlers.
void StorePanel::WireButton(const char* name, void (StorePanel::*handler)()) {
    GameObject* go = Part(name);
    engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error(std::string("StorePanel: no button \"") + name + "\"");
        return;
    }
    TolvikUtils::AddMissingComponent<CustomButton>(go);
    // The member pointer is copied into the lambda, since the handler runs long after this call
    // has ended.
    button->onClick.AddFor(*this, [this, handler] { (this->*handler)(); });
}

void StorePanel::SuperOnStart() {
    GameManager* gm = GameManager::Instance();
    // A key that was never written reads as 1, the first visit. It is set to 0 at once, so
    // "FirstInStore" is reported once per saved profile, and "InStore" at every start of the
    // panel.
    if (engine::PlayerPrefs::GetInt(kFirstInStoreKey, 1) == 1) {
        engine::PlayerPrefs::SetInt(kFirstInStoreKey, 0);
        Report("FirstInStore", {{"currentBigLevel", gm ? gm->GetCurrentBigLevel() : 0}});
    }
    Report("InStore");
    // The tab buttons' animators start after the panel's first OnEnable and begin in their
    // default state: the current tab is raised again.
    if (currentBigType != ItemType::None) PlayTab(currentBigType, "TabBtn@Up");
}

// The first time, LoadTab builds the ball tab. When the panel is enabled again with balls still
// current, LoadTab returns early, so the buttons have to be switched on separately here. Before a
// page change fills the list, the two buttons that win an item stay off.
void StorePanel::OnEnable() {
    SetAllButtonStatus(true);
    LoadTab(ItemType::Ball);
}

void StorePanel::OnCloseClick() {
    if (engine::Animator* animator = mAnimator.Get();
        animator && animator->HasState("StorePanel@Out"))
        animator->Play("StorePanel@Out", -1, 0);
    else
        DirectDestroy();  // no out animation to end the panel
    // Keeps a second press from closing again, or from buying, while the out animation plays.
    SetAllButtonStatus(false);
    // Listeners learn whether GameManager raised OnItemChange while this panel was listening; the
    // flag is set in ItemChange and is not cleared when the tab changes.
    OnClothCloseEvent.Invoke(isItemChange);
}

// Only the shown values are renewed here. The elements listen to the same event and redraw
// themselves, so the pages need no rebuilding.
void StorePanel::ItemChange() {
    isItemChange = true;
    LoadSelectedItemProperty();
    RefreshOfflineProperty();
}

// ---- Parts ------------------------------------------------------------------------------------

GameObject* StorePanel::Part(std::string_view name) const {
    return TolvikUtils::FindObjectByNameInAllChildren(gameObject(), name);
}

void StorePanel::ShowPart(std::string_view name, bool shown) {
    TolvikUtils::SetActive(Part(name), shown);
}

void StorePanel::SetInteractable(std::string_view name, bool interactable) {
    GameObject* go = Part(name);
    if (engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr)
        button->interactable = interactable;
}

void StorePanel::SetText(std::string_view name, const std::string& text) {
    if (auto* label = TolvikUtils::FindComponent<engine::Text>(gameObject(), name))
        label->text = text;
}

// ---- Tabs and pages ---------------------------------------------------------------------------

void StorePanel::LoadTab(ItemType type) {
    if (type == currentBigType) return;
    if (currentBigType != ItemType::None) {
        PlayTab(currentBigType, "TabBtn@Down");
        SetInteractable(TabButton(currentBigType), true);
    }
    // BuildPages destroys the elements these two hold, so they are emptied before it runs and not
    // after.
    currentTabElementDic.clear();
    currentTabLockedItemList.clear();
    currentBigType = type;
    PlayTab(type, "TabBtn@Up");
    BuildPages();
    // Without this reset, going from page 0 of one tab to page 0 of the other would look like no
    // change to OnPageChange, and the list of items to win would stay empty.
    currentPanelType = PanelType::None;
    // Sets toPage to the page of the worn item, which the delayed jump below reads when it fires.
    LoadSelectedItemProperty();
    ShowPageDelayed();
    RefreshOfflineProperty();
}

void StorePanel::PlayTab(ItemType type, const char* state) {
    GameObject* tab = Part(TabButton(type));
    engine::Animator* animator = tab ? tab->GetComponent<engine::Animator>() : nullptr;
    if (animator && animator->HasState(state)) animator->Play(state, -1, 0);
}

// Fills the pages in table order. Old children are destroyed first, or the elements of the other
// tab would stay among the new ones.
void StorePanel::BuildPages() {
    for (StoreItems::Page page : kPages)
        TolvikUtils::DestoryAllChildren(Part(StoreItems::PageParent(page)));
    const char* wanted = StoreItems::TypeText(currentBigType);
    for (const ItemSkillTemplate* row : ItemSkillTemplate::Dic()) {
        if (row->itemType != wanted) continue;
        StoreItems::Page page = StoreItems::PageOf(row->LockType);
        GameObject* parent = Part(StoreItems::PageParent(page));
        // A row without a page object is logged and skipped, so one bad row does not empty the
        // store; the text tells an unknown lock kind from a page missing in the prefab.
        if (!parent) {
            engine::Log::Error("StorePanel: item \"" + row->key + "\" has lock kind " +
                               std::to_string(row->LockType) +
                               (page == PanelType::None ? ", outside 0..4; it has no page"
                                                        : "; its page is missing"));
            continue;
        }
        GameObject* go =
            TolvikUtils::InstantiateTemplate(ItemElement::kTemplate, parent->transform());
        ItemElement* element = go ? go->GetComponent<ItemElement>() : nullptr;
        if (!element) continue;
        element->LoadByItemKey(row->key);
        // Stored by key so that SetCurrentTabItemList can go from a table row to its element.
        currentTabElementDic[row->key] = element;
    }
    // Arranging waits until the pages are full, because the grid depends on how many elements each
    // holds. With five columns, seven elements take two rows.
    for (StoreItems::Page page : kPages)
        ArrangeInGrid(Part(StoreItems::PageParent(page)), kGridColumns, kCellWidth, kCellHeight);
}

// The panel may be closed within the delay, so the call holds a Ref and tests it. The page is set
// without a glide, and its OnPageChange completes what LoadTab began.
void StorePanel::ShowPageDelayed() {
    engine::DelayedCall(
        kShowPageDelay,
        [self = engine::Ref<StorePanel>(this)] {
            StorePanel* panel = self.Get();
            PageView* pages = panel ? panel->mPageView.Get() : nullptr;
            if (pages) pages->ChangePage(panel->toPage, false);
        },
        true)
        .SetTarget(this);
}

void StorePanel::OnPageChange(int page) {
    auto type = static_cast<PanelType>(page);
    // PageView raises its event for every ChangePage, also when a short drag falls back to the
    // same page; this stops the titles and the change animation from starting over then.
    if (type == currentPanelType) return;
    currentPanelType = type;
    for (const char* title : kPageTitles) ShowPart(title, false);
    for (const char* button : kPageButtons) ShowPart(button, false);
    if (engine::Animator* animator = mAnimator.Get();
        animator && animator->HasState("StorePanel@Change"))
        animator->Play("StorePanel@Change", -1, 0);
    switch (type) {
        case PanelType::NormalPanel:
        case PanelType::LegendPanel:
            ShowPart(type == PanelType::NormalPanel ? "type_Common" : "type_Legend", true);
            ShowPart("BtnWatchAddDiamond", true);
            ShowPart("BtnDiamondGet", true);
            // The price belongs to the page: it is shown on the button, tested in
            // SetAllButtonStatus and spent in OnDiamondGet. The free and chest pages leave it
            // alone, as their diamond button is hidden.
            currentPrice = type == PanelType::NormalPanel ? NORMAL_PRICE : LEGEND_PRICE;
            if (auto* num = TolvikUtils::FindComponent<engine::Text>(Part("BtnDiamondGet"), "num"))
                num->text = std::to_string(currentPrice);
            break;
        case PanelType::FreePanel:
            ShowPart("type_Free", true);
            ShowPart("BtnWatchGet", true);
            break;
        case PanelType::ChestPanel:
            ShowPart("type_Chest", true);
            ShowPart("BtnChestTip", true);
            break;
        case PanelType::None:
            break;
    }
    // The list must be new before the buttons are set: whether there is anything left to win
    // decides two of them.
    SetCurrentTabItemList();
    SetAllButtonStatus(true);
}

// Gathers the elements that can still be won on the current page. The normal page shows lock kinds
// 0 and 2, yet only kind 2 is listed, and the chest page always gives an empty list, so its
// elements cannot be drawn.
void StorePanel::SetCurrentTabItemList() {
    currentTabLockedItemList.clear();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const char* wanted = StoreItems::TypeText(currentBigType);
    for (const ItemSkillTemplate* row : ItemSkillTemplate::Dic()) {
        if (row->itemType != wanted || gm->IsItemSkillUnlock(row->key)) continue;
        // Skins unlocked from the start and chest skins are never won here.
        auto lock = static_cast<ItemLockType>(row->LockType);
        bool onPage =
            (lock == ItemLockType::Normal && currentPanelType == PanelType::NormalPanel) ||
            (lock == ItemLockType::Free && currentPanelType == PanelType::FreePanel) ||
            (lock == ItemLockType::Legend && currentPanelType == PanelType::LegendPanel);
        if (!onPage) continue;
        auto it = currentTabElementDic.find(row->key);
        // A row whose element could not be built, or is gone by now, is left out, so the draw does
        // not land on an empty entry.
        if (it != currentTabElementDic.end() && it->second)
            currentTabLockedItemList.push_back(it->second);
    }
}

// `enable` is an upper limit: false turns everything off, true turns on what makes sense now.
// Winning needs a locked item, and paying also needs diamonds of at least the price, so 300 held
// for a price of 300 is enough.
void StorePanel::SetAllButtonStatus(bool enable) {
    GameManager* gm = GameManager::Instance();
    bool anyLocked = !currentTabLockedItemList.empty();
    bool affordable = gm && gm->GetCurrentDiamond() >= currentPrice;
    SetInteractable("BtnWatchAddDiamond", enable);
    SetInteractable("BtnWatchGet", enable && anyLocked);
    SetInteractable("BtnDiamondGet", enable && affordable && anyLocked);
    for (const char* name : {"Close", "BallBtn", "TrailBtn"}) SetInteractable(name, enable);
    GameObject* scroll = Part("Scroll View");
    if (auto* area = scroll ? scroll->GetComponent<engine::ScrollRect>() : nullptr)
        area->SetEnabled(enable && (!mPageView || mPageView->PageCount() > 1));
}

// ---- Properties -------------------------------------------------------------------------------

float StorePanel::BarWidth(float value, float maxValue) {
    return value / maxValue * (MAX_PROGRESS_WIDTH - MIN_PROGRESS_WIDTH) + MIN_PROGRESS_WIDTH;
}

// Builds the table key from type and number, "ball" and 17 giving "ball17", and shows that row's
// values.
void StorePanel::LoadSelectedItemProperty() {
    GameManager* gm = GameManager::Instance();
    if (!gm || currentBigType == ItemType::None) return;
    std::string key =
        StoreItems::TypeText(currentBigType) + std::to_string(gm->GetCurrentItemNo(currentBigType));
    LoadProperty(key, true);
    // A row without a page gives -1, which becomes page 0. When the row itself is missing, toPage
    // keeps its last value.
    if (const ItemSkillTemplate* row = ItemSkillTemplate::Tem(key))
        toPage = std::max(static_cast<int>(StoreItems::PageOf(row->LockType)), 0);
}

void StorePanel::LoadProperty(std::string_view key, bool withAni) {
    const ItemSkillTemplate* row = ItemSkillTemplate::Tem(key);
    if (!row) {
        engine::Log::Error("StorePanel: ItemSkillTemplate has no row \"" + std::string(key) + "\"");
        return;
    }
    SetBar("SpeedProgress", "SpeedNum", BarWidth(row->speed, MAX_SPEED_VALUE), row->speed, withAni);
    SetBar("LinearDragProgress", "LinearDragNum", BarWidth(row->linerDrag, MAX_LINEAR_DRAG_VALUE),
           row->linerDrag, withAni);
    std::vector<SkillType> skills = StoreItems::SkillsOf(*row);
    // The pointers refer into the local list, which lives until the end of this method; ShowSkill
    // uses them at once and keeps none. Null hides the layer, so a row with one skill shows the
    // first layer only.
    ShowSkill("SkillLayer", "SkillImage", "SkillName", skills.empty() ? nullptr : &skills[0]);
    ShowSkill("SkillLayer2", "SkillImage2", "SkillName2", skills.size() < 2 ? nullptr : &skills[1]);
    SetText("ItemName", StoreItems::DisplayName(*row));
    ShowPreview(*row);
}

// The number travels with the end of its bar: its local x is set to the bar's new width. Only the
// width changes, the height is read back and kept. Either part may be missing without stopping the
// other.
void StorePanel::SetBar(const char* bar, const char* num, float width, float value, bool withAni) {
    engine::RectTransform* barRect = RectOf(Part(bar));
    GameObject* numGo = Part(num);
    if (auto* label = numGo ? numGo->GetComponent<engine::Text>() : nullptr)
        label->text = OneDecimal(value);
    engine::Vector2 size = barRect ? barRect->sizeDelta() : engine::Vector2{0, 0};
    if (withAni) {
        if (barRect)
            engine::DOSizeDelta(barRect, {width, size.y}, PROPERTY_ANI_TIME).SetTarget(barRect);
        if (numGo)
            engine::DOLocalMoveX(numGo->transform(), width, PROPERTY_ANI_TIME)
                .SetTarget(numGo->transform());
        return;
    }
    if (barRect) barRect->SetSizeDelta({width, size.y});
    if (numGo) {
        engine::Vector3 p = numGo->transform()->localPosition();
        numGo->transform()->SetLocalPosition({width, p.y, p.z});
    }
}

void StorePanel::ShowSkill(const char* layer, const char* image, const char* name,
                           const SkillType* skill) {
    GameObject* layerGo = Part(layer);
    TolvikUtils::SetActive(layerGo, skill != nullptr);
    if (!skill) return;
    SkillDisplay::ShowIcon(SkillDisplay::FindImage(layerGo, image), *skill);
    SkillDisplay::SetText(SkillDisplay::FindText(layerGo, name), SkillDisplay::Name(*skill));
}

// A trail row changes the trail alone and leaves the ball layers as they are. A ball row empties
// both ball layers, shows its own model and adds the trail worn now, so the preview matches what
// the player will see together.
void StorePanel::ShowPreview(const ItemSkillTemplate& row) {
    GameObject* show = Part("ShowLayer");
    GameObject* balls = TolvikUtils::FindObject(show, "ballLayer");
    GameObject* trails = TolvikUtils::FindObject(show, "Trail");
    auto showTrail = [trails](const std::string& name) {
        // Clearing the siblings first keeps a single trail on, whichever was shown before.
        TolvikUtils::DisableAllChildren(trails);
        TolvikUtils::SetActive(TolvikUtils::FindObjectByName(trails, name), true);
    };
    if (StoreItems::TypeOf(row) == ItemType::Trail) {
        showTrail(row.name);
        return;
    }
    TolvikUtils::DisableAllChildren(TolvikUtils::FindObject(balls, "peopleLayer"));
    TolvikUtils::DisableAllChildren(TolvikUtils::FindObject(balls, "ball3DLayer"));
    if (row.ballType == "ball" || row.ballType == "people")
        TolvikUtils::SetActive(TolvikUtils::FindObject(balls, row.name), true);
    GameManager* gm = GameManager::Instance();
    const ItemSkillTemplate* trail =
        gm ? ItemSkillTemplate::Tem("trail" + std::to_string(gm->GetCurrentTrailNo())) : nullptr;
    showTrail(trail ? trail->name : std::string());
}

// Progress counts the current tab, while the offline rate counts both types together, so it stays
// the same when the tab changes.
void StorePanel::RefreshOfflineProperty() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    int all = 0, balls = 0;
    for (const ItemSkillTemplate* row : ItemSkillTemplate::Dic()) {
        ++all;
        // The comparison adds 1 or 0. A row that is not a "ball" counts as a trail in the
        // difference below.
        balls += row->itemType == "ball";
    }
    int trails = all - balls;
    int b = gm->GetBallUnlockCount(), t = gm->GetTrailUnlockCount();
    bool trailTab = currentBigType == ItemType::Trail;
    int have = trailTab ? t : b, of = trailTab ? trails : balls;
    SetText("typeName", StringText(trailTab ? "@Store:Trail" : "@Store:Ball"));
    SetText("progressText", std::to_string(have) + "/" + std::to_string(of));
    // A table without rows of this type gives an empty bar instead of a division by zero.
    if (auto* fill = TolvikUtils::FindComponent<engine::Image>(Part("collectLayer"), "progress"))
        fill->SetFillAmount(of > 0 ? static_cast<float>(have) / static_cast<float>(of) : 0.f);
    SetText("offlineRateText", std::to_string(OfflineRatePercent(b + t, all)) + "%");
}

// Grows in a straight line from 100 with two items unlocked to 400 with all of them. For 22 of 42
// the share is 20/40, so 0.5 * 3 + 1 gives 2.5 and the result is 250. Tables of two rows or fewer
// return early, as the divisor would be 0 or negative.
int StorePanel::OfflineRatePercent(int unlocked, int all) {
    if (all <= 2) return 100;
    double share = static_cast<double>(unlocked - 2) / static_cast<double>(all - 2);
    // The tiny addend keeps floor from losing a whole percent when rounding leaves a product just
    // below an integer.
    return static_cast<int>(std::floor((share * 3 + 1) * 100 + 1e-9));
}

// ---- Buttons ----------------------------------------------------------------------------------

void StorePanel::ShowTip(std::string_view key) {
    FlyTipPanel::Show(StringText(key));
}

// Read when the video has ended, so the report names the tab and page shown at that moment.
std::string StorePanel::AdPlace() const {
    return ToString(currentBigType) + "_" + StoreItems::PageName(currentPanelType);
}

// The empty list and a running roll are tested before UseDiamond, so no diamonds are spent when
// nothing can be drawn. The draw starts only if the payment went through; otherwise the tip shows.
void StorePanel::OnDiamondGet() {
    if (currentTabLockedItemList.empty() || mRolling) return;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->UseDiamond(currentPrice))
        RandomGetGift();
    else
        ShowTip("tip:nocoin");
}

void StorePanel::OnWatchGet() {
    GameManager* gm = GameManager::Instance();
    // CanClick stands last in the chain, so it is asked only when there is something to win and no
    // roll is running.
    if (!gm || currentTabLockedItemList.empty() || mRolling ||
        !TolvikUtils::CanClick("Watch", kClickCooldown))
        return;
    // The panel may be gone when the video ends; the Ref is then null and no draw starts.
    gm->WatchVideo(
        [self = engine::Ref<StorePanel>(this)] {
            StorePanel* panel = self.Get();
            if (!panel) return;
            panel->RandomGetGift();
            Report("G", {{"place", panel->AdPlace()}});
        },
        "GetFreeItem", {}, "");
}

// Needs no locked item, unlike the other two buttons: diamonds can be earned with a page already
// complete. It passes CanClick the same name as OnWatchGet.
void StorePanel::OnWatchAddDiamond() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !TolvikUtils::CanClick("Watch", kClickCooldown)) return;
    gm->WatchVideo(
        [self = engine::Ref<StorePanel>(this)] {
            StorePanel* panel = self.Get();
            if (!panel) return;
            Report("buyDiamond", {{"place", panel->AdPlace()}});
            GameObject* button = panel->Part("BtnWatchAddDiamond");
            if (CoinLayerUI* coins = CoinLayerUI::GetCoinUI())
                coins->DiamondFly(button, panel->ONE_VIDEO_PRICE, false);
            else if (GameManager* game = GameManager::Instance())
                game->AddDiamond(panel->ONE_VIDEO_PRICE, true);  // no coin bar to fly to
            // The new diamonds may now reach the price, so the buttons are worked out again.
            panel->SetAllButtonStatus(true);
        },
        "WatchAddDiamond", {}, std::to_string(ONE_VIDEO_PRICE));
}

}  // namespace slingball
