#pragma once
// The medals overview: each opening makes ten fresh entries in two columns
// (the medal's icon, name and task) and then, one every tenth of a real
// second, shows each obtained medal in colour with its tick and a trophy
// sound, and the others as black silhouettes.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace wk::game {

class MedalsOverviewPanel : public Behaviour {
public:
    static constexpr const char* kEntryTemplate = "Prefabs/MedalEntry";
    static constexpr const char* kEntryTag = "PanelDynamic";

    void OnEnable() override { OnMedalsPanel(); }
    void OnMedalsPanel();
    Routine MedalsOverviewSequence();

    Ref<Object> trophiesOverview;
};

}  // namespace wk::game
