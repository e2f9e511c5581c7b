// The options screen's check boxes as plain functions, for tables of boxes.
#pragma once

#include "game/game.hpp"

namespace drownlight {

// Plain functions rather than pointers to member functions: GCC 12's UndefinedBehaviorSanitizer
// misreads the size of an array of pointers to member functions and reports an index out of
// bounds where there is none.
using Box = Element& (*)(OptionsScreen&);
template <Element& (OptionsScreen::*Member)()>
Element& BoxOf(OptionsScreen& o) {
    return (o.*Member)();
}

}  // namespace drownlight
