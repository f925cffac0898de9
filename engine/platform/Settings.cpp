#include "engine/platform/Settings.h"

#include "engine/core/World.h"

namespace st {

SettingsService::SettingsService(World& world, std::unique_ptr<SettingsStore> store) : store_(std::move(store)) {
    Trace& trace = world.trace();
    store_->setWriteObserver([&trace](const std::string& key, const std::string& kind, const std::string& value) {
        trace.emit("store", Json{{"key", key}, {"kind", kind}, {"value", value}});
    });
}

SettingsStore& installSettings(World& world, std::unique_ptr<SettingsStore> store) {
    return world.addSystem(std::make_unique<SettingsService>(world, std::move(store))).store();
}

SettingsStore* settingsStore(const World& world) {
    auto* s = world.system<SettingsService>();
    return s ? &s->store() : nullptr;
}

}  // namespace st
