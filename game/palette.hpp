// The screens' colours, one name for each: every design names its colours from here (the element
// lists of game/screen_elements.hpp too), so a name means the same colour on every screen. A new
// colour gets a new name here; a colour already here keeps its name.
#pragma once

#include "platform/element.hpp"

namespace drownlight::palette {

// clang-format off
inline constexpr Color kBlack      {  0,   0,   0};
inline constexpr Color kDarkGrey   { 64,  64,  64};
inline constexpr Color kMidGrey    {128, 128, 128};
inline constexpr Color kGrey       {192, 192, 192};
inline constexpr Color kPaleGrey   {224, 224, 224};
inline constexpr Color kWhite      {255, 255, 255};

inline constexpr Color kDarkRed    { 64,   0,   0};
inline constexpr Color kMaroon     {128,   0,   0};
inline constexpr Color kRed        {255,   0,   0};
inline constexpr Color kRose       {255, 192, 192};

inline constexpr Color kBrown      {128,  64,   0};
inline constexpr Color kRust       {192,  64,   0};
inline constexpr Color kOrange     {255, 128,   0};
inline constexpr Color kPeach      {255, 192, 128};
inline constexpr Color kCream      {255, 224, 192};

inline constexpr Color kOlive      {128, 128,   0};
inline constexpr Color kDarkYellow {192, 192,   0};
inline constexpr Color kYellow     {255, 255,   0};
inline constexpr Color kLemon      {255, 255, 128};

inline constexpr Color kDarkGreen  {  0,  64,   0};
inline constexpr Color kMidGreen   {  0, 192,   0};
inline constexpr Color kBrightGreen{  0, 255,   0};
inline constexpr Color kMint       {128, 255, 128};

inline constexpr Color kTeal       {  0, 192, 192};
inline constexpr Color kCyan       {  0, 255, 255};
inline constexpr Color kLightCyan  {128, 255, 255};
inline constexpr Color kIceCyan    {192, 255, 255};

inline constexpr Color kNavy       {  0,   0, 192};
inline constexpr Color kBlue       {  0,   0, 255};
inline constexpr Color kPeriwinkle {128, 128, 255};
inline constexpr Color kLavender   {192, 192, 255};

inline constexpr Color kPurple     {192,   0, 192};
inline constexpr Color kMagenta    {255,   0, 255};
inline constexpr Color kOrchid     {255, 128, 255};
inline constexpr Color kPaleOrchid {255, 192, 255};
// clang-format on

}  // namespace drownlight::palette
