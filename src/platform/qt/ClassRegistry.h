// The class registry: view classes made by their four-character class
// signature, as window templates name them. The framework's own classes are
// registered from the start: 'wind' window, 'view' plain view, 'text',
// 'edit', 'butn', 'chck', 'scrl', 'spin', 'popu', 'radi', 'slid' (TControl.h). Later code adds its own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace kiv::qt {

class TView;

class ClassRegistry {
public:
    using Factory = std::function<TView*()>;

    static ClassRegistry& Get();

    // Registers (or replaces) the class made for `signature`.
    void Register(uint32_t signature, Factory factory);
    void Unregister(uint32_t signature);
    bool Has(uint32_t signature) const { return fFactories.count(signature) != 0; }
    // A new view of the class, its signature set; nullptr when unknown.
    TView* Make(uint32_t signature) const;

private:
    ClassRegistry();
    std::map<uint32_t, Factory> fFactories;
};

}  // namespace kiv::qt
