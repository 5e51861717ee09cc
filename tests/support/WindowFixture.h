#pragma once

#include "platform/device/Screen.h"
#include "platform/render/gles/GlesRenderer.h"
#include "platform/render/gles/SdlWindow.h"
#include "support/EngineFixture.h"
#include "support/OffscreenWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace Testing {

// An engine with a hidden game window on SDL's offscreen driver (unless SDL_VIDEODRIVER says
// otherwise). Without a GL context the test is skipped on a developer's machine and fails in CI.
class WindowTest : public EngineTest {
protected:
    Platform::Gles::SdlWindow* window = nullptr;

    void OpenWindow(int width = 540, int height = 960) {
        std::string error;
        window = OpenOffscreenWindow(*engine, width, height, error);
        if (window == nullptr) {
            const char* ci = std::getenv("CI");
            if (ci != nullptr && std::string(ci) == "true") {
                FAIL() << "no OpenGL ES window: " << error;
            }
            GTEST_SKIP() << "no OpenGL ES window: " << error;
        }
    }

    void TearDown() override {
        EngineTest::TearDown();
        // Other tests of the program lay out for the default phone screen.
        Platform::Screen::SetSize(Platform::Screen::DefaultWidth, Platform::Screen::DefaultHeight);
    }

    // The frame as it is now, rows top first.
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        // Pixel at (x, y) in screen pixels: x right, y up from the bottom, like the pointer.
        Platform::Color At(int x, int y) const {
            size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
            return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1};
        }
        // How many pixels of a screen rectangle are within `tolerance` of a colour, per channel.
        int Count(const Platform::Rect& rect, const Platform::Color& color, float tolerance = 0.08f) const {
            int count = 0;
            for (int y = std::max(0, int(rect.y)); y < std::min(height, int(rect.y + rect.height)); ++y) {
                for (int x = std::max(0, int(rect.x)); x < std::min(width, int(rect.x + rect.width)); ++x) {
                    Platform::Color c = At(x, y);
                    if (std::abs(c.r - color.r) <= tolerance && std::abs(c.g - color.g) <= tolerance &&
                        std::abs(c.b - color.b) <= tolerance) {
                        ++count;
                    }
                }
            }
            return count;
        }
    };

    Picture Capture() {
        Picture picture;
        picture.width = window->width();
        picture.height = window->height();
        window->renderer().Render(picture.width, picture.height);
        picture.rgba = Platform::Gles::GlesRenderer::ReadPixels(picture.width, picture.height);
        return picture;
    }
};

} // namespace Testing
