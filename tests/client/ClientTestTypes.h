// Behaviours of the client test scene: a counter that buttons' bindings call (and that counts
// the application quitting), and an object that counts taps on it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeInfo.h"

namespace st::test {

class ClickCounter : public Behaviour {
    ST_COMPONENT(ClickCounter)
public:
    int clicks = 0;
    int holds = 0;
    int letGoes = 0;
    int quits = 0;
    static void describe(Fields<ClickCounter>& f) {
        f.handler("count", &ClickCounter::count);
        f.handler("hold", &ClickCounter::hold);
        f.handler("letGo", &ClickCounter::letGo);
    }
    void count() { ++clicks; }
    void hold() { ++holds; }
    void letGo() { ++letGoes; }
    void onApplicationQuit() override { ++quits; }
};

class TapCounter : public Behaviour {
    ST_COMPONENT(TapCounter)
public:
    int taps = 0;
    static void describe(Fields<TapCounter>&) {}
    void onTap() override { ++taps; }
};

inline void registerClientTestTypes(TypeRegistry& types) {
    types.add<ClickCounter>();
    types.add<TapCounter>();
}

}  // namespace st::test
