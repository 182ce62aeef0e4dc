/*
 * Holds the level table and looks names up in it. `current_` is an index into the table, so
 * SetQualityLevel's range check is what keeps Current() within bounds.
 */
#include "engine/render/QualitySettings.h"

namespace wk {

const std::vector<QualityLevel>& QualitySettings::Levels() {
    // Values are matched to QualityLevel's fields by position, so a field added there must be
    // added here in the same place.
    static const std::vector<QualityLevel> levels = {
        {"Very Low", false, 0, 0, false, 0.5f, 1.3f, 0.75f, 0.5f, true},
        {"Fantastic", true, 2048, 60, true, 1.0f, 1.0f, 1.0f, 1.0f, false},
    };
    return levels;
}

std::vector<std::string> QualitySettings::Names() {
    std::vector<std::string> out;
    for (const auto& l : Levels()) out.push_back(l.name);
    return out;
}

int QualitySettings::IndexOf(const std::string& name) {
    const auto& l = Levels();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].name == name) return static_cast<int>(i);
    return -1;
}

void QualitySettings::SetQualityLevel(int index, bool) {
    if (index >= 0 && index < static_cast<int>(Levels().size())) current_ = index;
}

}  // namespace wk
