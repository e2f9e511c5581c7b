/*
 * Looks up an element by name in Elements order, so the first of two equal names wins; nullptr
 * when none matches.
 */
#include "platform/screen.hpp"

namespace drownlight {

Element* Screen::find(std::string_view name) {
    for (auto& element : Elements)
        if (element.Name == name) return &element;
    return nullptr;
}

const Element* Screen::find(std::string_view name) const {
    for (const auto& element : Elements)
        if (element.Name == name) return &element;
    return nullptr;
}

}  // namespace drownlight
