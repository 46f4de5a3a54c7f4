/*
 * Registers the label's fields and turns them into a renderer style at a given scale.
 */
#include "platform/ui/UiText.h"

#include <cmath>

namespace tr {

void UiText::describe(TypeBuilder<UiText>& t) {
    t.field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .field("alignment", &UiText::alignment)
        .field("wrap", &UiText::wrap);
}

TextStyle UiText::style(float scale) const {
    TextStyle s;
    s.pixelSize = int(std::lround(fontSize * scale));
    s.color = color;
    s.wrap = wrap;
    // Relies on TextAnchor's order, three per row: MiddleRight is 5, so 5 % 3 = 2 gives Right and
    // 5 / 3 = 1 gives Middle.
    const int a = int(alignment);
    s.hAlign = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Centre : HAlign::Right;
    s.vAlign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
    return s;
}

} // namespace tr
