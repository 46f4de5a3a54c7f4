#pragma once
// A label in its element's rectangle, in DejaVu Sans: scores, titles, button captions.
#include <string>

#include "platform/core/Component.h"
#include "platform/data/Registry.h"
#include "platform/render/ColorCodec.h"
#include "platform/render/TextRenderer.h"

namespace tr {

/// Where the text sits in its box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct Codec<TextAnchor> {
    static const char* label() { return "upperLeft, upperCenter, ..., middleCenter, ..., lowerRight"; }
    static bool read(const FieldValue& j, TextAnchor& out, const LoadContext&, std::string& err) {
        return EnumCodec<TextAnchor>::readNamed(j, out,
                                                {{"upperLeft", TextAnchor::UpperLeft},
                                                 {"upperCenter", TextAnchor::UpperCenter},
                                                 {"upperRight", TextAnchor::UpperRight},
                                                 {"middleLeft", TextAnchor::MiddleLeft},
                                                 {"middleCenter", TextAnchor::MiddleCenter},
                                                 {"middleRight", TextAnchor::MiddleRight},
                                                 {"lowerLeft", TextAnchor::LowerLeft},
                                                 {"lowerCenter", TextAnchor::LowerCenter},
                                                 {"lowerRight", TextAnchor::LowerRight}},
                                                err);
    }
};

class UiText : public Component {
    TR_COMPONENT_TYPE(UiText)
public:
    static void describe(TypeBuilder<UiText>& t);

    std::string text;
    /// Reference pixels.
    float fontSize = 32.f;
    Color color = colors::white;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Break lines at the box's width.
    bool wrap = true;

    void setText(std::string s) { text = std::move(s); }
    void setColor(Color c) { color = c; }
    /// The renderer's style for this label at a UI scale.
    TextStyle style(float scale) const;
};

} // namespace tr
