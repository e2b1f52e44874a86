/*
 * Runs the decoration scene's scripted steps one at a time. CheckTutorial takes the first pending
 * step from a fixed table, sets the play state to InTutorial and runs its action, which opens a
 * spotlight or pops a button in. A spotlight's tap runs a guarded callback that can finish the
 * step through CompleteCurrent; a reveal finishes its own. Nothing records which step is running:
 * it is worked out from the flags each time, so a step's flag must be set before the next check.
 */
#include "hud/MetaSceneTutorial.h"

#include "board/scene/GameScene.h"
#include "engine/async/FrameWaits.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "frame/managers/GameEvents.h"
#include "frame/managers/Main.h"
#include "frame/scenes/SceneManagerEx.h"
#include "hud/TutorialFocus.h"
#include "hud/UI_Focus.h"
#include "hud/UI_LevelInfo.h"
#include "hud/UI_TopInfo.h"
#include "meta/MetaChapter.h"
#include "meta/MetaChapterGroup.h"
#include "meta/MetaChapterScene.h"
#include "meta/MetaDecoItem.h"
#include "meta/MetaDecoItemObject.h"
#include "meta/MetaInputController.h"
#include "meta/MetaManager.h"
#include "meta/MetaPurchaseBtn.h"
#include "meta/UI_MetaBottom.h"
#include "meta/UI_MetaScene.h"
#include "ui/UIManager.h"
#include "ui/UiServices.h"

namespace {

using K = MetaSceneTutorial::Keys;

constexpr float FIRST_DECO_RADIUS = 500;
constexpr float GO_MERGE_RADIUS = 400;
constexpr float LEVEL_RADIUS = 300;
constexpr float REVEAL_SECONDS = 0.2f;
constexpr const char* LEVEL_REWARD_TYPE = "level_reward";

UI_MetaScene* MetaScreen() {
    MetaScene* scene = MetaScene::Current();
    return scene ? scene->SceneUI() : nullptr;
}

UI_MetaBottom* MetaBottom() {
    UI_MetaScene* screen = MetaScreen();
    return screen ? screen->BottomHud() : nullptr;
}

/// A spotlight on a screen point without a bubble; its hole taps run onFocus.
UI_Focus* OpenPlainFocus(eng::Vec2 t, float radius, std::function<void()> onFocus,
                         std::function<void()> onSkip = {}) {
    UIManager* ui = Main::UI();
    UI_Focus* focus = ui ? ui->OpenFocus<UI_Focus>() : nullptr;
    if (!focus) return nullptr;
    FocusTarget request;
    request.Target = t;
    request.Radius = radius;
    request.OnFocus = std::move(onFocus);
    request.OnSkip = std::move(onSkip);
    focus->SetFocus(request);
    focus->SetFocusHit(true);
    focus->SetPointer(t, PointerAnimation::Touch1);
    return focus;
}

void ReleaseFocus() {
    if (UIManager* ui = Main::UI()) ui->CloseFocus();
}

} // namespace

const std::vector<MetaSceneTutorial::Step>& MetaSceneTutorial::TutorialSequence() {
    auto level = [](uint32_t l) { return [l] { return IsLevelReached(l); }; };
    // Order matters: the first step not done whose condition holds is the one that runs.
    // FIRST_DECO has no real condition, so it holds back everything below it until its flag is
    // set; a player at level 3 without that flag still gets FIRST_DECO, not ROULETTE.
    static const std::vector<Step> steps = {
        {K::FIRST_DECO, [] { return true; }, [](MetaSceneTutorial& t) { t.ShowFirstDecoTutorial(); }},
        {K::GO_MERGE, [] { return IsCompleted(K::FIRST_DECO); },
         [](MetaSceneTutorial& t) { t.GoBoardTutorial(); }},
        {K::LEVEL_REWARD, level(1), [](MetaSceneTutorial& t) { t.LevelRewardTutorial(); }},
        {K::COLLECTION_BOOK, level(1), [](MetaSceneTutorial& t) { t.UnlockCollectionBook(); }},
        {K::ROULETTE, level(3), [](MetaSceneTutorial& t) { t.UnlockRoulette(); }},
        {K::PASS, level(4), [](MetaSceneTutorial& t) { t.UnlockPass(); }},
    };
    return steps;
}

const TutorialProgress::KeyNumbers& MetaSceneTutorial::StepNumbers() {
    // Only these two steps get a report from CompleteCurrent. LEVEL_REWARD sends its own, and the
    // three reveals send none.
    static const TutorialProgress::KeyNumbers numbers = {{K::FIRST_DECO, 10}, {K::GO_MERGE, 11}};
    return numbers;
}

const TutorialProgress::KeyNumbers& MetaSceneTutorial::LevelConditions() {
    // These levels repeat the ones in TutorialSequence and must be changed together with them: the
    // table there decides when a step runs, this one only what GetKeysByLevel returns. Level 1
    // gives level_reward and collection_book.
    static const TutorialProgress::KeyNumbers levels = {
        {K::LEVEL_REWARD, 1}, {K::COLLECTION_BOOK, 1}, {K::ROULETTE, 3}, {K::PASS, 4}};
    return levels;
}

MetaSceneTutorial::MetaSceneTutorial() : _main(Main::Instance()) {
    GameEvents::OnPurchaseSequenceCompleted.Remove(this, &MetaSceneTutorial::CheckTutorial);
    GameEvents::OnPurchaseSequenceCompleted.Add(this, &MetaSceneTutorial::CheckTutorial);
}

MetaSceneTutorial::~MetaSceneTutorial() {
    Dispose();
}

void MetaSceneTutorial::Dispose() {
    // The destructor calls this again after an explicit Dispose. End returns false the second
    // time, which keeps a late destruction from closing a spotlight that the next scene has
    // opened.
    if (!_life.End()) return;
    GameEvents::OnPurchaseSequenceCompleted.Remove(this, &MetaSceneTutorial::CheckTutorial);
    // A spotlight of this scene must not stay over the next one.
    if (_main.IsAlive())
        if (UIManager* ui = Main::UI()) ui->CloseFocus();
}

bool MetaSceneTutorial::IsCompleted(std::string_view key) {
    return TutorialProgress::IsCompleted(KEY_PREFIX, key);
}

void MetaSceneTutorial::SetCompleted(std::string_view key) {
    TutorialProgress::SetCompleted(KEY_PREFIX, key);
}

std::optional<std::string> MetaSceneTutorial::GetCurrentTutorialKey() const {
    const Step* step = TutorialProgress::FirstPending(TutorialSequence(), KEY_PREFIX);
    return step ? std::optional<std::string>(step->key) : std::nullopt;
}

std::vector<std::string> MetaSceneTutorial::GetKeysByLevel(uint32_t level) {
    return TutorialProgress::KeysByLevel(TutorialSequence(), LevelConditions(), level);
}

bool MetaSceneTutorial::IsLevelReached(uint32_t level) {
    return TutorialProgress::IsLevelReached(level);
}

void MetaSceneTutorial::CheckTutorial() {
    if (!MetaScene::Current()) return;
    const Step* step = TutorialProgress::FirstPending(TutorialSequence(), KEY_PREFIX);
    if (!step) return;
    // Set before the action, because the reveals, and the steps that find nothing to point at, put
    // the state back to Playing inside it; the other order would leave the scene in InTutorial.
    MetaScene::SetGameState(GameState::InTutorial);
    step->action(*this);
}

// Takes the first pending step as the running one, so it must be called once per step. A second
// call right after FIRST_DECO would mark GO_MERGE done as well, since its condition holds by then.
void MetaSceneTutorial::CompleteCurrent() {
    const std::optional<std::string> key = GetCurrentTutorialKey();
    if (!key) return;
    TutorialProgress::Complete(KEY_PREFIX, *key, StepNumbers());
}

void MetaSceneTutorial::ShowFirstDecoTutorial() {
    Main::StartRoutine(FirstDecoAsync(_life.Token()));
}

namespace {

/// The purchase button of the spot the chapter focuses (the chapter of now: a finished chapter is replaced
/// while the scene stays); null without a spot or its view.
MetaPurchaseBtn* FocusedPurchaseButton() {
    MetaManager* meta = Main::Meta();
    MetaChapter* chapter = meta ? meta->Chapter() : nullptr;
    MetaChapterScene* scene = chapter ? chapter->FocusedScene() : nullptr;
    MetaChapterGroup* group = scene ? scene->FocusedGroup() : nullptr;
    MetaDecoItem* deco = group ? group->FocusedDeco() : nullptr;
    MetaDecoItemObject* view = deco ? deco->Object() : nullptr;
    return view ? view->PurchaseBtn() : nullptr;
}

} // namespace

eng::Task<> MetaSceneTutorial::FirstDecoAsync(eng::CancellationToken token) {
    if (!FocusedPurchaseButton()) {
        MetaScene::SetGameState(GameState::Playing);
        co_return;
    }
    try {
        // The screen point is taken once, before the spotlight opens, so a camera still moving
        // would leave the hole beside the button. Without a scene or a controller there is nothing
        // to wait for.
        co_await eng::WaitUntil(
            [] {
                MetaScene* current = MetaScene::Current();
                MetaInputController* camera = current ? current->MetaController() : nullptr;
                return !camera || !camera->IsAnimating();
            },
            token);
    } catch (const eng::OperationCanceledException&) {
        // Cancelled means the tutorial has ended, so this returns without touching its members or
        // the play state.
        co_return;
    }
    // Fetched again, because the focused spot may have changed or its view may be gone after the
    // wait.
    MetaPurchaseBtn* button = FocusedPurchaseButton();
    if (!button) {
        MetaScene::SetGameState(GameState::Playing);
        co_return;
    }
    const eng::Vec2 t = TutorialFocus::ScreenCentreOf(button->GetTransform());
    TutorialFocus::StartTutorial(K::FIRST_DECO);
    eng::WeakRef<MetaPurchaseBtn> ref(button);
    // The offset of -500 puts the bubble below the button, where the default would put it above.
    UI_Focus* focus =
        TutorialFocus::CreateFocus(t, "tutorial_msg_8", FIRST_DECO_RADIUS, CharacterAnimState::A_Idle01,
                                   eng::Vec2{0, -500}, _life.Guarded([this, ref] {
                                       ReleaseFocus();
                                       MetaPurchaseBtn* b = ref.Get();
                                       if (b) b->OnClickButton();
                                       // A purchase the gold could not pay leaves the step
                                       // pending; the next check shows it again.
                                       MetaDecoItem* spot = b ? b->DecoItem() : nullptr;
                                       if (spot && (spot->IsPurchasing() || spot->IsPurchased()))
                                           CompleteCurrent();
                                   }));
    if (!focus) co_return;
    focus->SetFocusHit(true);
    focus->SetPointer(t, PointerAnimation::Touch1);
}

void MetaSceneTutorial::GoBoardTutorial() {
    UI_MetaBottom* bottom = MetaBottom();
    if (!bottom) {
        MetaScene::SetGameState(GameState::Playing);
        return;
    }
    // Through the bar's own canvas: the decoration camera that draws it moves.
    auto* barRect = bottom->GetGameObject()->GetComponent<eng::RectTransform>();
    const eng::Vec2 t = barRect ? barRect->WorldToScreen(bottom->BoardBtnPos())
                                : TutorialFocus::WorldToScreen(bottom->BoardBtnPos());
    TutorialFocus::StartTutorial(K::GO_MERGE);
    OpenPlainFocus(t, GO_MERGE_RADIUS, _life.Guarded([this] {
        if (SceneManagerEx* scenes = Main::Scene())
            scenes->SwitchAsync(GameScene::SCENE_NAME, [] {
                // Captures nothing and looks the board up itself, because this tutorial may have
                // ended with its scene by the time it runs.
                if (GameScene* board = GameScene::Current()) board->EnterTrigger = GO_MERGE_TRIGGER;
            });
        ReleaseFocus();
        CompleteCurrent();
    }));
}

void MetaSceneTutorial::LevelRewardTutorial() {
    UI_MetaScene* screen = MetaScreen();
    UI_TopInfo* top = screen ? screen->TopHud() : nullptr;
    UI_LevelInfo* level = top ? top->LevelInfo() : nullptr;
    eng::RectTransform* rect = level ? level->GetGameObject()->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect) {
        MetaScene::SetGameState(GameState::Playing);
        return;
    }
    // Half the width along the local x axis, counted from the pivot. A width of 200 gives x = 100:
    // the right edge for a centred pivot, the middle for a pivot on the left edge.
    const eng::Vec3 world = rect->GetTransform().TransformPoint({rect->GetRect().w * 0.5f, 0, 0});
    const eng::Vec2 t = rect->WorldToScreen(world);
    TutorialFocus::StartTutorial(K::LEVEL_REWARD);
    OpenPlainFocus(t, LEVEL_RADIUS, _life.Guarded([this] {
        UiServices::ShowLevelReward();
        // The flag must be set before CheckTutorial, which would otherwise find this step pending
        // and open its spotlight again. With it set, the check can go straight on to
        // COLLECTION_BOOK, which also waits for level 1.
        CompleteCurrent();
        CheckTutorial();
        TutorialFocus::StepComplete(1, K::LEVEL_REWARD, LEVEL_REWARD_TYPE, false);
    }),
                   [] { TutorialFocus::StepComplete(1, K::LEVEL_REWARD, LEVEL_REWARD_TYPE, true); });
}

void MetaSceneTutorial::RevealButton(eng::Transform* button) {
    // The step's button pops in without a spotlight, so the camera gets its input back here.
    MetaScene::SetGameState(GameState::Playing);
    if (!button) return;
    eng::GameObject* go = button->GetGameObject();
    if (go->ActiveSelf()) return;
    // Scaled to zero while still hidden, so that it does not flash at full size before the tween
    // starts.
    button->SetLocalScale({0, 0, 0});
    go->SetActive(true);
    // OutBack overshoots full size and settles on it. The step is marked done as the tween starts,
    // not when it ends.
    eng::Tweens::Scale(*button, 1.0f, REVEAL_SECONDS).SetEase(eng::Ease::OutBack);
    CompleteCurrent();
}

void MetaSceneTutorial::UnlockCollectionBook() {
    UI_MetaBottom* bottom = MetaBottom();
    // A missing bar is passed on as null rather than returned on, so that RevealButton still gives
    // the play state back; the step then stays pending.
    RevealButton(bottom ? bottom->CollectionButton() : nullptr);
}

void MetaSceneTutorial::UnlockRoulette() {
    UI_MetaBottom* bottom = MetaBottom();
    RevealButton(bottom ? bottom->RouletteButton() : nullptr);
}

void MetaSceneTutorial::UnlockPass() {
    UI_MetaBottom* bottom = MetaBottom();
    RevealButton(bottom ? bottom->PassButton() : nullptr);
}

void MetaSceneTutorial::Install() {
    MetaScene::makeTutorial = [](MetaScene&) -> std::unique_ptr<IMetaSceneTutorial> {
        return std::make_unique<MetaSceneTutorial>();
    };
}
