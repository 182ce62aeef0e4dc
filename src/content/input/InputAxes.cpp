/*
 * Turns the parsed "InputAxes" set into one AxisSpec per entry and hands each to the input
 * service. LoadInputAxes wraps an entry's dictionary in an AxisReader, rejects unknown fields
 * first, then reads the known ones. An absent field takes a default and a bad one throws
 * DataError. Axes are defined one by one, so those ahead of a bad entry are already defined when
 * the error leaves.
 */
#include "content/input/InputAxes.h"

#include "engine/input/Input.h"
#include "game/data/Data.h"
#include "game/data/TextLoader.h"

namespace wk::content {
namespace {

using game::DataError;
using game::DicEntry;
using Kind = DicEntry::EntryType;

// Typed access to the fields of one axis. It keeps a reference to the dictionary, which must
// outlive it, but its own copy of the error prefix.
class AxisReader {
public:
    AxisReader(const game::Dict& aFields, std::string aWhere) : fields_(aFields), where_(std::move(aWhere)) {}

    // The code is looked up only to check the name; the name itself is returned, or an empty
    // string if the field is absent.
    std::string Key(const char* aField) const {
        const DicEntry* e = Find(aField, Kind::STRING);
        if (!e) return "";
        if (KeyNames::Code(e->s()) < 0) Fail(aField, "unknown key name '" + e->s() + "'");
        return e->s();
    }
    // None stands both for an absent field and for a failed lookup, so the way to have no button
    // is to leave the field out.
    ControllerButton Button(const char* aField) const {
        const DicEntry* e = Find(aField, Kind::STRING);
        if (!e) return ControllerButton::None;
        ControllerButton b = KeyNames::ButtonFromName(e->s());
        if (b == ControllerButton::None) Fail(aField, "unknown controller button '" + e->s() + "'");
        return b;
    }
    ControllerAxis Axis(const char* aField) const {
        const DicEntry* e = Find(aField, Kind::STRING);
        if (!e) return ControllerAxis::None;
        ControllerAxis a = KeyNames::AxisFromName(e->s());
        if (a == ControllerAxis::None) Fail(aField, "unknown controller axis '" + e->s() + "'");
        return a;
    }
    // Goes past Find because two kinds are allowed: a whole 3 is stored as INT and becomes 3.0.
    float Number(const char* aField, float aDefault) const {
        const game::DicEntryPtr* e = fields_.Find(aField);
        if (!e) return aDefault;
        if ((*e)->type == Kind::INT) return static_cast<float>((*e)->i());
        if ((*e)->type == Kind::FLOAT) return (*e)->f();
        Fail(aField, std::string("expected a number, got ") + game::EntryTypeName((*e)->type));
        return aDefault;
    }
    bool Flag(const char* aField, bool aDefault) const {
        const DicEntry* e = Find(aField, Kind::BOOL);
        return e ? e->b() : aDefault;
    }
    // Without this check a misspelt field would quietly leave its default in force. A new field
    // must be listed here as well as read in LoadInputAxes.
    void CheckFields() const {
        static const char* const kKnown[] = {"Positive", "Negative", "AltPositive", "AltNegative", "PositiveButton",
                                             "NegativeButton", "Axis", "Controller", "Gravity", "Sensitivity",
                                             "DeadZone", "Snap", "Invert"};
        for (const auto& [key, value] : fields_) {
            bool known = false;
            for (const char* k : kKnown) known = known || key == k;
            if (!known) Fail(key.c_str(), "unknown field");
        }
    }

private:
    // Null means only that the field is absent; a wrong kind throws, so callers can read the value
    // without checking its type.
    const DicEntry* Find(const char* aField, Kind aKind) const {
        const game::DicEntryPtr* e = fields_.Find(aField);
        if (!e) return nullptr;
        if ((*e)->type != aKind)
            Fail(aField, std::string("expected ") + game::EntryTypeName(aKind) + ", got " + game::EntryTypeName((*e)->type));
        return e->get();
    }
    // Gives messages such as "axes.txt: axis Fire: Snap: expected ...".
    [[noreturn]] void Fail(const std::string& aField, const std::string& aMessage) const {
        throw DataError(where_ + ": " + aField + ": " + aMessage);
    }

    const game::Dict& fields_;
    std::string where_;
};

}  // namespace

void LoadInputAxes(Input& anInput, const std::string& aText, const std::string& aName) {
    game::Dict root;
    game::LoadNamedText(aText, root, aName);
    const game::DicEntryPtr* set = root.Find("InputAxes");
    if (!set || (*set)->type != Kind::DICT) throw DataError(aName + ": key InputAxes: missing or not a set");
    for (const auto& [name, entry] : *(*set)->d()) {
        const std::string where = aName + ": axis " + name;
        if (entry->type != Kind::DICT) throw DataError(where + ": expected an inline dictionary");
        AxisReader r(*entry->d(), where);
        r.CheckFields();
        AxisSpec spec;
        spec.name = name;
        spec.positiveKey = r.Key("Positive");
        spec.negativeKey = r.Key("Negative");
        spec.altPositiveKey = r.Key("AltPositive");
        spec.altNegativeKey = r.Key("AltNegative");
        spec.positiveButton = r.Button("PositiveButton");
        spec.negativeButton = r.Button("NegativeButton");
        spec.controllerAxis = r.Axis("Axis");
        // The cast drops a fraction: 1.7 selects controller 1.
        spec.controller = static_cast<int>(r.Number("Controller", kAnyController));
        // The spec's own initial values serve as defaults, so they are set in AxisSpec alone.
        spec.gravity = r.Number("Gravity", spec.gravity);
        spec.sensitivity = r.Number("Sensitivity", spec.sensitivity);
        spec.deadZone = r.Number("DeadZone", spec.deadZone);
        spec.snap = r.Flag("Snap", spec.snap);
        spec.invert = r.Flag("Invert", spec.invert);
        anInput.DefineAxis(spec);
    }
}

}  // namespace wk::content
