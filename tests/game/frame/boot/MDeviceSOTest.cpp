/*
 * Builds the device settings module from a one-key JSON object, applies it to a running harness
 * and checks that the sleep flag arrives at the live renderer.
 */
#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "engine/base/Platform.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/testing/Harness.h"
#include "frame/boot/MDeviceSO.h"

TEST(MDeviceSOTest, TheScreenSleepSettingReachesTheRenderer) {
    eng::Harness h;
    eng::Renderer* renderer = h.GetRuntime().GetRenderer();
    ASSERT_NE(renderer, nullptr);
    for (bool neverSleep : {false, true}) {
        SCOPED_TRACE(neverSleep);
        eng::Json json;
        json["screenNeverSleep"] = neverSleep;
        MDeviceSO::FromJson(json, "test")->ConfigureInitialize();
        EXPECT_EQ(renderer->NeverSleep(), neverSleep);
    }
    // The device information the support mail reads names the drawing device.
    EXPECT_EQ(eng::Platform::GraphicsDeviceName(), "SDL software renderer");
    // ConfigureInitialize also writes the engine-wide frame rate and multi-touch flag, so both are
    // set back for later tests.
    eng::Time::SetTargetFrameRate(60);
    eng::Input::SetMultiTouch(false);
}
