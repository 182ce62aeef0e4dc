/*
 * Searches the engine for the component on each call instead of caching a pointer, so a result
 * cannot outlast its object here.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace wk {

RenderSettings* RenderSettings::Find(Engine& engine) { return engine.FindObjectOfType<RenderSettings>(); }

RenderSettings& RenderSettings::Get(Engine& engine) {
    if (RenderSettings* s = Find(engine)) return *s;
    return *engine.CreateObject("RenderSettings")->AddComponent<RenderSettings>();
}

}  // namespace wk
