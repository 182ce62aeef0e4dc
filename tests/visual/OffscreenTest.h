#pragma once
// A fresh engine drawing a 640x360 offscreen picture with GL for each test
// (a display or Xvfb with Mesa llvmpipe), at the default quality level;
// skipped with a message when no GL context opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"

namespace wk {

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kW = 640, kH = 360;
    void SetUp() override {
        QualitySettings::Reset();
        engine = std::make_unique<Engine>();
        engine->MakeActive();
        AppConfig config;
        config.mode = AppMode::Offscreen;
        config.width = kW;
        config.height = kH;
        app = std::make_unique<Application>(*engine, config);
        std::string error;
        if (!app->Open(&error)) GTEST_SKIP() << "no GL picture can be drawn here: " << error;
    }
    void TearDown() override {
        app.reset();
        engine.reset();
        QualitySettings::Reset();
    }
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Application> app;
};

}  // namespace wk
