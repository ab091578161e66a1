/*
 * Builds the tree of class descriptions, searches it, and keeps the process-wide dictionary that
 * finds classes by name. Questions of kinship and of extensions walk the parent pointers from a
 * class up to the root, so a parent must outlive its children. Extensions are plain pointers that
 * the class does not own. A kit class enters the dictionary when its desc() first runs; one made
 * by odrxCreateClass stays there until odrxDeleteClass.
 */
#include "platform/dxf/OdRxObject.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/dxf/OdError.h"

OdRxClass::OdRxClass(std::string name, const OdRxClass* parent, std::string dxfName)
    : name_(std::move(name)), dxfName_(std::move(dxfName)), parent_(parent) {}

OdRxClass::~OdRxClass() = default;

// A class counts as derived from itself; a null `other` answers false, since the walk ends before
// comparing null.
bool OdRxClass::isDerivedFrom(const OdRxClass* other) const {
    for (const OdRxClass* c = this; c; c = c->parent_)
        if (c == other)
            return true;
    return false;
}

// An entry is replaced in place, so a protocol occurs at most once in the list; delX relies on
// that when it erases a single match.
OdRxObject* OdRxClass::addX(const OdRxClass* protocol, OdRxObject* x) {
    for (auto& [p, old] : extensions_)
        if (p == protocol)
            return std::exchange(old, x);
    extensions_.emplace_back(protocol, x);
    return nullptr;
}

OdRxObject* OdRxClass::delX(const OdRxClass* protocol) {
    auto it = std::find_if(extensions_.begin(), extensions_.end(),
                           [&](const auto& e) { return e.first == protocol; });
    if (it == extensions_.end())
        return nullptr;
    OdRxObject* x = it->second;
    extensions_.erase(it);
    return x;
}

OdRxObject* OdRxClass::getX(const OdRxClass* protocol) const {
    for (const auto& [p, x] : extensions_)
        if (p == protocol)
            return x;
    return nullptr;
}

OdRxObject* OdRxClass::queryX(const OdRxClass* protocol) const {
    // A null extension stored by addX counts as none, and the walk goes on to the parent.
    for (const OdRxClass* c = this; c; c = c->parent_)
        if (OdRxObject* x = c->getX(protocol))
            return x;
    return nullptr;
}

namespace {

struct ClassDictionary {
    // Kit classes live as long as the process; classes made by callers are
    // owned here until they delete them.
    std::map<std::string, const OdRxClass*, std::less<>> byName;
    std::map<std::string, std::unique_ptr<OdRxClass>, std::less<>> made;
};

ClassDictionary& dictionary() {
    static ClassDictionary d;
    return d;
}

}  // namespace

const OdRxClass* odrxRegisterKitClass(const char* name, const OdRxClass* parent,
                                      const char* dxfName) {
    // The unique_ptr keeps each class at a fixed address while the vector grows; byName and the
    // statics in desc() hold that address.
    static std::vector<std::unique_ptr<OdRxClass>> kitClasses;
    kitClasses.push_back(std::make_unique<OdRxClass>(name, parent, dxfName));
    dictionary().byName.emplace(name, kitClasses.back().get());
    return kitClasses.back().get();
}

OdRxClass* odrxCreateClass(std::string_view name, const OdRxClass* parent) {
    auto& d = dictionary();
    if (d.byName.find(name) != d.byName.end())
        throw OdError(eExtendedError, std::string(name) + " is already initialized");
    auto c = std::make_unique<OdRxClass>(std::string(name), parent);
    OdRxClass* raw = c.get();
    d.made.emplace(std::string(name), std::move(c));
    d.byName.emplace(std::string(name), raw);
    return raw;
}

void odrxDeleteClass(std::string_view name) {
    auto& d = dictionary();
    // Searched in `made`, not byName, so kit classes cannot be deleted here.
    auto it = d.made.find(name);
    if (it == d.made.end())
        throw OdError(eNotInitializedYet, std::string(name) + " is not initialized yet");
    // The name goes first, so byName never points to a destroyed class.
    d.byName.erase(d.byName.find(name));
    d.made.erase(it);
}

const OdRxClass* odrxFindClass(std::string_view name) {
    const auto& d = dictionary();
    auto it = d.byName.find(name);
    return it == d.byName.end() ? nullptr : it->second;
}

const OdRxClass* OdRxObject::desc() {
    static const OdRxClass* c = odrxRegisterKitClass("OdRxObject", nullptr, "");
    return c;
}

OdRxObject* OdRxObject::queryX(const OdRxClass* protocol) const {
    if (isKindOf(protocol))
        return const_cast<OdRxObject*>(this);
    return isA()->queryX(protocol);
}
