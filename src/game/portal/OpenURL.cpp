/*
 * Answers a button press by opening the localized "BrandingURL" address. Awake registers the click
 * message, and Start settles whether the button keeps its collider and fills myURL from a child
 * label or, without one, from the same localized key.
 */
#include "game/portal/OpenURL.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiLabel.h"
#include "game/data/Data.h"
#include "game/data/Localize.h"
#include "game/data/WebLinks.h"

namespace wk::game {

void OpenURL::Awake() {
    RegisterMessage("OnClick", [this] { OnClick(); });
}

void OpenURL::Start() {
    if (!Data::clickLinks)
        if (auto* c = object().GetComponent<UiCollider>()) engine().Destroy(c);
    UiLabel* label = object().GetComponentInChildren<UiLabel>();
    if (label) {
        myURL = label->text();
        // A desktop build has no page of its own: no domain.
        domainName.clear();
    } else {
        myURL = Localize("BrandingURL");
    }
}

void OpenURL::OnClick() {
    Log::Message("DomainName: " + domainName);
    Log::Message("The button for the link is pressed, myEval:" + myEval);
    // The address is looked up at each press and does not come from myURL.
    const std::string link = Localize("BrandingURL");
    const bool page = Data::branding == "Jovarra";
    // The script text is kept in myEval only for this branding; the same flag tells OpenWebAddress
    // which way to open the link.
    if (page) myEval = WindowOpenScript(link);
    OpenWebAddress(link, page);
}

}  // namespace wk::game
