// Counts heap allocations made while the tween manager steps: stepping must allocate nothing.
#include "TweenFixture.h"

#include <cstdlib>
#include <new>

// GCC pairs inlined allocator calls with the replaced delete below and warns about malloc/free; the pairs
// match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Grows only while `g_counting` is set, so the setup and the test framework's own allocations stay
// out of the count.
long g_allocations = 0;
bool g_counting = false;
} // namespace

// The whole non-aligned family is replaced so every pair matches (sanitizers check new/delete pairs).
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards to the single-object form, which does the counting; counting here too would record
    // each array twice.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    // The nothrow form reports failure by returning null, so there is no throw.
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace eng::test {
namespace {

class TweenAllocation : public TweenFixture {};

TEST_F(TweenAllocation, SteppingAllocatesNothingIncludingLoopsSequencesAndKills) {
    std::vector<float> values(200);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i)
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
    std::vector<TweenHandle> killedLater;
    for (size_t i = 0; i < values.size(); ++i) {
        // Durations run from 0.30 to 0.36 s, which spreads the loop ends over different frames.
        TweenHandle h = FloatTo(values[i], 1, 0.3f + 0.01f * float(i % 7)).SetLoops(-1, LoopType::Yoyo);
        // Collects 20 of the 200 handles, from indices 0, 10, 20 and so on up to 190.
        if (i % 10 == 0) killedLater.push_back(h);
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        Transform& tr = objects[i]->GetTransform();
        // Gives each of the four kinds of tween ten of the 40 objects.
        switch (i % 4) {
        case 0:
            Tweens::Move(tr, {1, 2, 0}, 0.5f).SetLoops(-1, LoopType::Incremental);
            break;
        case 1:
            Tweens::Path(tr, {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 0.5f).SetLoops(-1);
            break;
        case 2:
            Tweens::ShakeScale(tr, 0.4f, 0.2f).SetLoops(-1);
            break;
        default:
            Tweens::Sequence()
                .Append(Tweens::Scale(tr, 2, 0.2f))
                .AppendCallback([] {})
                .Append(Tweens::LocalRotate(tr, {0, 0, 90}, 0.2f))
                .SetLoops(-1, LoopType::Yoyo)
                .OnUpdate([] {});
        }
    }
    Tweens::DelayedCall(0.3f, [] {});
    tweens->Step(1.0f / 60, 1.0f / 60); // starts everything (start values, paths)
    int frame = 0;
    // Attached before counting begins, since storing a callback may allocate. `frame` therefore
    // reaches 5 in the fifth counted step, where the callback kills all 20 tweens, its own
    // included, while the manager is still stepping.
    killedLater[0].OnUpdate([&] {
        if (++frame == 5)
            for (auto& h : killedLater)
                h.Kill();
    });
    g_allocations = 0;
    g_counting = true;
    // One second in total: long enough for the 0.5 s tweens to pass a loop end and for the delayed
    // call to fire while allocations are counted.
    for (int i = 0; i < 60; ++i)
        tweens->Step(1.0f / 60, 1.0f / 60);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    // Proves that the kills took place; without them the zero count would say nothing about
    // killing.
    EXPECT_FALSE(killedLater[3].IsActive());
}

} // namespace
} // namespace eng::test
