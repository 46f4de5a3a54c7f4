#pragma once
// The caption of the loading panel: the base text followed by a growing row of dots.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/data/Registry.h"

namespace tr {

class UiText;

class LoadingText : public Behaviour {
    TR_COMPONENT_TYPE(LoadingText)
public:
    static void describe(TypeBuilder<LoadingText>& t);

    Ref<UiText> textObject;
    float waitTime = 0.3f;
    std::string textString;

    void onStart() override;

    Routine Animate_Text();
};

} // namespace tr
