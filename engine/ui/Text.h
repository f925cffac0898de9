// A text label: the string, its size in canvas units, colour and where it sits in its rectangle.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/NamedEnum.h"

#include <string>

namespace st {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
ST_NAMED_ENUM(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
              {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
              {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
              {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
              {TextAnchor::LowerRight, "LowerRight"})

class Text : public Component {
    ST_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 24;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool raycastTarget = true;

    static void describe(Fields<Text>& f) {
        f.field("text", &Text::text);
        f.field("fontSize", &Text::fontSize);
        f.field("color", &Text::color);
        f.field("alignment", &Text::alignment);
        f.field("raycastTarget", &Text::raycastTarget);
    }

    // Sets the string; on an object flagged for the trace, a change goes to it as
    // "text" {"object", "text"}.
    void setText(const std::string& value);
};

}  // namespace st
