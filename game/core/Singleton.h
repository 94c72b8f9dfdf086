// Base of a component of which exactly one instance exists and survives scene loads. The instance is the one
// found in the loaded scenes, or one created on first use on a new object kept across loads. Once the
// application quits or the instance's object is destroyed, every request returns nothing with a warning.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/StaticHelper.h"

#include <mutex>
#include <string>
#include <typeinfo>

namespace game {

std::string DemangledTypeName(const std::type_info& type);

template <typename T> class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (shuttingDown) {
            engine::Log::Warning("[Singleton] Instance '" + DemangledTypeName(typeid(T)) +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(_lock);
        engine::Engine* host = StaticHelper::engine;
        if (!instance && host) instance = host->FindFirst<T>();
        if (!instance && host) {
            engine::SceneObject& object =
                host->ActiveScene().CreateObject(DemangledTypeName(typeid(T)) + " (Singleton)");
            instance = &object.AddComponent<T>();
            host->KeepAcrossLoads(object);
        }
        return instance;
    }

    static bool IsShuttingDown() { return shuttingDown; }
    // Forgets the instance and the shut-down state (a new engine in tests).
    static void ResetForTests() {
        shuttingDown = false;
        instance = nullptr;
    }

    void OnCreate() override {
        quitSubscription = GetEngine().OnQuit.Subscribe([] { shuttingDown = true; });
    }
    void OnDestroy() override {
        if (instance != this) return;
        shuttingDown = true;
        instance = nullptr;
    }

private:
    static inline bool shuttingDown = false;
    static inline std::mutex _lock;
    static inline T* instance = nullptr;
    engine::Subscription quitSubscription;
};

} // namespace game
