#pragma once
// Utilities: race-time text, object-tree lookups, list conversions, curves.
// (The full-screen fades live with the interface toolkit's fade object.)
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/data/DicEntry.h"

namespace wk {
class Object;
class Transform;
}  // namespace wk

namespace wk::game {

class GenericFunctionsScript {
public:
    // The full-screen fade of that preset (see FadeScript); none when there
    // is no "FadePanel" to hold it.
    static Object* Fade(const std::string& fadePreset);
    static constexpr float COLORINTTOFLOAT = 1.0f / 255.0f;

    // Seconds as "M:SS.hh"; 600 s and more read "9:59".
    static std::string ConvertTimeToStringMSS(float aTime);

    static Object* FindChild(Object* anObject, const std::string& aName);
    static Object* FindChildAbsolute(Object* anObject, const std::vector<std::string>& aNameList);
    static Object* FindChildAbsolute(Object* anObject, const std::vector<std::string>& aNameList, size_t aIndex);
    static Transform* Search(Transform* target, const std::string& name);
    // Empty when there are none.
    static std::vector<Object*> FindSceneObjectsWithLayer(int aLayer);

    static Vec3 VectorFromList(const List& aList);
    static Vec2 Vector2FromList(const List& aList);
    static Color ColorFromList(const List& aList);
    static List CopyList(const List& aList);

    static float StandardSCurve(float x) { return (3.0f - 2.0f * x) * x * x; }
    static float StandardSCurveInverseY(float x) { return 1.0f - (3.0f - 2.0f * x) * x * x; }
    static float StandardParabole(float x) { return x * x; }
    static float StandardParaboleInverseY(float x) { return 1.0f - (x - 1.0f) * (x - 1.0f); }

    // Ends after the game seconds or when the space key is released.
    static Routine WaitForSecondsSkippable(float aDelaySeconds);
    static std::string AddSeparatorInInt(int tInt, const std::string& aSeperator);
};

class SceneObjectExtensions {
public:
    // Direct children only; the object itself is unchanged.
    static void SetChildrenActiveRecursively(Object* theObject, bool theActive);
    static void SetLayerRecursively(Object* theObject, int theLayer);
};

class RoutineUtil {
public:
    // Ends after `time` real seconds, unaffected by the time scale.
    static Routine WaitForRealSeconds(float time);
};

}  // namespace wk::game
