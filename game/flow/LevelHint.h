// The loading screen's hint line: shows the hint listed for the level stored under
// "leveltoloadz" (levels[i] gets hints[i]). A level without a hint of its own, or no stored
// level, keeps the text the label was written with, the general one.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

#include <string>
#include <vector>

namespace st::game {

class LevelHint : public Behaviour {
    ST_COMPONENT(LevelHint)
public:
    std::vector<std::string> levels;  // scene names, "Level1" …
    std::vector<std::string> hints;   // one per entry of levels

    static void describe(Fields<LevelHint>& f) {
        f.field("levels", &LevelHint::levels);
        f.field("hints", &LevelHint::hints);
    }

    void start() override;
    // The hint listed for `level`, or nullptr when it has none.
    const std::string* hintFor(const std::string& level) const;
};

}  // namespace st::game
