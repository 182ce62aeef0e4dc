/*
 * Reports medals to the portal over HTTP and repeats failed reports. The hosting page delivers the
 * user id, token and development flag through messages registered in Awake; SendAchievementScript
 * builds a request from them and stores it in the slot of its achievement. Update polls the slots,
 * judges each finished reply with CheckReply and sends again through SendAchievement, which spends
 * one more attempt. Initialize needs an active Engine, and Data::Shared must be loaded before a
 * request is built.
 */
#include "game/portal/Jovarra.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/input/KeyNames.h"
#include "engine/net/WebRequest.h"
#include "game/data/Data.h"

namespace wk::game {
namespace {

std::string Setting(const char* aKey) { return (*(*Data::Shared)["Portals"]->d())[aKey]->s(); }

// Values from the page go into the query percent-encoded, so that they
// cannot add parameters of their own.
std::string Encoded(const std::string& aValue) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 from turning negative, which isalnum and the index
    // into kHex both need. The byte '&' (0x26) has the halves 2 and 6 and becomes "%26".
    for (unsigned char c : aValue) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The reply's complaint, or "" when it carries a "success" member; `ok`
// gets whether that member is true.
std::string CheckReply(const std::string& aBody, bool& ok) {
    // The last argument switches exceptions off: a malformed body gives a discarded value, which
    // is not an object and so fails the next test.
    nlohmann::json reply = nlohmann::json::parse(aBody, nullptr, false);
    if (!reply.is_object() || reply.empty()) return "JovarraScript::Error No JSON dictionary!";
    if (!reply.contains("status")) return "JovarraScript::Error No status key found!";
    const nlohmann::json& status = reply["status"];
    if (!status.is_object() || status.empty()) return "JovarraScript::Error No JSON dictionary within status!";
    if (!status.contains("success")) return "JovarraScript::Error No success key found!";
    // The member may be a boolean, a number or a string: true, 1, "true" and "1" all count as
    // success, and a value of another type, such as null, as failure. `ok` is written only when
    // the reply has this member.
    const nlohmann::json& success = status["success"];
    if (success.is_boolean()) ok = success.get<bool>();
    else if (success.is_number()) ok = success.get<double>() != 0;
    else if (success.is_string()) ok = success.get<std::string>() == "true" || success.get<std::string>() == "1";
    else ok = false;
    return "";
}

}  // namespace

Ref<JovarraScript> JovarraScript::pJovarraScript;
JovarraScript::RequestFactory JovarraScript::pRequests;

void JovarraScript::Initialize() {
    Engine& e = Engine::Active();
    Object* handler = e.CreateObject("JovarraHandler");
    handler->MarkPersistent();
    pJovarraScript = handler->AddComponent<JovarraScript>();
}

void JovarraScript::SendAchievement(int anAchievementNum) {
    if (JovarraScript* j = pJovarraScript.get()) j->SendAchievementScript(anAchievementNum);
}

void JovarraScript::Awake() {
    auto text = [](const MessageArg& a) {
        const std::string* s = std::get_if<std::string>(&a);
        return s ? *s : std::string();
    };
    // Each receiver turns an argument that is not a string into "", which clears the id or token
    // and switches development off.
    RegisterMessage("WebCall_is_development", [this, text](const MessageArg& a) { WebCall_is_development(text(a)); });
    RegisterMessage("WebCall_user_id", [this, text](const MessageArg& a) { WebCall_user_id(text(a)); });
    RegisterMessage("WebCall_user_token", [this, text](const MessageArg& a) { WebCall_user_token(text(a)); });
    // A medal event by achievement number, as a portal's test page reports one.
    RegisterMessage("SendAchievementScript", [this, text](const MessageArg& a) {
        // An integer is passed on as it is; text(a) then yields "", so the string branch below
        // does not send it a second time.
        if (const int* n = std::get_if<int>(&a)) SendAchievementScript(*n);
        const std::string s = text(a);
        // Lets through "0" to "9" and "10" to "19", which keeps std::stoi from throwing on empty,
        // long or non-numeric text. Numbers from 11 up are then turned away by the range check in
        // SendAchievementScript.
        if (s.size() == 1 || (s.size() == 2 && s[0] == '1'))
            if (std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) SendAchievementScript(std::stoi(s));
    });
}

// Start comes after Awake, so the receivers are registered before the page is asked for its
// information.
void JovarraScript::Start() { Platform::EvalInHostPage("getStartInfo()"); }

void JovarraScript::OnDestroy() {
    // Clears the shared reference only if it points here, so destroying another instance leaves
    // the current one reachable.
    if (pJovarraScript.get() == this) pJovarraScript.reset();
}

void JovarraScript::WebCall_is_development(const std::string& s) {
    pIsDevelopment = s == "1" || ToLowerAscii(s) == "true";
}

void JovarraScript::SendAchievementScript(int n) {
    // Valid numbers are 0 to 10; this check also protects the array indexing below.
    if (n < 0 || n >= kAchievements) return;
    // The first valid call gives every achievement its three attempts. Until then Update does
    // nothing and attemptsLeft answers 3 without reading the array.
    if (!pStarted) {
        pStarted = true;
        pCommAchievements.fill(nullptr);
        pCommAchievementsResend.fill(3);
    }
    int32_t& left = pCommAchievementsResend[static_cast<size_t>(n)];
    if (left == 0) return;
    // Counted before the id and token are checked, so a call that stops at either check uses up an
    // attempt too. The count runs 3, 2, 1, 0, and at 0 further calls return without a log line.
    --left;
    if (pUser_id.empty()) {
        Log::Error("No user_id set!");
        return;
    }
    if (pUser_token.empty()) {
        Log::Error("No pUser_token set!");
        return;
    }
    // The flag, id and token are read afresh on each attempt, so a retry uses whatever the page
    // has reported by then.
    const std::string key = Setting(pIsDevelopment ? "JovarraDevelopmentKey" : "JovarraProductionKey");
    const std::string address = "https://" + Setting("JovarraHost") + "/lechuck/server/stat/unlock_achievement_" + std::to_string(n) +
                                "/put/?api_key=" + key + "&user_token=" + Encoded(pUser_token) +
                                "&user_id=" + Encoded(pUser_id) + "&value=1";
    pCommAchievements[static_cast<size_t>(n)] = pRequests ? pRequests(address) : WebRequest::Get(address);
}

void JovarraScript::Update() {
    if (!pStarted) return;
    for (int n = 0; n < kAchievements; ++n) {
        std::shared_ptr<WebRequest>& slot = pCommAchievements[static_cast<size_t>(n)];
        if (!slot || !slot->isDone()) continue;
        // The slot is emptied before the outcome is judged, because a retry puts its new request
        // into the same slot and clearing it later would lose that request. The local pointer
        // keeps the finished one alive for its error and text.
        const std::shared_ptr<WebRequest> request = std::move(slot);
        slot.reset();
        if (!request->error().empty()) {
            Log::Warning("JovarraScript::Error in sending achievement: " + request->error());
            SendAchievement(n);
            continue;
        }
        bool ok = false;
        const std::string complaint = CheckReply(request->text(), ok);
        if (!complaint.empty()) Log::Warning(complaint);
        // A well-formed refusal is retried just like an unreadable reply, but without a warning.
        // The loop has already passed slot n, so the new request is first looked at in the next
        // Update.
        if (!complaint.empty() || !ok) SendAchievement(n);
    }
}

}  // namespace wk::game
