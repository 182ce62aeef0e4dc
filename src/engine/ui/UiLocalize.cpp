/*
 * Copies the localized text into the label again whenever the table's version or the key differs
 * from what was last applied.
 */
#include "engine/ui/UiLocalize.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiLabel.h"

namespace wk {

void UiLocalize::Update() {
    const auto* table = engine().Get<Localization>();
    if ((table && table->version() != version_) || key != appliedKey_) Apply();
}

void UiLocalize::Apply() {
    auto* label = object().GetComponent<UiLabel>();
    // Returning before appliedKey_ is stored makes Update retry until a label exists.
    if (!label || key.empty()) return;
    Localization& table = Localization::Of(engine());
    label->SetText(table.Get(key));
    version_ = table.version();
    appliedKey_ = key;
}

}  // namespace wk
