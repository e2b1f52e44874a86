/*
 * Follows pooled views from creation through release and reuse to a scene reset. ObjectManager
 * finds a template through the resource manager, takes an object from the PoolManager, and tracks
 * the component it hands out. Destroying a tracked view puts its object back under the root of its
 * pool, where the next request finds it. The fixture's ObjectManager works on the fixture's own
 * PoolManager, so tests can check both sides of each step.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/core/GameObject.h"
#include "frame/assets/Entity.h"
#include "frame/assets/ObjectManager.h"
#include "frame/assets/PoolManager.h"
#include "tests/game/frame/assets/FrameAssetsFixture.h"

namespace {

/// A pooled view that counts its one-time set-ups and its releases.
class TestView : public Entity {
public:
    // The base answers false once the view is set up, so the counter rises only on the first call,
    // however often callers and the start hook ask.
    bool Initialize() override {
        if (!Entity::Initialize()) return false;
        ++setUps;
        return true;
    }
    void OnRelease() override {
        Entity::OnRelease();
        ++releases;
    }
    int setUps = 0;
    int releases = 0;
};

// No template names this component and it is not registered, so a spark only has one because
// InstantiateParticle adds it.
class TestParticle : public Entity {};

class ObjectPoolTest : public FrameAssetsFixture {
protected:
    void SetUp() override {
        FrameAssetsFixture::SetUp();
        // The registered name must equal the "type" in TestView.json, since that is how the
        // template gets its component.
        eng::ComponentRegistry::Register("TestView",
                                         [](eng::GameObject& go, const eng::Json&, eng::PrefabContext&) {
                                             return static_cast<eng::Component*>(go.AddComponent<TestView>());
                                         });
        Ship("prefabs/TestView.json", R"({"name":"TestView","components":[{"type":"TestView"}]})");
        Ship("prefabs/Plain.json", R"({"name":"Plain"})");
        Ship("prefabs/Spark.json", R"({"name":"Spark"})");
        Ship("catalogue.json", R"({"labels":{"base":[{"kind":"prefab","file":"prefabs/TestView.json"},
            {"kind":"prefab","file":"prefabs/Plain.json"},{"kind":"prefab","file":"prefabs/Spark.json"}]}})");
        // The catalogue and its prefab files must be on disk before this call, which loads the
        // core label from them.
        StartResources();
        objects = std::make_unique<ObjectManager>(resources.get(), &pools);
        holder = eng::GameObject::Create("Holder");
        holder->GetTransform().SetPosition({10, 0, 0});
    }
    void TearDown() override {
        // The object manager was given raw pointers to the resource manager and the pools, so it
        // goes before the base class resets the resources.
        objects.reset();
        FrameAssetsFixture::TearDown();
    }

    static std::string ParentName(const Entity* view) {
        eng::GameObject* parent = view->GetGameObject()->Parent();
        return parent ? parent->GetName() : "";
    }

    PoolManager pools;
    std::unique_ptr<ObjectManager> objects;
    eng::GameObject* holder = nullptr;
};

TEST_F(ObjectPoolTest, AViewIsMadeUnderItsTemplateNameAndReusedLastInFirstOut) {
    TestView* a = objects->Instantiate<TestView>({}, holder); // the class name picks the template
    ASSERT_NE(a, nullptr);
    eng::GameObject* objectA = a->GetGameObject();
    EXPECT_EQ(objectA->GetName(), "TestView");
    EXPECT_EQ(a->PoolKey(), "TestView");
    EXPECT_EQ(objectA->Parent(), holder);
    EXPECT_TRUE(objects->IsTracked(a));
    EXPECT_TRUE(a->Initialize()); // a caller that needs it at once ...
    h->Step();
    EXPECT_EQ(a->setUps, 1); // ... and the start hook: one set-up

    // The first view is still in use and its pool is empty, so a second object has to be made.
    TestView* b = objects->Instantiate<TestView>("TestView", holder);
    ASSERT_NE(b, a);
    objects->Destroy(a);
    objects->Destroy(b);
    EXPECT_EQ(a->releases, 1);
    EXPECT_FALSE(objectA->ActiveSelf());
    // A released object moves from its holder to the root of its own pool, which itself hangs
    // under the common root.
    EXPECT_EQ(ParentName(a), "[Pool_Root] TestView");
    EXPECT_EQ(objectA->Parent()->Parent(), pools.Root());
    EXPECT_EQ(pools.Root()->GetName(), "[Pool_Root]");
    EXPECT_EQ(pools.FindPool("TestView")->IdleCount(), 2);
    EXPECT_EQ(objects->TrackedCount(), 0);

    EXPECT_EQ(objects->Instantiate<TestView>(), b); // the last one released comes first
    TestView* again = objects->Instantiate<TestView>();
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->GetGameObject()->ActiveSelf());
    h->Step();
    EXPECT_EQ(again->setUps, 1); // set up once over all its uses
}

TEST_F(ObjectPoolTest, ReleasingAViewThatIsNoLongerTrackedDoesNothing) {
    TestView* view = objects->Instantiate<TestView>();
    ASSERT_NE(view, nullptr);
    objects->Destroy(view);
    // The view can still be read because release only parks it. Parking it twice would put one
    // object in the pool two times and later hand it to two callers.
    objects->Destroy(view); // a second release of the same view
    EXPECT_EQ(view->releases, 1);
    EXPECT_EQ(pools.FindPool("TestView")->IdleCount(), 1);

    // A view that was never handed out is not tracked either, even with the key of a pool.
    eng::GameObject* loose = eng::GameObject::Create("Loose", holder);
    auto* stray = loose->AddComponent<TestView>();
    // With a valid pool key set, the missing tracking is the only thing left that can stop this
    // release.
    stray->SetPoolKey("TestView");
    objects->Destroy(stray);
    EXPECT_EQ(stray->releases, 0);
    EXPECT_TRUE(loose->ActiveSelf());
    EXPECT_EQ(loose->Parent(), holder);
    EXPECT_EQ(pools.FindPool("TestView")->IdleCount(), 1);

    objects->Destroy<TestView>(nullptr);
}

TEST_F(ObjectPoolTest, AnObjectWithoutTheComponentGoesBackToItsPool) {
    // The template exists, so an object is made before the missing component is noticed. It must
    // end up idle in its pool, not stay behind under the holder.
    EXPECT_EQ(objects->Instantiate<TestView>("Plain", holder), nullptr);
    EXPECT_TRUE(
        h->Logs().Contains("[ObjectManager] Instantiate<TestView>(Plain): the object has no TestView"));
    Pool* pool = pools.FindPool("Plain");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->IdleCount(), 1);
    EXPECT_EQ(objects->TrackedCount(), 0);
    EXPECT_TRUE(holder->Children().empty());

    // No template: nothing is made and no pool is created.
    EXPECT_EQ(objects->Instantiate<TestView>("Nope"), nullptr);
    EXPECT_TRUE(h->Logs().Contains("[ResourceManager] Get<PrefabAsset>(Nope): Key not found."));
    EXPECT_EQ(pools.FindPool("Nope"), nullptr);
    EXPECT_EQ(pools.Pop(nullptr), nullptr);
}

TEST_F(ObjectPoolTest, PushTakesOnlyObjectsWithAPoolKeyThatHasAPool) {
    eng::GameObject* loose = eng::GameObject::Create("Loose");
    // A refused push returns false and leaves the object active, so it stays with the caller.
    EXPECT_FALSE(pools.Push(loose)); // no pool key
    loose->AddComponent<TestView>()->SetPoolKey("Unknown");
    EXPECT_FALSE(pools.Push(loose)); // no pool of that name
    EXPECT_TRUE(loose->ActiveSelf());

    // Two templates of one name share the first one's pool.
    auto first = std::make_shared<const eng::PrefabAsset>(
        eng::PrefabAsset{"Twin", eng::Json::parse(R"({"name":"Twin","children":[{"name":"FromFirst"}]})")});
    auto second = std::make_shared<const eng::PrefabAsset>(
        eng::PrefabAsset{"Twin", eng::Json::parse(R"({"name":"Twin","children":[{"name":"FromSecond"}]})")});
    pools.Pop(first);
    // The first object was never pushed back, so this call has to build a new one. It is still
    // built from the first template, because the pool is found by the name "Twin" and keeps the
    // template it was created with.
    eng::GameObject* twin = pools.Pop(second);
    ASSERT_NE(twin, nullptr);
    EXPECT_NE(twin->FindChild("FromFirst"), nullptr);
    EXPECT_EQ(twin->FindChild("FromSecond"), nullptr);
}

TEST_F(ObjectPoolTest, AParticleStandsInFrontOfTheBoardUnderItsPoolRoot) {
    TestParticle* spark = objects->InstantiateParticle<TestParticle>("Spark", {1, 2, 3});
    ASSERT_NE(spark, nullptr);
    // Only x and y of the requested position are kept: {1, 2, 3} becomes {1, 2, -5}, and {4, 5, 6}
    // below also lands at z -5.
    EXPECT_EQ(spark->GetTransform().Position(), (eng::Vec3{1, 2, -5}));
    EXPECT_EQ(spark->PoolKey(), "Spark");
    // No frame has been stepped, so InstantiateParticle has initialized the view itself and did
    // not wait for the start hook.
    EXPECT_TRUE(spark->IsInitialized());
    EXPECT_EQ(ParentName(spark), "[Pool_Root] Spark");
    EXPECT_TRUE(objects->IsTracked(spark));

    objects->Destroy(spark);
    TestParticle* again = objects->InstantiateParticle<TestParticle>("Spark", {4, 5, 6});
    EXPECT_EQ(again, spark); // the same object, its added component kept
    EXPECT_EQ(again->GetGameObject()->GetComponents<TestParticle>().size(), 1u);
    EXPECT_EQ(again->GetTransform().Position(), (eng::Vec3{4, 5, -5}));
}

TEST_F(ObjectPoolTest, ASceneResetDestroysIdleAndTrackedViewsAndForgetsThePools) {
    TestView* idle = objects->Instantiate<TestView>();
    // Both views are taken before either is released; otherwise this call would reuse the first
    // object and the test would have only one.
    TestView* live = objects->Instantiate<TestView>("TestView", holder);
    objects->Destroy(idle);
    // Weak references are needed because the reset destroys these objects, and raw pointers could
    // not be asked about it afterwards.
    eng::WeakRef<eng::GameObject> idleObject(idle->GetGameObject());
    eng::WeakRef<eng::GameObject> liveObject(live->GetGameObject());
    eng::WeakRef<eng::GameObject> oldPoolRoot(idle->GetGameObject()->Parent());

    // Core managers clear first, then content managers.
    pools.Clear();
    objects->Clear();
    // The tracked view is released once although its pool is already forgotten. The count is read
    // before the next step, after which the object is gone.
    EXPECT_EQ(live->releases, 1);
    h->Step();
    EXPECT_FALSE(idleObject.IsAlive());
    EXPECT_FALSE(liveObject.IsAlive());
    EXPECT_EQ(pools.FindPool("TestView"), nullptr);
    EXPECT_EQ(objects->TrackedCount(), 0);

    TestView* fresh = objects->Instantiate<TestView>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(pools.FindPool("TestView"), nullptr);
    EXPECT_TRUE(oldPoolRoot.IsAlive()); // roots stay; the new pool makes its own
    EXPECT_NE(pools.FindPool("TestView")->Root(), oldPoolRoot.Get());
    EXPECT_EQ(fresh->GetGameObject()->GetScene(), eng::SceneManager::GetActiveScene());
}

} // namespace
