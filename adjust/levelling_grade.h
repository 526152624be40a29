#pragma once
// The grades of levelling and what they allow: the misclosure of a loop or
// of a line between benchmarks may reach ±c·√L mm (L in km), and the
// standard error of a height difference is taken as half of it, c/2 mm per
// √km, the a-priori precision of the levelling checks.
namespace varo {

enum class LevellingGrade { kSecond, kThird, kFourth, kUngraded };

inline constexpr LevellingGrade kDefaultLevellingGrade = LevellingGrade::kFourth;

// c of the tolerance ±c·√L mm.
inline double ToleranceCoefficientMm(LevellingGrade grade) {
  switch (grade) {
    case LevellingGrade::kSecond:
      return 4.0;
    case LevellingGrade::kThird:
      return 12.0;
    case LevellingGrade::kFourth:
      return 20.0;
    case LevellingGrade::kUngraded:
      return 40.0;
  }
  return 0.0;
}

// A tolerance is twice the standard error it allows for.
inline double StandardErrorPerKmMm(LevellingGrade grade) { return ToleranceCoefficientMm(grade) / 2.0; }

// "二等", "三等", "四等", "等外".
inline const char* GradeName(LevellingGrade grade) {
  switch (grade) {
    case LevellingGrade::kSecond:
      return "二等";
    case LevellingGrade::kThird:
      return "三等";
    case LevellingGrade::kFourth:
      return "四等";
    case LevellingGrade::kUngraded:
      return "等外";
  }
  return "";
}

}  // namespace varo
