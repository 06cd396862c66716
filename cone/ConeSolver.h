// Solves a truncated cone from three of its five dimensions and derives its flat pattern.
#pragma once

#include <string>

#include "cone/CalculationState.h"

class TCadCalc;

// Degrees <-> radians factor of the application (the calculator has its own).
inline constexpr double kAppDegrees = 57.2957795131;

// Refusal texts shown to the user.
namespace cone_messages {
inline constexpr const char* kDiaAOrder = "Dia. A must be larger than Dia. B";
inline constexpr const char* kAngleTooBig = "Angle is too big (0-90)";
inline constexpr const char* kNeedDims = "Must have at least one dia and two other dims.";
inline constexpr const char* kLengthShort = "Length does not reach dia A and dia B";
inline constexpr const char* kDiaBLarger = "Error: Dia B is Larger than Dia A";
inline constexpr const char* kNotEnough = "Not Enough Data Input";
inline constexpr const char* kCalcDiaA = "Calculated Dia A is <= 0";
inline constexpr const char* kCalcDiaB = "Calculated Dia B is <= 0";
inline constexpr const char* kFlatAngle = "Angle is too big";
// Not in the original set: these replace results that would have no value.
inline constexpr const char* kHeightNotLess = "Height must be less than Length";
inline constexpr const char* kSmallRadiusLarger = "Error: Small radius is larger than big radius";
inline constexpr const char* kFlatAngleBelowOne = "Error: Flat angle is less than 1 degree";
inline constexpr const char* kNoCones = "No Cones Defined";
inline constexpr const char* kOverlapTooLarge = "Overlap is too large for this cone";
inline constexpr const char* kPlateTooThick = "The plate is too thick for this cone";
inline constexpr const char* kBadPlate =
    "Thickness, weld gap and density must not be negative, the neutral factor 0 to 1";
inline constexpr const char* kGapTooLarge = "The weld gap is too large for this cone";
inline constexpr const char* kOutOfRange =
    "The dimensions are out of range: the cone cannot be calculated";
}  // namespace cone_messages

// Runs the solve on the five dimensions, clearances and overlap already read
// into `st`. On success fills the rest of `st` and returns true; on refusal
// sets `message` and returns false (some values of `st` may be overwritten).
// The plate (st.plate) is taken into account: the pattern is laid out on the neutral surface
// and cut in st.plate.pieces pieces (a half cone is 2 pieces, whatever st.plate.pieces says).
bool solve_cone(CalculationState& st, bool half_cone, TCadCalc& calc, std::string& message);
