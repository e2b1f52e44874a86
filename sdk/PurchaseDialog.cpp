/*
 * Shows a Buy or Cancel modal and turns the way it ends into one boolean answer. Confirm builds
 * the objects and moves the callback into a driver component on the root, which owns it from then
 * on; the dialog keeps only a weak reference, which also tells whether one is open. A button
 * answers directly, while a teardown or a refused request answers through the main-thread queue.
 */
#include "sdk/PurchaseDialog.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "sdk/ModalUi.h"

namespace sdk {
namespace {

constexpr eng::Color DIM{0, 0, 0, 0.6f};
constexpr eng::Color PANEL{0.95f, 0.95f, 0.97f, 1};
constexpr eng::Color TEXT_PANEL{0.2f, 0.2f, 0.26f, 1};
constexpr eng::Color BUY{0.2f, 0.55f, 0.95f, 1};
constexpr eng::Color CANCEL{0.55f, 0.55f, 0.6f, 1};

/// Answers the confirmation once: on a button, or Cancel when its object goes away first.
class PurchaseDialogDriver final : public eng::Component {
public:
    void Begin(std::function<void(bool)> done, eng::Button* buy, eng::Button* cancel) {
        _done = std::move(done);
        buy->OnClick().AddOwned(this, [this] { End(true); });
        cancel->OnClick().AddOwned(this, [this] { End(false); });
    }

    void OnDestroy() override {
        // End sets the flag before it destroys the object, so the teardown after a button press
        // stops here and does not answer again.
        if (_ended) return;
        _ended = true;
        // Posted, not called, because the object is being torn down. The callback moves into the
        // closure, which therefore needs neither this driver nor the dialog to be alive when it
        // runs.
        if (_done) eng::MainThreadQueue::Default().Post([done = std::move(_done)] { done(false); });
    }

protected:
    bool WantsUpdate() const override { return false; }

private:
    void End(bool buy) {
        // Both buttons lead here, so a further click after the first answer is ignored.
        if (_ended) return;
        _ended = true;
        eng::GameObject::Destroy(GetGameObject());
        if (_done) _done(buy);
    }

    std::function<void(bool)> _done;
    bool _ended = false;
};

} // namespace

PurchaseDialog::~PurchaseDialog() {
    // Destroying the root triggers the driver's OnDestroy, which posts the Cancel answer if no
    // button was pressed.
    if (eng::GameObject* root = _root.Get()) eng::GameObject::Destroy(root);
}

void PurchaseDialog::Confirm(const std::string& title, const std::string& priceText,
                             std::function<void(bool)> done) {
    // The open dialog and its callback stay untouched; only the new request is refused, through
    // the queue so that `done` does not run inside Confirm.
    if (IsOpen()) {
        if (done) eng::MainThreadQueue::Default().Post([done = std::move(done)] { done(false); });
        return;
    }
    eng::GameObject* root = modal::MakeRoot("PurchaseDialog", DIM);
    eng::GameObject* panel = modal::MakeBox(root, "panel_Purchase", {860, 620}, {0, 0}, PANEL);
    eng::GameObject* band = modal::MakeBox(panel, "panel_Text", {800, 300}, {0, 120}, TEXT_PANEL);
    modal::MakeText(band, "text_Title", title, 64, {760, 120}, {0, 60});
    modal::MakeText(band, "text_Price", priceText, 80, {760, 140}, {0, -60});
    // Centres at 190 and -190 with a width of 340 leave a gap of 40 between the two buttons.
    eng::Button* buy = modal::MakeButton(panel, "button_Buy", "Buy", {340, 130}, {190, -190}, BUY);
    eng::Button* cancel =
        modal::MakeButton(panel, "button_Cancel", "Cancel", {340, 130}, {-190, -190}, CANCEL);
    root->AddComponent<PurchaseDialogDriver>()->Begin(std::move(done), buy, cancel);
    _root = root;
}

} // namespace sdk
