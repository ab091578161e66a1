// The database's sorted list of saved view states (list type 'ENVI', chunk
// 'ENV1'). A state's identifier is its place in the list; deleted states
// keep their place so that the numbers held elsewhere stay valid.
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"
#include "views/EnvironnementTrv.h"

class TKivDoc;

class ContexteVue;

// The document's current view, whose state a new saved state captures; the
// document installs it.
class EnvListeDocument {
public:
    virtual ~EnvListeDocument() = default;
    // The drawing context of the document's current view; null when none.
    virtual ContexteVue* GetContexte(TKivDoc* document) = 0;
};
// Null until installed; the object stays the caller's.
EnvListeDocument* GetEnvListeDocument();
void SetEnvListeDocument(EnvListeDocument* source);

// Message naming a new saved state.
inline constexpr int kMessageNomEnv = 404;

class BaseDD;
class XPlan;

class EnvListe : public ListeTrier {
public:
    static constexpr uint32_t kType = 0x454E5649;   // 'ENVI'
    static constexpr uint32_t kChunk = 0x454E5631;  // 'ENV1'

    EnvListe();
    explicit EnvListe(EnvListe* source);
    ~EnvListe() override;

    // Adds a state captured from the document's current view under a name
    // the user gives: the identifier of the new state; when a state has
    // that name already, the user is asked (message 220) whether to replace
    // it, and its identifier is answered either way. 0 when the user
    // cancels or the list cannot grow.
    uint32_t DialAdd(TKivDoc* document) override;

    // Replaces the records by those of an 'ENV1' chunk (tag already read):
    // -1 when the list cannot grow, else the OR of the read codes; the
    // records read before a failure stay.
    int16_t ReadListe(TKivFile* file) override;
    int16_t WriteListe(TKivFile* file) { return Liste::WriteListe(file, kChunk); }
    using Liste::WriteListe;

    // Adds a copy of `state`: over the first deleted state when there is
    // one (which keeps its identifier), else at the end. The identifier, 0
    // when the list cannot grow. Marks the list modified.
    uint32_t AjouterEnv(const EnvironnementTrv& state);
    // The state of an identifier; null when none. Takes one lock.
    EnvironnementTrv* GetEnv(uint32_t id);

    // The work plane of the saved state `numero` of a database's list: false
    // when the database has no list or the list no such state. Perspective
    // runs lay a named cut's section on it.
    static bool PlanDeTravail(BaseDD* base, uint32_t numero, XPlan& plan);
};
