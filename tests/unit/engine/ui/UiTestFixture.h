#pragma once
// A headless engine with input and an interface root, stepped frame by frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"

namespace wk::test {

inline constexpr const char* kLatinFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
inline constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine.MakeActive();
        input = &engine.AddService<Input>();
        rootObject = engine.CreateObject("UiRoot");
        root = rootObject->AddComponent<UiRoot>();
        engine.FlushPending();
    }
    void Frame(float dt = 1.0f / 60.0f) { engine.RunFrame(dt); }
    // A child object of the root (or of `parent`) at a canvas position.
    Object* Child(const std::string& name, Vec2 position, Object* parent = nullptr) {
        Object* o = engine.CreateObject(name, parent ? parent : rootObject);
        o->transform().localPosition = {position.x, position.y, 0};
        return o;
    }
    UiSystem& system() { return UiSystem::Of(engine); }

    Engine engine;
    Input* input = nullptr;
    Object* rootObject = nullptr;
    UiRoot* root = nullptr;
};

}  // namespace wk::test
