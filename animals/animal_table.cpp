// The 44 animal classes: one row of looks each. Within an area the first animal is the
// adult, the second smaller, the third a baby; the adult is startled by a tap, the young
// ones hop with a heart.
#include <array>

#include "animals/tap_reaction.h"
#include "animals/wanderer.h"

namespace zoo {

namespace {

// A species picture and where its head and feet are in the 128-unit box, measured on the
// artwork (x from the centre, y from the feet, both in box sizes). The emoji set has some
// animals only as faces or not at all; those are our own whole-body drawings ("animals/").
struct Species {
  const char* picture;
  double headX, headY;
  double feet;
  double scale;  // tall or wide animals drawn a little larger, face-only pictures smaller
};

constexpr Species kHippo{"emoji/hippo", -0.27, -0.67, 0.84, 1.0};
constexpr Species kPeacock{"emoji/peacock", -0.03, -0.66, 0.93, 1.0};
constexpr Species kKangaroo{"emoji/kangaroo", -0.19, -0.72, 0.89, 1.0};
constexpr Species kRhino{"emoji/rhino", -0.28, -0.64, 0.88, 1.05};
constexpr Species kTiger{"emoji/tiger", -0.27, -0.70, 0.84, 1.0};
constexpr Species kRedPanda{"animals/redpanda", -0.23, -0.77, 0.95, 0.95};
constexpr Species kCrocodile{"emoji/crocodile", -0.23, -0.32, 0.98, 1.0};
constexpr Species kGorilla{"emoji/gorilla", -0.03, -0.95, 0.98, 1.0};
constexpr Species kAlpaca{"emoji/alpaca", -0.22, -0.94, 0.98, 1.0};
constexpr Species kGiraffe{"emoji/giraffe", -0.19, -0.92, 0.98, 1.15};
constexpr Species kCapybara{"animals/capybara", -0.25, -0.59, 0.95, 1.0};
constexpr Species kLion{"animals/lion", -0.23, -0.84, 0.95, 1.0};
constexpr Species kPanda{"animals/panda", -0.23, -0.74, 0.95, 1.0};
constexpr Species kElephant{"emoji/elephant", -0.15, -0.86, 0.94, 1.12};
constexpr Species kBear{"animals/bear", -0.23, -0.76, 0.95, 1.02};

enum class Age { Adult, Young, Baby };

constexpr double kAdultSize = 140, kYoungSize = 112, kBabySize = 86;

// All three start at one point and walk one rectangle, so each is drawn apart from the
// others: the young one to the left and a little behind, the baby to the right and a little
// in front. The pen backdrops keep the floor these drawings cover clear of water and rocks.
struct Offset {
  double x, y;
};
constexpr Offset kAdultSpot{0, 0}, kYoungSpot{-90, -36}, kBabySpot{90, 28};

constexpr AnimalLook animal(const char* className, const Species& s, Age age, bool tapAlwaysStops = false) {
  const double base = age == Age::Adult ? kAdultSize : (age == Age::Young ? kYoungSize : kBabySize);
  const bool adult = age == Age::Adult;
  const Offset spot = adult ? kAdultSpot : (age == Age::Young ? kYoungSpot : kBabySpot);
  return AnimalLook{className,
                    s.picture,
                    base * s.scale,
                    adult ? TapReaction::kLong : TapReaction::kShort,
                    tapAlwaysStops,
                    adult ? "emoji/crown" : (age == Age::Young ? "emoji/ribbon" : "emoji/sparkles"),
                    adult ? "emoji/exclaim" : "emoji/heart",
                    s.headX,
                    s.headY,
                    s.feet,
                    spot.x,
                    spot.y};
}

constexpr auto A = Age::Adult;
constexpr auto Y = Age::Young;
constexpr auto B = Age::Baby;

// By area 1..15: first, second and third animal (area 3 has two).
constexpr std::array kLooks{
    animal("Ani1", kHippo, A),      animal("Kaba2", kHippo, Y),     animal("Kaba3", kHippo, B),
    animal("Ani2", kPeacock, A),    animal("Kujya2", kPeacock, Y),  animal("Kujya3", kPeacock, B),
    animal("Ani3", kKangaroo, A),   animal("Kan2", kKangaroo, Y),   animal("Ani4", kRhino, A),
    animal("Sai2", kRhino, Y),      animal("Sai3", kRhino, B),      animal("Ani5", kTiger, A, true),
    animal("Tora2", kTiger, Y),     animal("Tora3", kTiger, B),     animal("Rpan1", kRedPanda, A),
    animal("Rpan2", kRedPanda, Y),  animal("Rpan3", kRedPanda, B),  animal("Wani1", kCrocodile, A),
    animal("Wani2", kCrocodile, Y), animal("Wani3", kCrocodile, B), animal("Gori1", kGorilla, A),
    animal("Gori2", kGorilla, Y),   animal("Gori3", kGorilla, B),   animal("Arupaka1", kAlpaca, A),
    animal("Arupaka2", kAlpaca, Y), animal("Arupaka3", kAlpaca, B), animal("Kirin1", kGiraffe, A),
    animal("Kirin2", kGiraffe, Y),  animal("Kirin3", kGiraffe, B),  animal("Kapi1", kCapybara, A),
    animal("Kapi2", kCapybara, Y),  animal("Kapi3", kCapybara, B),  animal("Reo1", kLion, A),
    animal("Reo2", kLion, Y),       animal("Reo3", kLion, B),       animal("Pan1", kPanda, A),
    animal("Pan2", kPanda, Y),      animal("Pan3", kPanda, B),      animal("Zou1", kElephant, A),
    animal("Zou2", kElephant, Y),   animal("Zou3", kElephant, B),   animal("Kuma1", kBear, A),
    animal("Kuma2", kBear, Y),      animal("Kuma3", kBear, B),
};
static_assert(kLooks.size() == 44);

}  // namespace

const AnimalLook* findAnimalLook(std::string_view className) {
  for (const AnimalLook& l : kLooks)
    if (className == l.className) return &l;
  return nullptr;
}

std::span<const AnimalLook> allAnimalLooks() { return kLooks; }

}  // namespace zoo
