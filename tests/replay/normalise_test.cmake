# The rules' fingerprint counts what the compiler reads and nothing else: sources that differ in
# comments, blanks, line breaks and backslash-joined lines normalise alike; a changed name, a
# changed operator, a preprocessor line joined to code or a changed blank inside a string do not.
#
#   cmake -DSOURCE=<the project's root> -P normalise_test.cmake
include(${SOURCE}/platform/replay/normalise.cmake)

set(base [=[
// The speed table.
#include "game/game.hpp"
#define ROW(name, step) {#name, step},
namespace drownlight {
constexpr Row kRows[] = {ROW(Slow, 46) ROW(Fast, 25)};  /* two rows */
int Next(int a, int b) { return a - -b; }
const char* kCaption = "GAME  OVER";
const char kSlash = '/';
}  // namespace drownlight
]=])
set(alike [=[
#include "game/game.hpp"

#define ROW(name, step) \
    {#name, step},

namespace drownlight
{
/* The
   speed table. */
constexpr Row kRows[] =
{
    ROW(Slow, 46)  ROW(Fast, 25)
};
int Next(int a,int b)
{
    return a- -b;  // keeps the minus signs apart
}
const char *kCaption =
    "GAME  OVER";
const char kSlash='/';
} // namespace drownlight
]=])
string(REPLACE "- -b" "--b" operator "${base}")
string(REPLACE "GAME  OVER" "GAME OVER" caption "${base}")
string(REPLACE "kRows" "kRow" renamed "${base}")
string(REPLACE "#define ROW(name, step) {#name, step},\n" "#define ROW(name, step) {#name, step}," joined "${base}")
string(REPLACE "46" "47" value "${base}")

drownlight_normalise("${base}" want)
drownlight_normalise("${alike}" got)
if(NOT got STREQUAL want)
  message(FATAL_ERROR "formatting and comments changed the text:\n${want}\n---\n${got}")
endif()
foreach(changed operator caption renamed joined value)
  drownlight_normalise("${${changed}}" got)
  if(got STREQUAL want)
    message(FATAL_ERROR "a changed ${changed} went unnoticed")
  endif()
endforeach()
message(STATUS "passed")
