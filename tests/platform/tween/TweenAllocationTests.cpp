// Counts heap allocations while tweens play. This file replaces the global operator new for the whole
// platform test program; the count only runs while a test arms it.
#include "TweenTesting.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"

#include <atomic>
#include <cstdlib>
#include <new>

// GCC pairs its own idea of `new` with the free() below once it inlines the replacement; both sides are
// ours and match.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (countingAllocations.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The library's temporary buffers use the nothrow form: it must come from the same heap.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countingAllocations.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

using namespace Platform;
using Testing::TweenTest;

namespace {

TEST_F(TweenTest, RunningTweensAllocateNothingPerUpdate) {
    std::vector<float> values(200);
    for (float& value : values) {
        FloatTo(value, 1, 1000)->OnUpdate([&value] { value += 0; });
    }
    auto* object = GameObject::Create("Mover");
    auto* group = object->AddComponent<CanvasGroup>();
    Tweens::LocalMove(object->transform(), {5, 0, 0}, 0.3)->SetLoops(-1, LoopType::Yoyo);
    Tweens::LocalRotate(object->transform(), {0, 180, 0}, 0.7)->SetLoops(-1);
    Tweens::Path(object->transform(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.5, PathType::CatmullRom)
        ->SetLoops(-1);
    auto inner = Sequence::Create();
    inner->Append(Tweens::Scale(object->transform(), 2.0f, 0.1))
        ->AppendCallback([] {})
        ->SetLoops(3, LoopType::Yoyo);
    auto pulse = Sequence::Create();
    pulse->Append(Tweens::Fade(*group, 0.5f, 0.2))
        ->Append(inner)
        ->InsertCallback(0.05, [] {})
        ->SetLoops(-1, LoopType::Restart);
    engine->Step(1.0 / 60); // start everything
    TweenSystem& system = TweenSystem::Get();

    allocations = 0;
    countingAllocations = true;
    for (int frame = 0; frame < 300; ++frame) {
        system.OnTweenUpdate(1.0f / 60, 1.0f / 60);
    }
    countingAllocations = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_TRUE(pulse->IsActive());
}

} // namespace
