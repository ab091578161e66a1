// The kit's class tree. Every kit class has one class description (OdRxClass)
// naming it and its parent; an object answers its class with isA(). A class
// description carries extensions: objects attached to it for a protocol class
// (addX, delX), found for an object by queryX along its class's ancestors, so
// that a handler attached to a class serves every class derived from it that
// has none of its own.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class OdRxObject;

class OdRxClass {
public:
    // A class description outside the kit's dictionary (the classes a drawing
    // names without the kit modelling them are made so, and owned by their
    // database).
    OdRxClass(std::string name, const OdRxClass* parent, std::string dxfName = {});
    OdRxClass(const OdRxClass&) = delete;
    OdRxClass& operator=(const OdRxClass&) = delete;
    ~OdRxClass();

    const std::string& name() const { return name_; }
    const std::string& dxfName() const { return dxfName_; }
    const OdRxClass* myParent() const { return parent_; }
    bool isDerivedFrom(const OdRxClass* other) const;

    // Attaches x as this class's extension for the protocol class; answers the
    // extension it replaces (null when none).
    OdRxObject* addX(const OdRxClass* protocol, OdRxObject* x);
    // Detaches and answers this class's extension for the protocol class.
    OdRxObject* delX(const OdRxClass* protocol);
    // This class's own extension for the protocol class, or null.
    OdRxObject* getX(const OdRxClass* protocol) const;
    // The extension of this class or of its nearest ancestor that has one.
    OdRxObject* queryX(const OdRxClass* protocol) const;

private:
    std::string name_;
    std::string dxfName_;
    const OdRxClass* parent_;
    std::vector<std::pair<const OdRxClass*, OdRxObject*>> extensions_;
};

// The kit's dictionary of named classes (process-wide, one thread).
// odrxCreateClass registers a new class: OdError eExtendedError when the name is
// taken. odrxDeleteClass removes one it made: eNotInitializedYet when there is
// none of that name. odrxFindClass answers null for an unknown name.
OdRxClass* odrxCreateClass(std::string_view name, const OdRxClass* parent);
void odrxDeleteClass(std::string_view name);
const OdRxClass* odrxFindClass(std::string_view name);

class OdRxObject {
public:
    virtual ~OdRxObject() = default;

    static const OdRxClass* desc();
    virtual const OdRxClass* isA() const { return desc(); }
    bool isKindOf(const OdRxClass* c) const { return isA()->isDerivedFrom(c); }
    // This object when it is of the protocol class, else the extension of its
    // class (or nearest ancestor) for that protocol.
    virtual OdRxObject* queryX(const OdRxClass* protocol) const;

    // The kit's objects are owned by their database (or are static): counting
    // does nothing.
    virtual void addRef() {}
    virtual void release() {}
};

// Registers the kit class in the dictionary on first use.
const OdRxClass* odrxRegisterKitClass(const char* name, const OdRxClass* parent,
                                      const char* dxfName);

// The class members of a kit class: its description, isA and a checked cast
// that accepts derived classes and answers null otherwise.
#define ODRX_DECLARE_MEMBERS(Cls)                                                   \
    static const OdRxClass* desc();                                                 \
    const OdRxClass* isA() const override { return desc(); }                        \
    static const Cls* cast(const OdRxObject* o) {                                   \
        return o && o->isKindOf(desc()) ? static_cast<const Cls*>(o) : nullptr;     \
    }                                                                               \
    static Cls* cast(OdRxObject* o) {                                               \
        return o && o->isKindOf(desc()) ? static_cast<Cls*>(o) : nullptr;           \
    }

#define ODRX_DEFINE_MEMBERS(Cls, Parent, kitName, dxfName)                         \
    const OdRxClass* Cls::desc() {                                                  \
        static const OdRxClass* c = odrxRegisterKitClass(kitName, Parent::desc(), dxfName); \
        return c;                                                                   \
    }
