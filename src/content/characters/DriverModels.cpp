/*
 * Sculpts the animal drivers out of simple coloured solids. BuildDriverModels calls one function
 * per animal, which passes Driver a shape for the body, one for the head and a maker of arms;
 * Driver runs each shape through Make and gets a separate mesh. Every mesh has its own joint as
 * origin: the hips for the body, the neck for the head, the shoulder for an arm. The template
 * builder hangs the parts at those joints and the clips turn them there, so moving a shape away
 * from its origin changes how it swings. In these frames x is the driver's right, y is up and z is
 * forward.
 */
#include "content/characters/DriverModels.h"

#include <cmath>
#include <functional>

#include "content/characters/Sculpt.h"
#include "engine/render/MeshBuilder.h"

namespace wk::content {

namespace {

// The right shoulder in the body's frame. Every driver uses it, and the paw positions in Arm and
// Wing are offsets from it, so moving it also moves the hands off the wheel.
constexpr Vec3 kShoulder{0.3f, 0.44f, 0.0f};
// The usual neck joint; a driver of other proportions passes its own to Driver.
constexpr Vec3 kNeck{0.0f, 0.55f, 0.0f};

using Shape = std::function<void(Sculpt&)>;

// Runs a shape against a fresh builder, so nothing carries over from one part to the next.
std::shared_ptr<Mesh> Make(const std::string& aName, const Shape& aShape) {
    MeshBuilder b;
    Sculpt s(b);
    aShape(s);
    // The skin material has no texture and the colours come with the shapes, so texture
    // coordinates are not needed.
    return b.Build(aName, MeshBuilder::Uv::Drop);
}

// x mirrored for the driver's left (-1) and right (+1).
Vec3 Side(float aSide, const Vec3& p) { return {p.x * aSide, p.y, p.z}; }

// A rounded torso with a belly patch, thighs along the seat and feet.
void Torso(Sculpt& s, Color aFur, Color aBelly, Color aFeet, float aWidth = 1) {
    // The width factor stretches the torso and belly sideways but leaves the legs alone: 1.1 takes
    // 0.29 to 0.319.
    s.Ball({0, 0.27f, -0.03f}, {0.29f * aWidth, 0.31f, 0.24f}, aFur);
    // Smaller than the torso but centred 0.1 further forward, so the patch shows at the front and
    // stays buried elsewhere.
    s.Ball({0, 0.25f, 0.07f}, {0.21f * aWidth, 0.24f, 0.17f}, aBelly);
    for (float side : {-1.0f, 1.0f}) {
        // The thighs run straight forward from the hips because the driver is modelled sitting;
        // there is no standing pose.
        s.Rod(Side(side, {0.13f, 0.07f, 0}), Side(side, {0.14f, 0.07f, 0.34f}), 0.09f, aFur);
        s.Ball(Side(side, {0.14f, 0.05f, 0.42f}), {0.1f, 0.08f, 0.13f}, aFeet, 0);
    }
}

// Upper arm and forearm from the shoulder down to a paw on the wheel.
Shape Arm(float aSide, Color aFur, Color aPaw, float aThickness = 0.07f) {
    // Captures by copy, because the shape is run after Arm has returned and references to its
    // parameters would dangle.
    return [=](Sculpt& s) {
        Vec3 elbow = Side(aSide, {0.02f, -0.2f, 0.2f});
        // The paw lies inward of the shoulder. With the shoulder at x 0.3 the right paw ends at
        // 0.22, 0.22, 0.46 in the body's frame, and the left one at x -0.22, which puts the two
        // either side of the wheel.
        Vec3 hand = Side(aSide, {-0.08f, -0.22f, 0.46f});
        // A ball at the origin, thicker than the arm, hides the gap at the shoulder when a clip
        // raises the arm. The default thickness gives 0.091 here and 0.063 for the forearm.
        s.Ball({0, 0, 0}, {aThickness * 1.3f, aThickness * 1.3f, aThickness * 1.3f}, aFur, 0);
        s.Rod({0, 0, 0}, elbow, aThickness, aFur);
        s.Rod(elbow, hand, aThickness * 0.9f, aFur);
        s.Ball(hand, {0.075f, 0.07f, 0.085f}, aPaw, 0);
    };
}

// A feathered wing folded forward to the wheel, with a darker tip.
Shape Wing(float aSide, Color aFeather, Color aTip, Color aStripe) {
    return [=](Sculpt& s) {
        Vec3 hand = Side(aSide, {-0.06f, -0.2f, 0.44f});
        // Turns the forward axis towards the hand, so the long third size of the balls below runs
        // along the wing.
        Quat along = Quat::FromToRotation(Vec3::Forward(), hand);
        s.Ball(hand * 0.45f, {0.06f, 0.13f, 0.27f}, aFeather, 1, along);
        // Shifted outward and down by 0.03, so the stripe comes through on the wing's outer side;
        // Side mirrors the shift for the left wing.
        s.Ball(hand * 0.55f + Side(aSide, {0.03f, -0.03f, 0}), {0.04f, 0.09f, 0.2f}, aStripe, 0, along);
        // The tip starts inside the wing at 0.8 of the way and ends a tenth beyond the hand, so no
        // seam shows between them.
        s.Spike(hand * 0.8f, hand * 1.1f, 0.07f, aTip, 5);
    };
}

// Puts a driver together from its shapes. anArm is called once per side and returns the shape for
// it, so an animal can have arms or wings without a case here. aLiveliness scales some of the
// clips' movements: the idle head turn of 14 degrees becomes 11.2 at 0.8 and 18.2 at 1.3.
DriverModel Driver(const std::string& aName, Color aKart, Shape aBody, Shape aHead, std::function<Shape(float)> anArm,
                   float aLiveliness = 1, Vec3 aNeck = kNeck) {
    DriverModel m;
    m.name = aName;
    m.kartColor = aKart;
    m.body = Make(aName + "Body", aBody);
    m.head = Make(aName + "Head", aHead);
    m.armL = Make(aName + "ArmL", anArm(-1));
    m.armR = Make(aName + "ArmR", anArm(1));
    m.neck = aNeck;
    // Kept as the right shoulder only; the template builder mirrors it for the left arm.
    m.shoulder = kShoulder;
    m.liveliness = aLiveliness;
    return m;
}

// aRight is the right eye's place, mirrored for the left. aSpread is the sideways part of the
// direction against 1 forward: 0.3 points about 17 degrees outward, 0.7 about 35.
void Eyes(Sculpt& s, const Vec3& aRight, float aRadius, float aSpread = 0.3f) {
    for (float side : {-1.0f, 1.0f}) s.Eye(Side(side, aRight), aRadius, Side(side, {aSpread, 0.05f, 1}));
}

// The heaviest build, with a wider torso, thicker arms and the lowest liveliness, so it moves
// least in the clips that scale with it.
DriverModel Rhino() {
    const Color grey = Rgb(132, 138, 156), light = Rgb(178, 184, 200), horn = Rgb(245, 236, 205);
    const Color scarf = Rgb(230, 50, 50);
    return Driver(
        "Rhino", Rgb(120, 140, 175),
        [=](Sculpt& s) {
            Torso(s, grey, light, Rgb(110, 115, 130), 1.1f);
            // The scarf belongs to the body and sits just under the neck joint at 0.55, so it
            // covers the join and stays put while the head turns.
            s.Ball({0, 0.5f, 0}, {0.25f, 0.07f, 0.21f}, scarf);
            s.Spike({0.1f, 0.48f, -0.18f}, {0.26f, 0.3f, -0.32f}, 0.06f, scarf, 4);
        },
        [=](Sculpt& s) {
            s.Ball({0, 0.22f, 0.0f}, {0.29f, 0.26f, 0.3f}, grey);
            s.Ball({0, 0.12f, 0.26f}, {0.22f, 0.18f, 0.22f}, light);
            // The front horn is the longer one and leans forward; both start inside the head or
            // muzzle so that their bases are hidden.
            s.Spike({0, 0.24f, 0.36f}, {0, 0.64f, 0.5f}, 0.1f, horn);
            s.Spike({0, 0.36f, 0.18f}, {0, 0.52f, 0.2f}, 0.065f, horn);
            for (float side : {-1.0f, 1.0f}) {
                s.Fin(Side(side, {0.18f, 0.4f, -0.06f}), Side(side, {0.27f, 0.58f, -0.1f}), 0.08f, 0.04f, grey);
                s.Ball(Side(side, {0.08f, 0.1f, 0.46f}), {0.03f, 0.03f, 0.02f}, Rgb(60, 60, 70), 0);
            }
            Eyes(s, {0.15f, 0.3f, 0.22f}, 0.065f);
        },
        [=](float side) { return Arm(side, grey, light, 0.08f); }, 0.8f);
}

// Builds its own body in place of Torso, since thighs of 0.09 would be far too thick for a bird;
// its legs are 0.03. The neck is part of the head mesh, so it swings with the head, and the joint
// is set lower at 0.42 to make room for it. The head centre still ends at 1.14 above the hips,
// against 0.77 for the rhino.
DriverModel Flamingo() {
    const Color pink = Rgb(250, 120, 175), deep = Rgb(235, 80, 140), pale = Rgb(255, 190, 215);
    const Color beak = Rgb(255, 240, 220), tip = Rgb(30, 25, 35);
    return Driver(
        "Flamingo", Rgb(255, 110, 180),
        [=](Sculpt& s) {
            s.Ball({0, 0.24f, -0.05f}, {0.27f, 0.25f, 0.3f}, pink);
            s.Ball({0, 0.22f, 0.08f}, {0.2f, 0.18f, 0.2f}, pale);
            s.Spike({0, 0.3f, -0.3f}, {0, 0.42f, -0.5f}, 0.12f, deep, 5);
            for (float side : {-1.0f, 1.0f}) {
                s.Rod(Side(side, {0.1f, 0.08f, 0}), Side(side, {0.12f, 0.08f, 0.38f}), 0.03f, deep, 5);
                s.Ball(Side(side, {0.12f, 0.04f, 0.42f}), {0.06f, 0.03f, 0.09f}, deep, 0);
            }
        },
        [=](Sculpt& s) {
            // An S-shaped neck up to a small head with a bent, black-tipped beak.
            const Vec3 n0{0, -0.02f, 0.08f}, n1{0, 0.22f, 0.16f}, n2{0, 0.44f, 0.04f}, n3{0, 0.64f, 0.08f};
            // The first point lies slightly below the joint, so the neck stays rooted in the body
            // when it tilts. Each ball has the thickness of the rod that ends there and fills the
            // bend between two rods.
            s.Rod(n0, n1, 0.065f, pink);
            s.Ball(n1, {0.065f, 0.065f, 0.065f}, pink, 0);
            s.Rod(n1, n2, 0.06f, pink);
            s.Ball(n2, {0.06f, 0.06f, 0.06f}, pink, 0);
            s.Rod(n2, n3, 0.06f, pink);
            const Vec3 head{0, 0.72f, 0.1f};
            s.Ball(head, {0.15f, 0.14f, 0.17f}, pink);
            s.Ball(head + Vec3{0, 0.04f, -0.04f}, {0.12f, 0.12f, 0.12f}, deep, 0);
            s.Ball(head + Vec3{0, -0.02f, 0.2f}, {0.06f, 0.055f, 0.1f}, beak, 0);
            // Drops 0.13 while going forward only 0.08, which gives the beak its downward bend.
            s.Spike(head + Vec3{0, -0.01f, 0.26f}, head + Vec3{0, -0.14f, 0.34f}, 0.05f, tip, 5);
            Eyes(s, head + Vec3{0.09f, 0.04f, 0.08f}, 0.05f, 0.6f);
        },
        [=](float side) { return Wing(side, pink, tip, pale); }, 1.1f, {0, 0.42f, 0.08f});
}

DriverModel Cat() {
    const Color orange = Rgb(250, 160, 55), stripe = Rgb(215, 110, 30), white = Rgb(255, 245, 230);
    const Color pinkNose = Rgb(255, 130, 150), whisker = Rgb(40, 35, 40);
    return Driver(
        "Cat", Rgb(255, 170, 40),
        [=](Sculpt& s) {
            Torso(s, orange, white, white);
            // Two stripes across the back; their centres lie close to the torso's rear surface so
            // that just a band comes through.
            for (float y : {0.2f, 0.34f}) s.Ball({0, y, -0.2f}, {0.22f, 0.04f, 0.08f}, stripe, 0);
            s.Rod({0, 0.12f, -0.24f}, {0.12f, 0.4f, -0.42f}, 0.05f, orange);
            s.Ball({0.12f, 0.42f, -0.42f}, {0.06f, 0.06f, 0.06f}, white, 0);
        },
        [=](Sculpt& s) {
            s.Ball({0, 0.26f, 0.02f}, {0.3f, 0.26f, 0.27f}, orange);
            s.Ball({0, 0.16f, 0.2f}, {0.15f, 0.1f, 0.11f}, white);
            s.Ball({0, 0.2f, 0.3f}, {0.045f, 0.035f, 0.03f}, pinkNose, 0);
            for (float side : {-1.0f, 1.0f}) {
                s.Fin(Side(side, {0.17f, 0.42f, 0}), Side(side, {0.23f, 0.66f, -0.02f}), 0.1f, 0.05f, orange, 4);
                // The pink inner ear is shorter than the ear and set 0.02 further forward, so it
                // shows from the front with an orange rim.
                s.Fin(Side(side, {0.17f, 0.44f, 0.02f}), Side(side, {0.22f, 0.6f, 0.0f}), 0.06f, 0.04f, pinkNose, 4);
                // Two whiskers on each side. The tilt is dy times 300, so 0.03 gives 9 degrees,
                // opposite for the upper and lower one, and the factor side mirrors it across the
                // face.
                for (float dy : {-0.03f, 0.03f})
                    s.Block(Side(side, {0.26f, 0.17f + dy, 0.24f}), {0.3f, 0.012f, 0.012f}, whisker,
                            Quat::AngleAxis(-side * dy * 300, Vec3::Forward()));
                // Side has no effect on an x of 0, so the offset is added afterwards; with the
                // middle stripe below this makes three at x -0.08, 0 and 0.08.
                s.Block(Side(side, {0.0f, 0.45f, 0.1f}) + Vec3{side * 0.08f, 0, 0}, {0.05f, 0.03f, 0.16f}, stripe);
            }
            s.Block({0, 0.46f, 0.1f}, {0.05f, 0.03f, 0.18f}, stripe);
            for (float side : {-1.0f, 1.0f}) {
                s.Ball(Side(side, {0.13f, 0.3f, 0.2f}), {0.065f, 0.07f, 0.05f}, Rgb(120, 220, 90));
                // Cat eyes are built by hand instead of with Eyes to get an upright pupil, twice
                // as tall as wide. It is centred 0.045 in front of the green ball, or it would be
                // swallowed by it.
                s.Ball(Side(side, {0.13f, 0.3f, 0.245f}), {0.025f, 0.05f, 0.02f}, Rgb(20, 20, 25), 0);
            }
        },
        [=](float side) { return Arm(side, orange, white); }, 1.0f);
}

DriverModel Croc() {
    const Color green = Rgb(70, 175, 70), dark = Rgb(40, 120, 50), belly = Rgb(225, 230, 140);
    const Color tooth = Rgb(255, 255, 245), mouth = Rgb(120, 30, 45);
    return Driver(
        "Croc", Rgb(60, 190, 80),
        [=](Sculpt& s) {
            Torso(s, green, belly, dark);
            // A row of spikes up the spine, each leaning slightly upwards as it leaves the back.
            for (float y : {0.16f, 0.3f, 0.44f}) s.Spike({0, y, -0.22f}, {0, y + 0.02f, -0.36f}, 0.05f, dark, 4);
            s.Spike({0, 0.1f, -0.2f}, {0.05f, 0.06f, -0.62f}, 0.1f, green, 5);
        },
        [=](Sculpt& s) {
            // A long flat snout, open a little to show two rows of teeth,
            // and heavy-lidded eyes raised on top of the head.
            s.Ball({0, 0.2f, 0}, {0.24f, 0.19f, 0.22f}, green);
            s.Block({0, 0.21f, 0.42f}, {0.3f, 0.1f, 0.62f}, green);
            s.Ball({0, 0.21f, 0.72f}, {0.15f, 0.05f, 0.08f}, green, 0);
            s.Block({0, 0.09f, 0.38f}, {0.28f, 0.07f, 0.56f}, belly);
            // Lies between the upper jaw at 0.21 and the lower at 0.09 and is narrower than both,
            // so the mouth's colour is seen only in the gap.
            s.Block({0, 0.14f, 0.38f}, {0.25f, 0.04f, 0.54f}, mouth);
            for (float side : {-1.0f, 1.0f}) {
                for (int i = 0; i < 6; ++i) {
                    // Upper teeth stand at z 0.16, 0.25 and so on to 0.61. The lower ones are
                    // shifted by 0.045, half a step, and set 0.01 further in, so the two rows
                    // interlock instead of running into each other.
                    float z = 0.16f + 0.09f * static_cast<float>(i);
                    s.Spike(Side(side, {0.135f, 0.165f, z}), Side(side, {0.135f, 0.1f, z + 0.01f}), 0.026f, tooth, 4);
                    s.Spike(Side(side, {0.125f, 0.12f, z + 0.045f}), Side(side, {0.125f, 0.165f, z + 0.05f}), 0.02f, tooth, 4);
                }
                s.Ball(Side(side, {0.05f, 0.27f, 0.68f}), {0.035f, 0.025f, 0.035f}, dark, 0);
                s.Ball(Side(side, {0.1f, 0.33f, 0.08f}), {0.085f, 0.075f, 0.085f}, green);
                s.Eye(Side(side, {0.1f, 0.36f, 0.12f}), 0.055f, Side(side, {0.3f, 0.1f, 1}));
                // The lid sits above the eye's centre and covers its top, which gives the sleepy
                // look; it has to move along if the eye is moved.
                s.Ball(Side(side, {0.1f, 0.39f, 0.11f}), {0.07f, 0.03f, 0.07f}, dark, 0);
            }
            // Three spikes at z -0.06, -0.14 and -0.22, each pointing up and 0.04 back.
            for (int i = 0; i < 3; ++i) s.Spike({0, 0.37f, -0.06f - 0.08f * static_cast<float>(i)}, {0, 0.45f, -0.1f - 0.08f * static_cast<float>(i)}, 0.035f, dark, 4);
        },
        [=](float side) { return Arm(side, green, belly); }, 0.9f);
}

DriverModel Dog() {
    const Color tan = Rgb(210, 150, 85), white = Rgb(250, 245, 235), ear = Rgb(120, 70, 40);
    const Color collar = Rgb(40, 120, 230), tongue = Rgb(240, 100, 120);
    return Driver(
        "Dog", Rgb(230, 120, 40),
        [=](Sculpt& s) {
            Torso(s, tan, white, white);
            // On the body just below the neck joint, so the collar and its tag do not turn with
            // the head.
            s.Ball({0, 0.5f, 0}, {0.23f, 0.055f, 0.2f}, collar);
            s.Ball({0, 0.42f, 0.2f}, {0.05f, 0.05f, 0.03f}, Rgb(255, 215, 60), 0);
        },
        [=](Sculpt& s) {
            s.Ball({0, 0.25f, 0}, {0.28f, 0.26f, 0.27f}, tan);
            s.Ball({0, 0.14f, 0.22f}, {0.16f, 0.12f, 0.16f}, white);
            s.Ball({0, 0.2f, 0.37f}, {0.06f, 0.05f, 0.04f}, Rgb(30, 25, 25), 0);
            s.Ball({0, 0.04f, 0.3f}, {0.05f, 0.06f, 0.03f}, tongue, 0);
            // Floppy ears hang down beside the head.
            for (float side : {-1.0f, 1.0f})
                s.Ball(Side(side, {0.28f, 0.16f, -0.02f}), {0.07f, 0.2f, 0.12f}, ear, 1,
                       Quat::AngleAxis(side * 18, Vec3::Forward()));
            // A patch round the left eye alone, hence no mirroring. It is centred 0.04 behind the
            // eye, which keeps the eye in front of it.
            s.Ball({-0.1f, 0.32f, 0.18f}, {0.1f, 0.09f, 0.06f}, ear, 0);
            Eyes(s, {0.11f, 0.32f, 0.22f}, 0.065f);
        },
        [=](float side) { return Arm(side, tan, white); }, 1.2f);
}

// A body of its own, wider than the usual torso and without thighs, so just the feet stick out.
// The neck is 0.05 lower than the default, which sinks the head into the body.
DriverModel GuineaPig() {
    const Color tan = Rgb(215, 150, 80), white = Rgb(255, 250, 240), brown = Rgb(130, 80, 45);
    return Driver(
        "GuineaPig", Rgb(240, 200, 90),
        [=](Sculpt& s) {
            s.Ball({0, 0.27f, -0.05f}, {0.34f, 0.32f, 0.32f}, tan);
            s.Ball({0, 0.24f, 0.1f}, {0.26f, 0.24f, 0.2f}, white);
            s.Ball({0.16f, 0.36f, -0.2f}, {0.16f, 0.14f, 0.14f}, brown, 0);
            for (float side : {-1.0f, 1.0f}) s.Ball(Side(side, {0.14f, 0.04f, 0.3f}), {0.08f, 0.06f, 0.1f}, Rgb(250, 180, 180), 0);
        },
        [=](Sculpt& s) {
            // A round head that melts into the body, white blaze and tiny ears.
            s.Ball({0, 0.18f, 0.04f}, {0.32f, 0.26f, 0.3f}, tan);
            // Narrow but as deep as it is high, so the white runs over the brow as a stripe
            // instead of a spot.
            s.Ball({0, 0.22f, 0.12f}, {0.08f, 0.24f, 0.24f}, white);
            s.Ball({0, 0.1f, 0.26f}, {0.15f, 0.1f, 0.1f}, white);
            s.Ball({0, 0.15f, 0.34f}, {0.04f, 0.03f, 0.03f}, Rgb(240, 120, 140), 0);
            s.Block({0, 0.05f, 0.34f}, {0.06f, 0.05f, 0.02f}, white);
            for (float side : {-1.0f, 1.0f}) {
                s.Ball(Side(side, {0.22f, 0.38f, -0.02f}), {0.09f, 0.07f, 0.04f}, Rgb(245, 160, 160), 0);
                s.Ball(Side(side, {0.2f, 0.14f, 0.22f}), {0.06f, 0.04f, 0.03f}, Rgb(250, 170, 170), 0);
            }
            // One-sided on purpose, like the patch on the body, so it is written without Side and
            // gives an uneven coat.
            s.Ball({-0.18f, 0.28f, 0.0f}, {0.16f, 0.14f, 0.16f}, brown, 0);
            Eyes(s, {0.16f, 0.24f, 0.24f}, 0.055f, 0.6f);
        },
        [=](float side) { return Arm(side, tan, white, 0.06f); }, 1.3f, {0, 0.5f, 0.02f});
}

DriverModel Baboon() {
    const Color fur = Rgb(150, 115, 70), mane = Rgb(185, 150, 95), face = Rgb(245, 190, 170);
    const Color nose = Rgb(235, 30, 40), cheek = Rgb(70, 130, 230);
    return Driver(
        "Baboon", Rgb(150, 80, 210),
        [=](Sculpt& s) { Torso(s, fur, mane, face); },
        [=](Sculpt& s) {
            // Larger than the head in front of it and centred 0.08 further back, so the mane
            // frames the face as a ring.
            s.Ball({0, 0.26f, -0.04f}, {0.33f, 0.3f, 0.27f}, mane, 0);
            s.Ball({0, 0.25f, 0.04f}, {0.26f, 0.25f, 0.24f}, fur);
            // A long muzzle with ribbed blue cheeks and a bright red nose.
            s.Ball({0, 0.18f, 0.22f}, {0.15f, 0.2f, 0.17f}, face);
            for (float side : {-1.0f, 1.0f}) {
                s.Ball(Side(side, {0.09f, 0.16f, 0.3f}), {0.05f, 0.12f, 0.07f}, cheek, 0);
                s.Ball(Side(side, {0.27f, 0.26f, 0.02f}), {0.05f, 0.07f, 0.04f}, face, 0);
            }
            // Narrower than the muzzle and set in front of it between the two blue cheeks, so the
            // red runs down the middle as a ridge.
            s.Ball({0, 0.2f, 0.37f}, {0.06f, 0.16f, 0.06f}, nose);
            s.Ball({0, 0.06f, 0.34f}, {0.08f, 0.04f, 0.05f}, Rgb(200, 120, 110), 0);
            s.Block({0, 0.38f, 0.2f}, {0.3f, 0.06f, 0.1f}, Rgb(110, 80, 50));
            Eyes(s, {0.1f, 0.32f, 0.24f}, 0.055f);
        },
        [=](float side) { return Arm(side, fur, face); }, 1.2f);
}

DriverModel Pig() {
    const Color pink = Rgb(255, 165, 180), snout = Rgb(245, 120, 145), dark = Rgb(150, 50, 80);
    return Driver(
        "Pig", Rgb(255, 130, 160),
        [=](Sculpt& s) {
            Torso(s, pink, Rgb(255, 195, 205), dark);
            // A curly tail: a corkscrew of beads behind the back.
            for (int i = 0; i < 10; ++i) {
                // Each bead turns 0.8 radians further and moves 0.018 back. Ten beads make a
                // little over one turn, from z -0.28 to -0.442, and neighbours lie about 0.05
                // apart, close enough to read as one tail.
                float a = static_cast<float>(i) * 0.8f;
                Vec3 p{std::cos(a) * 0.06f, 0.24f + std::sin(a) * 0.06f, -0.28f - 0.018f * static_cast<float>(i)};
                s.Ball(p, {0.03f, 0.03f, 0.03f}, pink, 0);
            }
        },
        [=](Sculpt& s) {
            s.Ball({0, 0.24f, 0}, {0.3f, 0.27f, 0.27f}, pink);
            s.Rod({0, 0.17f, 0.22f}, {0, 0.17f, 0.36f}, 0.1f, snout, 8);
            for (float side : {-1.0f, 1.0f}) {
                // The nostrils sit exactly on the snout's front end at z 0.36; if the rod is made
                // longer they must move with it or they vanish inside.
                s.Ball(Side(side, {0.04f, 0.17f, 0.36f}), {0.022f, 0.035f, 0.01f}, dark, 0);
                // The ear tips lie 0.14 in front of their roots, so the ears flop forward.
                s.Fin(Side(side, {0.17f, 0.4f, 0.02f}), Side(side, {0.28f, 0.56f, 0.16f}), 0.1f, 0.04f, snout, 4);
            }
            Eyes(s, {0.13f, 0.33f, 0.2f}, 0.055f);
        },
        [=](float side) { return Arm(side, pink, Rgb(255, 195, 205)); }, 1.0f);
}

// Like the flamingo it has wings and a body without thighs, with two tail feathers that reach back
// and down behind the seat.
DriverModel Parrot() {
    const Color red = Rgb(235, 40, 40), yellow = Rgb(255, 215, 40), blue = Rgb(40, 110, 230);
    const Color green = Rgb(60, 200, 90), beak = Rgb(250, 240, 215), dark = Rgb(40, 35, 40);
    return Driver(
        "Parrot", Rgb(40, 170, 240),
        [=](Sculpt& s) {
            s.Ball({0, 0.26f, -0.04f}, {0.26f, 0.3f, 0.25f}, red);
            s.Ball({0, 0.22f, 0.08f}, {0.18f, 0.2f, 0.15f}, yellow);
            s.Spike({0, 0.2f, -0.26f}, {0, 0.02f, -0.7f}, 0.1f, blue, 5);
            s.Spike({0.06f, 0.22f, -0.26f}, {0.12f, 0.08f, -0.6f}, 0.07f, yellow, 5);
            for (float side : {-1.0f, 1.0f}) s.Ball(Side(side, {0.13f, 0.04f, 0.36f}), {0.07f, 0.04f, 0.09f}, dark, 0);
        },
        [=](Sculpt& s) {
            s.Ball({0, 0.24f, 0}, {0.25f, 0.25f, 0.25f}, red);
            // Pale patches behind the eyes; the eyes added at the end are centred 0.03 further
            // forward and so stand out from them.
            for (float side : {-1.0f, 1.0f}) s.Ball(Side(side, {0.15f, 0.24f, 0.14f}), {0.1f, 0.11f, 0.08f}, Rgb(255, 250, 245), 0);
            // A hooked beak: a pale upper bill curving down over a dark lower one.
            s.Ball({0, 0.2f, 0.24f}, {0.09f, 0.09f, 0.09f}, beak, 0);
            // Falls 0.16 over 0.12 forward, which brings the hook down in front of the lower bill.
            s.Spike({0, 0.22f, 0.28f}, {0, 0.06f, 0.4f}, 0.08f, beak, 5);
            s.Ball({0, 0.1f, 0.24f}, {0.06f, 0.05f, 0.07f}, dark, 0);
            // The crest: a fan of colourful feathers.
            const Color crest[] = {yellow, green, blue, yellow, green};
            // The count must match the crest colours above.
            for (int i = 0; i < 5; ++i) {
                // Fans the feathers from -0.7 to 0.7 radians, which moves the tips up to about
                // 0.05 to either side. Each feather also starts 0.05 further back and is 0.02
                // shorter than the one before, from 0.26 down to 0.18.
                float a = (static_cast<float>(i) - 2) * 0.35f;
                Vec3 base{0, 0.42f, 0.02f - 0.05f * static_cast<float>(i)};
                s.Fin(base, base + Vec3{std::sin(a) * 0.08f, 0.26f - 0.02f * static_cast<float>(i), -0.14f}, 0.05f, 0.02f,
                      crest[i], 4);
            }
            Eyes(s, {0.16f, 0.28f, 0.17f}, 0.05f, 0.7f);
        },
        [=](float side) { return Wing(side, blue, yellow, green); }, 1.3f);
}

}  // namespace

// Sculpts every mesh anew on each call, so call it once and keep the result. Templates are
// registered by the name in each model, so the order here does not matter to them, but the names
// have to agree with kDriverNames, from which the shots build their prefab paths.
std::vector<DriverModel> BuildDriverModels() {
    return {Rhino(), Flamingo(), Cat(), Croc(), Dog(), GuineaPig(), Baboon(), Pig(), Parrot()};
}

}  // namespace wk::content
