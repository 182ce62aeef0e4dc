/*
 * Gathers stateless helpers for time and number text, object-tree lookups, list conversions and
 * timed waits. The lookups walk the transform hierarchy and differ in visiting order, which
 * decides the result when names repeat. The list conversions go through the typed DicEntry
 * accessors, so a wrong kind fails instead of being converted. The waits are routines that test a
 * condition repeatedly until it holds.
 */
#include "game/data/GenericFunctionsScript.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/ui/FadeScript.h"

namespace wk::game {

Object* GenericFunctionsScript::Fade(const std::string& fadePreset) { return FadeScript::Fade(fadePreset); }

// Hundredths are cut, not rounded. For 75.5 the whole part is 75 and h is 50, giving m = 1, r = 15
// and "1:15.50".
std::string GenericFunctionsScript::ConvertTimeToStringMSS(float aTime) {
    double t = aTime;
    double s = std::floor(t);
    int h = static_cast<int>((t - s) * 100.0);
    if (h > 99) h = 99;
    // Compared while still a double, so a huge time is never cast to int for the minutes. 599.5
    // still reads "9:59.50", while 600 gives "9:59" without hundredths.
    if (s > 599) return "9:59";
    int whole = static_cast<int>(s);
    int m = whole / 60;
    int r = whole - 60 * m;
    std::string out = std::to_string(m) + ":" + (r < 10 ? "0" : "") + std::to_string(r) + ".";
    return out + (h < 10 ? "0" : "") + std::to_string(h);
}

// Visits the last child first and looks below each child before testing the child itself, so a
// deeper match wins over a shallower one in the same branch. The starting object is never tested.
Object* GenericFunctionsScript::FindChild(Object* anObject, const std::string& aName) {
    if (!anObject) return nullptr;
    const auto& children = anObject->transform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Object* child = &(*it)->object();
        if (Object* deeper = FindChild(child, aName)) return deeper;
        if (child->name == aName) return child;
    }
    return nullptr;
}

Object* GenericFunctionsScript::FindChildAbsolute(Object* anObject, const std::vector<std::string>& aNameList) {
    return FindChildAbsolute(anObject, aNameList, 0);
}

// Each name stands for one level of the tree, and a used-up list returns the object reached, so an
// empty list returns anObject. The loop does not stop at a match: of several siblings with the
// same name the last is followed, and the others are not tried.
Object* GenericFunctionsScript::FindChildAbsolute(Object* anObject, const std::vector<std::string>& aNameList, size_t aIndex) {
    if (!anObject || aIndex >= aNameList.size()) return anObject;
    Object* found = nullptr;
    for (Transform* c : anObject->transform().Children())
        if (c->name() == aNameList[aIndex]) found = &c->object();
    return found ? FindChildAbsolute(found, aNameList, aIndex + 1) : nullptr;
}

// Tests the target itself first and then its children in order, so unlike FindChild the first
// match from the top wins.
Transform* GenericFunctionsScript::Search(Transform* target, const std::string& name) {
    if (!target) return nullptr;
    if (target->name() == name) return target;
    for (Transform* c : target->Children())
        if (Transform* t = Search(c, name)) return t;
    return nullptr;
}

std::vector<Object*> GenericFunctionsScript::FindSceneObjectsWithLayer(int aLayer) {
    std::vector<Object*> out;
    auto all = Engine::Active().AllActiveObjects();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->layer == aLayer) out.push_back(*it);
    return out;
}

// Needs at least three FLOAT entries: at() throws on a shorter list, and f() fails on an INT.
Vec3 GenericFunctionsScript::VectorFromList(const List& aList) {
    return {aList.at(0)->f(), aList.at(1)->f(), aList.at(2)->f()};
}

Vec2 GenericFunctionsScript::Vector2FromList(const List& aList) { return {aList.at(0)->f(), aList.at(1)->f()}; }

// The first entry decides how all channels are read, so the kinds must not be mixed. INT values
// are scaled from 0-255: 255, 128, 0 becomes 1, about 0.502, 0, with alpha 1 because there is no
// fourth entry.
Color GenericFunctionsScript::ColorFromList(const List& aList) {
    bool floats = aList.at(0)->type == DicEntry::EntryType::FLOAT;
    auto channel = [&](size_t i) { return floats ? aList.at(i)->f() : static_cast<float>(aList.at(i)->i()) * COLORINTTOFLOAT; };
    return {channel(0), channel(1), channel(2), aList.size() > 3 ? channel(3) : 1.0f};
}

// The entries are new, but a DICT or LIST entry still shares its container with the source. Null
// entries are not allowed.
List GenericFunctionsScript::CopyList(const List& aList) {
    List out;
    for (const auto& e : aList) out.push_back(std::make_shared<DicEntry>(*e));
    return out;
}

Routine GenericFunctionsScript::WaitForSecondsSkippable(float aDelaySeconds) {
    float end = Time::time() + aDelaySeconds;
    // Captures the end time by value. When the engine has no Input, only the time can end the
    // wait.
    co_await Wait::Until([end] {
        Input* in = Engine::Active().Get<Input>();
        return Time::time() >= end || (in && in->GetKeyUp("space"));
    });
}

// A separator goes in wherever the digits left are a multiple of three: "1234567" gets one before
// indexes 1 and 4, giving 1,234,567. The sign is taken off first, as counting it would turn -123
// into "-,123".
std::string GenericFunctionsScript::AddSeparatorInInt(int tInt, const std::string& aSeperator) {
    std::string digits = std::to_string(tInt);
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += aSeperator;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

void SceneObjectExtensions::SetChildrenActiveRecursively(Object* theObject, bool theActive) {
    if (!theObject) return;
    // Loops over a copy of the child list, so the loop stays valid even if SetActive leads to a
    // change in the children.
    for (Transform* c : std::vector<Transform*>(theObject->transform().Children())) c->object().SetActive(theActive);
}

void SceneObjectExtensions::SetLayerRecursively(Object* theObject, int theLayer) {
    if (!theObject) return;
    theObject->layer = theLayer;
    for (Transform* c : theObject->transform().Children()) SetLayerRecursively(&c->object(), theLayer);
}

Routine RoutineUtil::WaitForRealSeconds(float time) {
    float start = Time::realtimeSinceStartup();
    co_await Wait::Until([start, time] { return Time::realtimeSinceStartup() - start >= time; });
}

}  // namespace wk::game
