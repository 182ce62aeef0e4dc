#pragma once
// Quality levels as data: "Very Low" (index 0) and "Fantastic" (index 1).
// The chosen level is a process-wide setting of the player, kept here like
// the other class-level stores; Reset() restores the default for tests.
#include <string>
#include <vector>

namespace wk {

struct QualityLevel {
    std::string name;
    bool shadows = false;
    int shadowMapSize = 0;
    float shadowDistance = 0;  // world units ahead of the camera covered by the map
    bool imageEffects = false;
    // Screen cameras draw at this fraction of the screen's size, stretched
    // to fill it; cameras of the "Interface" layer alone and the interface
    // list keep the full size.
    float renderScale = 1;
    // Mesh renderers pick their simpler mesh from lodDistance / lodBias on
    // and draw nothing beyond cullDistance * cullDistanceScale.
    float lodBias = 1;
    float cullDistanceScale = 1;
    // Share of each particle system's live particles that is drawn (evenly
    // spread; the simulation keeps all of them).
    float particleFraction = 1;
    // Lit materials without shadows take their light from the vertices
    // where the mesh allows it (see Mesh::flatFaces), not per pixel.
    bool vertexLighting = false;
};

class QualitySettings {
public:
    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> Names();
    // Index of a level by name, or -1.
    static int IndexOf(const std::string& name);
    static int GetQualityLevel() { return current_; }
    // Out-of-range indices are ignored. Expensive changes (shadow maps) are
    // applied by the renderer at its next frame either way.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const QualityLevel& Current() { return Levels()[static_cast<size_t>(current_)]; }
    static void Reset() { current_ = 0; }

private:
    static inline int current_ = 0;
};

}  // namespace wk
