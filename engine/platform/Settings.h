// The world's settings store as a service behaviours can reach: settingsStore(world). Writes go
// to the trace as "store" events.
#pragma once

#include "engine/core/System.h"
#include "engine/platform/SettingsStore.h"

#include <memory>

namespace st {

class World;

class SettingsService : public System {
public:
    SettingsService(World& world, std::unique_ptr<SettingsStore> store);
    SettingsStore& store() { return *store_; }

private:
    std::unique_ptr<SettingsStore> store_;
};

// Puts `store` into the world (replacing none: call once).
SettingsStore& installSettings(World& world, std::unique_ptr<SettingsStore> store);
// The world's store, or nullptr when none is installed.
SettingsStore* settingsStore(const World& world);

}  // namespace st
