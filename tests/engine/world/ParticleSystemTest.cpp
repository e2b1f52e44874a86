/*
 * Checks a particle emitter's counts, timing, stop callback, drawing and prefab loading. Most
 * tests build one through Emitter and advance it by hand with Simulate, so its time moves in exact
 * steps without engine frames. The fixture's callback counts finished runs, which the tests
 * compare with the live particle count. The drawing tests add a small camera and read single
 * pixels back.
 */
#include "tests/engine/assets/AssetsFixture.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/WorldRenderer.h"

namespace eng::test {
namespace {

class ParticleSystemTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        StartEngine();
    }

    /// An emitter on a new object with long-lived particles unless the settings say otherwise.
    ParticleSystem* Emitter(ParticleSettings s, const char* name = "fx") {
        // A fixed seed makes each run repeat the same random choices. The stop callback also notes
        // how many particles were left when it ran, so a test can tell whether it came too early.
        GameObject* go = GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->SetSettings(std::move(s));
        ps->SetRandomSeed(7);
        ps->SetStopCallback([this, ps] {
            ++stops;
            countAtStop = ps->ParticleCount();
        });
        return ps;
    }
    static ParticleSettings Burst(int count, float lifetime = 10) {
        ParticleSettings s;
        // A burst is a time and a count, here everything at time 0. Equal lifetime bounds take the
        // randomness out of the expiry.
        s.bursts = {{0, count}};
        s.startLifetime = {lifetime, lifetime};
        return s;
    }

    // Shared by every emitter a test creates, so it counts their callbacks together.
    int stops = 0;
    // Starts at -1, a count no emitter can report, so a callback that never ran differs from one
    // that saw zero particles.
    int countAtStop = -1;
};

TEST_F(ParticleSystemTest, BurstsAndRateEmitTheirCountsWithinThePool) {
    struct Case {
        const char* name;
        ParticleSettings settings;
        std::vector<int> countsAfterEachQuarterSecond;
    };
    // Gives each case the same base, a one second cycle with particles that outlive the test, and
    // lets it change only what it is about. As nothing expires, the counts are pure emission
    // totals.
    auto settings = [](auto edit) {
        ParticleSettings s;
        s.startLifetime = {10, 10};
        s.duration = 1;
        edit(s);
        return s;
    };
    // A step covers the time from its start up to but not including its end. A burst at 0.5 s is
    // therefore missing after the second quarter second, when the clock has just reached 0.5, and
    // shows up after the third. The rate case adds 2.5 particles per step, giving 2, 5, 7 and 10,
    // and stays at 10 because the one second cycle is over.
    const std::vector<Case> cases = {
        {"one burst at the start",
         settings([](auto& s) {
             s.bursts = {{0, 12}};
         }),
         {12, 12, 12, 12, 12}},
        {"bursts later in the cycle",
         settings([](auto& s) {
             s.bursts = {{0, 5}, {0.5f, 3}, {0.8f, 2}};
         }),
         {5, 5, 8, 10, 10}},
        {"rate over time carries fractions",
         settings([](auto& s) { s.rateOverTime = 10; }),
         {2, 5, 7, 10, 10}},
        {"the pool caps emission",
         settings([](auto& s) {
             s.bursts = {{0, 50}};
             // Of the 50 asked for, 20 fit, and the rest are dropped rather than emitted later.
             s.maxParticles = 20;
         }),
         {20, 20, 20, 20, 20}},
        {"a looping cycle bursts again",
         settings([](auto& s) {
             s.duration = 0.5f;
             // The second cycle begins at 0.5 s and the third at 1 s, so the new bursts count in
             // the third and fifth steps.
             s.looping = true;
             s.bursts = {{0, 4}};
         }),
         {4, 4, 8, 8, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Emitter(c.settings, c.name);
        std::vector<int> counts;
        for (size_t i = 0; i < c.countsAfterEachQuarterSecond.size(); ++i) {
            ps->Simulate(0.25f);
            counts.push_back(ps->ParticleCount());
        }
        EXPECT_EQ(counts, c.countsAfterEachQuarterSecond);
    }
}

TEST_F(ParticleSystemTest, ParticlesExpireAtTheirLifetimeAndTheStopCallbackRunsOnceAfterTheLast) {
    ParticleSettings s = Burst(8);
    s.startLifetime = {0.2f, 0.6f};
    s.duration = 0.1f;
    ParticleSystem* ps = Emitter(s);
    // One short step gives birth to the whole burst, before the shortest lifetime of 0.2 s can
    // end.
    ps->Simulate(1.0f / 60);
    ASSERT_EQ(ps->ParticleCount(), 8);
    int lastCount = 8;
    // 60 frames cover a full second, well past the longest lifetime of 0.6 s. With no further
    // bursts the count may only fall.
    for (int frame = 0; frame < 60; ++frame) {
        ps->Simulate(1.0f / 60);
        EXPECT_LE(ps->ParticleCount(), lastCount);
        lastCount = ps->ParticleCount();
        if (lastCount > 0) EXPECT_EQ(stops, 0) << "called back while particles were alive";
    }
    EXPECT_EQ(lastCount, 0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(countAtStop, 0);
    EXPECT_TRUE(ps->IsStopped());
    // The run is already over, so more time must not call back again.
    ps->Simulate(1);
    EXPECT_EQ(stops, 1);

    // Each age reaching the lifetime removes the particle in that step, not a frame later.
    ParticleSystem* exact = Emitter(Burst(3, 0.5f), "exact");
    exact->Simulate(0.25f);
    exact->Simulate(0.25f);
    // Particles do not age in the step that emits them: after 0.5 s in two steps they are only
    // 0.25 s old. The third step brings them to 0.5 s and removes them.
    EXPECT_EQ(exact->ParticleCount(), 3);
    exact->Simulate(0.25f);
    EXPECT_EQ(exact->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishAndClearingCallsBackAtOnce) {
    ParticleSettings looping = Burst(3, 0.5f);
    looping.looping = true;
    looping.rateOverTime = 20;
    ParticleSystem* ps = Emitter(looping);
    for (int i = 0; i < 20; ++i)
        ps->Simulate(0.1f);
    EXPECT_EQ(stops, 0) << "a looping emitter runs until stopped";
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    // A stopped emitter no longer emits but still counts as playing until its last particle is
    // gone.
    EXPECT_TRUE(ps->IsPlaying());
    int left = ps->ParticleCount();
    EXPECT_GT(left, 0);
    // Particles born in the last step are now 0.25 s old and have half their life left, so the run
    // cannot be over yet.
    ps->Simulate(0.25f);
    EXPECT_EQ(stops, 0);
    EXPECT_LE(ps->ParticleCount(), left);
    // A total of 0.55 s since the stop exceeds the 0.5 s lifetime, so even the youngest particle
    // is gone and the callback runs.
    ps->Simulate(0.3f);
    EXPECT_EQ(stops, 1);

    ps->Play();
    ps->Simulate(0.1f);
    ASSERT_GT(ps->ParticleCount(), 0);
    // Clearing removes the particles and calls back inside Stop itself, with no Simulate in
    // between.
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_EQ(stops, 2) << "each run calls back once";
}

TEST_F(ParticleSystemTest, PauseFreezesParticlesAndEmissionUntilPlay) {
    ParticleSettings s = Burst(4, 0.5f);
    s.rateOverTime = 10;
    ParticleSystem* ps = Emitter(s);
    ps->Simulate(0.2f);
    int count = ps->ParticleCount();
    ps->Pause();
    EXPECT_TRUE(ps->IsPaused());
    EXPECT_FALSE(ps->IsPlaying());
    // Far longer than any lifetime, so a pause that still let time through would show in the count
    // and in the clock.
    ps->Simulate(5);
    EXPECT_EQ(ps->ParticleCount(), count);
    EXPECT_FLOAT_EQ(ps->Time(), 0.2f);
    EXPECT_EQ(stops, 0);
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    // The first particles reach their half second and go; the rate goes on from where it stopped.
    ps->Simulate(0.5f);
    // The four burst particles and the two from the rate turn 0.5 s old and expire. The same step
    // emits 0.5 * 10 = 5 new ones, which are not aged yet.
    EXPECT_EQ(ps->ParticleCount(), 5);
    EXPECT_FLOAT_EQ(ps->Time(), 0.7f);
    // Pausing a stopped emitter does nothing.
    ps->Stop(true);
    ps->Pause();
    EXPECT_FALSE(ps->IsPaused());
}

TEST_F(ParticleSystemTest, DisablingDropsTheRunSilentlyAndEnablingReplaysIt) {
    ParticleSystem* ps = Emitter(Burst(5, 1));
    ps->Simulate(0.1f);
    ASSERT_EQ(ps->ParticleCount(), 5);
    // Deactivating the object clears the particles and stops the run, but the callback is reserved
    // for runs that end or are stopped.
    ps->GetGameObject()->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(stops, 0);
    ps->GetGameObject()->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    // Enabling starts a new run from time 0, so the burst at the start fires again.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 5);

    ParticleSettings manual = Burst(5, 1);
    // Without playOnWake the emitter stays stopped, and simulating it emits nothing.
    manual.playOnWake = false;
    ParticleSystem* still = Emitter(manual, "manual");
    still->Simulate(0.1f);
    EXPECT_EQ(still->ParticleCount(), 0);
    EXPECT_TRUE(still->IsStopped());
}

TEST_F(ParticleSystemTest, EmittersDrawFromTheirOwnRandomSource) {
    ParticleSettings s = Burst(30);
    // Speed, size and position all have real ranges, so the emitter has to draw random numbers for
    // its 30 particles.
    s.startSpeed = {0, 5};
    s.startSize = {0.1f, 1};
    s.shape.type = ParticleShape::Type::Circle;
    s.shape.radius = 2;
    Random::Seed(99);
    float first = Random::Value();
    // Seeding again rewinds the global generator. If the emitter took even one number from it, the
    // next value would no longer equal the first.
    Random::Seed(99);
    ParticleSystem* ps = Emitter(s);
    ps->Simulate(0.1f);
    ASSERT_EQ(ps->ParticleCount(), 30);
    EXPECT_EQ(Random::Value(), first);
}

/// Draws with a camera of 32 pixels per unit centred on the origin of a 64 x 64 surface; points y up.
class ParticleDrawTest : public ParticleSystemTest {
protected:
    // Redraws the scene on every call, so each probe sees the current emitter position and
    // particle state. World origin lands on pixel (32, 32).
    Rgba8 PixelAt(int x, int y) {
        OrthoCamera camera;
        camera.orthographicSize = 1;
        camera.viewportSize = {64, 64};
        renderer->BeginFrame(Color::Black());
        WorldRenderer::Draw(*renderer, camera);
        return renderer->ReadPixels().At(x, y);
    }
};

TEST_F(ParticleDrawTest, ParticlesMoveInWorldOrWithTheEmitter) {
    struct Case {
        const char* name;
        ParticleSettings::Space space;
        /// Pixel column of the particle once the emitter moved half a unit right.
        int column;
    };
    for (const Case& c : {Case{"world", ParticleSettings::Space::World, 48},
                          Case{"local", ParticleSettings::Space::Local, 56}}) {
        SCOPED_TRACE(c.name);
        ParticleSettings s = Burst(1);
        s.startSpeed = {1, 1};
        // With no arc and no angle the direction is fixed, so the particle flies straight to the
        // right.
        s.shape.arc = 0;
        s.shape.angle = 0;
        s.startSize = {0.25f, 0.25f};
        s.startColor = {Color(1, 0, 0), Color(1, 0, 0)};
        s.simulationSpace = c.space;
        ParticleSystem* ps = Emitter(s, c.name);
        ps->Simulate(0.01f);
        // Born at the origin, one unit per second to the right.
        ps->Simulate(0.5f);
        // 0.5 units at 32 pixels per unit is 16 pixels right of the centre column 32. The particle
        // is 8 pixels wide, so the probe hits its middle.
        EXPECT_EQ(PixelAt(48, 32), (Rgba8{255, 0, 0, 255}));
        ps->GetTransform().SetPosition({0.25f, 0, 0});
        // The emitter moved 0.25 units, which is 8 pixels. A world space particle stays at column
        // 48, and a local one is carried along to 56.
        EXPECT_EQ(PixelAt(c.column, 32), (Rgba8{255, 0, 0, 255}));
        EXPECT_EQ(PixelAt(32, 32), (Rgba8{0, 0, 0, 255}));
        // Otherwise this case's red particle would still be drawn while the next case is probed.
        GameObject::DestroyImmediate(ps->GetGameObject());
    }
}

TEST_F(ParticleDrawTest, GravityPullsAndColourOverLifeFades) {
    ParticleSettings s = Burst(1);
    s.startSpeed = {0, 0};
    s.gravity = 2;
    s.startSize = {0.25f, 0.25f};
    s.startLifetime = {1, 1};
    s.colorOverLifetime.keys = {{0, Color(0, 1, 0, 1)}, {1, Color(0, 1, 0, 0)}};
    // The tiny first step only gives birth to the particle, so the following step makes it exactly
    // 0.5 s old. The emitter is then found again by its default name.
    Emitter(s)->Simulate(0.01f);
    ParticleSystem* ps = GameObject::Find("fx")->GetComponent<ParticleSystem>();
    ps->Simulate(0.5f);
    // Fallen g t^2 / 2 = 0.25 units (8 pixels), half faded over black.
    Rgba8 p = PixelAt(32, 24);
    EXPECT_EQ(p.r, 0);
    EXPECT_NEAR(p.g, 128, 4);
    // The same distance above the start must be empty, which proves that gravity pulls downwards.
    EXPECT_EQ(PixelAt(32, 40), (Rgba8{0, 0, 0, 255}));
}

TEST_F(ParticleSystemTest, PrefabDataFillsTheSettingsAndBadValuesAreLogged) {
    // The prefab names its sprite "spark", so an atlas holding it is listed in the index under the
    // label that is loaded before the prefab is created.
    GenerateAtlas("base", {"spark"});
    Generate("atlases/index.json", R"({"base":["base"]})");
    // Ranges may be written as a pair or as a single number, as startSpeed is; curves are lists of
    // a time and a value.
    Ship("prefabs/Fx.json", R"({"name":"Fx","components":[{"type":"ParticleSystem",
        "duration":0.5,"looping":true,"playOnWake":false,"rateOverTime":4,"bursts":[[0,3],[0.25,2]],
        "startLifetime":[0.5,1],"startSpeed":2,"startSize":[0.1,0.2],"startRotation":[0,90],
        "rotationSpeed":30,"startColor":["#FF0000","#00FF00"],"colorOverLifetime":[[0,"#FFFFFFFF"],[1,"#FFFFFF00"]],
        "sizeOverLifetime":[[0,1],[1,0.5]],"gravity":3,"shape":{"type":"Cone","angle":45,"arc":30,"radius":0.2},
        "simulationSpace":"Local","maxParticles":12,"sprite":"spark","sortingOrder":20}]})");
    Ship("prefabs/BadFx.json", R"({"name":"BadFx","components":[{"type":"ParticleSystem",
        "bursts":[[0,"many"]],"startSize":[1,2,3],"shape":{"type":"Star"}}]})");
    auto load = Assets::LoadLabel("base");
    // The limit of ten frames turns a load that never finishes into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 10 && !load->IsDone(); ++i)
        Step();
    ASSERT_TRUE(load->Succeeded());
    GameObject* go = Prefabs::Instantiate("Fx");
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    const ParticleSettings& s = ps->Settings();
    EXPECT_FLOAT_EQ(s.duration, 0.5f);
    EXPECT_TRUE(s.looping);
    EXPECT_FALSE(s.playOnWake);
    EXPECT_FLOAT_EQ(s.rateOverTime, 4);
    ASSERT_EQ(s.bursts.size(), 2u);
    EXPECT_EQ(s.bursts[1].count, 2);
    EXPECT_FLOAT_EQ(s.startLifetime.max, 1);
    EXPECT_FLOAT_EQ(s.startSpeed.min, 2);
    EXPECT_EQ(s.startColor.max, Color(0, 1, 0));
    // The alpha keys run from 1 at birth to 0 at the end, so halfway gives 0.5.
    EXPECT_FLOAT_EQ(s.colorOverLifetime.Evaluate(0.5f).a, 0.5f);
    EXPECT_FLOAT_EQ(s.sizeOverLifetime.Evaluate(1), 0.5f);
    EXPECT_EQ(s.shape.type, ParticleShape::Type::Cone);
    EXPECT_FLOAT_EQ(s.shape.angle, 45);
    EXPECT_EQ(s.simulationSpace, ParticleSettings::Space::Local);
    EXPECT_EQ(s.maxParticles, 12);
    EXPECT_EQ(ps->SortingOrder(), 20);
    ASSERT_NE(ps->GetSprite(), nullptr);
    EXPECT_TRUE(ps->IsStopped()) << "not played on wake";

    // Must exist before the prefab is created, because the bad values are reported while it is
    // being read.
    LogCapture log;
    GameObject* bad = Prefabs::Instantiate("BadFx");
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(log.Contains("'bursts'"));
    EXPECT_TRUE(log.Contains("'startSize'"));
    EXPECT_TRUE(log.Contains("'Star'"));
    // A bad value does not stop the object from being created; the setting it was meant for keeps
    // its default.
    const ParticleSettings& defaults = bad->GetComponent<ParticleSystem>()->Settings();
    EXPECT_TRUE(defaults.bursts.empty());
    EXPECT_EQ(defaults.shape.type, ParticleShape::Type::Point);
}

} // namespace
} // namespace eng::test
