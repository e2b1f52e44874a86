// A merge on the real board: the merge effect's particles burst where the items met, then the effect goes
// back to its pool.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "board/model/Board.h"
#include "board/model/BoardManager.h"
#include "board/model/Cell.h"
#include "board/model/Item.h"
#include "board/views/ItemObject.h"
#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "tests/game/frame/boot/BootFixture.h"

namespace {

// Reads the board's model to find two equal items, drags one onto the other through screen points,
// and looks up the merge effect by name before, during and after its burst.
class MergeEffectScenario : public BootFixture {
protected:
    /// Two items of one kind on open cells, as a player would merge them.
    static std::pair<Item*, Item*> MergeablePair() {
        std::map<std::pair<int, int>, Item*> seen;
        for (Cell* cell : Main::Board()->GetBoard()->Cells()) {
            // The cast gives null for an empty cell and for an item of another type, and both are
            // skipped.
            auto item = std::dynamic_pointer_cast<Item>(cell->GetItem());
            if (!item || cell->IsLocked() || !item->CanMerge() || item->IsHighest()) continue;
            // The first item of a group and value is stored. A second one with the same key is not
            // inserted, fresh is false, and the iterator leads to the first, which completes the
            // pair.
            auto [it, fresh] = seen.emplace(std::make_pair(item->Group(), item->Value()), item.get());
            if (!fresh) return {it->second, item.get()};
        }
        // Without a pair both pointers are null, and the test stops at its assertion before using
        // them.
        return {nullptr, nullptr};
    }
    static eng::Vec2 ScreenOf(const Item& item) {
        return eng::Camera::Main()->WorldToScreenPoint(item.GetItemObject()->GetTransform().Position()).XY();
    }
    static eng::ParticleSystem* LiveMergeEffect() {
        eng::GameObject* effect = eng::GameObject::Find("MergeEffect");
        return effect ? effect->GetComponent<eng::ParticleSystem>() : nullptr;
    }
};

} // namespace

TEST_F(MergeEffectScenario, AMergeSparklesWhereTheItemsMetAndTheEffectReturnsToItsPool) {
    ASSERT_TRUE(BootToBoard());
    h->Advance(1.5);
    auto [from, to] = MergeablePair();
    ASSERT_NE(from, nullptr) << "the starting board has two items of one kind";
    // Taken before the drag, because the merge may remove the item it is read from.
    const eng::Vec2 target = ScreenOf(*to);
    EXPECT_EQ(LiveMergeEffect(), nullptr);

    h->Drag(ScreenOf(*from), target, 0.3);
    // Short enough to catch the particles while they are still alive.
    h->Advance(0.15);
    eng::ParticleSystem* burst = LiveMergeEffect();
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(burst->ParticleCount(), 10);
    const eng::Vec2 at = eng::Camera::Main()->WorldToScreenPoint(burst->GetTransform().Position()).XY();
    // The effect stands in the world, so its position is projected to the screen and compared
    // there within two pixels.
    EXPECT_NEAR(at.x, target.x, 2);
    EXPECT_NEAR(at.y, target.y, 2);
    EXPECT_TRUE(h->Screenshot(h->DataDir() + "/merge_sparkle.png"));

    h->Advance(1.5);
    EXPECT_EQ(LiveMergeEffect(), nullptr) << "the effect went back to its pool once its particles ended";
    EXPECT_TRUE(Logs().Errors().empty()) << Logs().Errors().front().text;
}
