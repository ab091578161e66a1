// PersElem: base of every record of a perspective run buffer.
//
// A run places all its records (volumes, masks, result objects and the
// groups and lists that hold them) one after another in one preallocated
// buffer. A container holds its members directly behind its own header and
// grows by "build after the end, then accept": a new record is constructed at
// the container's GetSuivant(), given the container's free space as room,
// filled, and then counted by the container. Until it is accepted a record
// lying behind a container is scratch that the next placement overwrites.
//
// Each record knows its own size (0 = not computed yet, computed lazily by the
// virtual CalculTaille) and its available size, the room from its start to the
// end of the region it may grow into. Sizes are byte counts of this build: a
// record claims its real object size rounded up to 8 (TailleAlignee), so that
// records placed back to back stay aligned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/TObject.h"

// A byte count rounded up to the next multiple of 8: the size every record of
// the engine claims for an object of n bytes.
constexpr uint32_t TailleAlignee(std::size_t n) { return static_cast<uint32_t>((n + 7) & ~std::size_t{7}); }

class PersElem : public TObject {
public:
    PersElem() = default;
    virtual ~PersElem() = default;
    PersElem(const PersElem&) = delete;
    PersElem& operator=(const PersElem&) = delete;

    // Bytes a copy of the record needs: the own size.
    virtual uint32_t GetTailleCopie() const { return GetTaille(); }
    // Computes the own size, stores it (StockeTaille) and returns it.
    virtual uint32_t CalculTaille() const = 0;
    // Sets the available size; an own size that no longer fits is forgotten.
    virtual void SetTaille(uint32_t n);
    // Closes the record: the available size becomes the own size.
    virtual void SetVraieTaille() { SetTaille(GetTaille()); }
    // Size of an empty record of the class (its header).
    virtual uint32_t GetTailleMini() const = 0;

    // The own size, computed first when not known.
    uint32_t GetTaille() const { return fTaille != 0 ? fTaille : CalculTaille(); }
    uint32_t GetTailleMax() const { return fTailleMax; }
    // The address right behind the record: where the next record of the same
    // region is built.
    char* GetSuivant() const { return GetSuite(GetTaille()); }
    // The address n bytes after the record's start (no check).
    char* GetSuite(uint32_t n) const {
        return const_cast<char*>(reinterpret_cast<const char*>(this)) + n;
    }
    // Free bytes of the record's region. A record whose own size exceeds its
    // room (a container that could not fit its members) has none.
    uint32_t GetTailleDispo() const {
        const uint32_t t = GetTaille();
        return t < fTailleMax ? fTailleMax - t : 0;
    }
    bool IsTailleDispo(uint32_t n) const { return GetTailleDispo() >= n; }
    bool IsNotTailleDispo(uint32_t n) const { return GetTailleDispo() < n; }
    // Gives a record that lives outside the buffer the room of an empty record
    // of its class.
    void SetTailleMini() { SetTaille(GetTailleMini()); }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(PersElem)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // Members counted by a container, or the record's own items.
    int32_t GetNbElem() const { return fNbElem; }
    void SetNbElem(int32_t n) { fNbElem = n; }
    // Identifier of the database element the record belongs to (0: none).
    int32_t GetProprio() const { return fProprio; }
    void SetProprio(int32_t id) { fProprio = id; }

    // --- for containers ---------------------------------------------------

    // The record lying behind this one, placed but not yet accepted.
    PersElem* GetElemSuivant() const { return reinterpret_cast<PersElem*>(GetSuivant()); }
    // Accepts the record lying at GetSuivant(): when its size fits the free
    // bytes, the own size grows by it and the count by one. False, with
    // nothing counted, when it does not fit (a full container does not even
    // read behind its end); the container reports that with its own
    // reference.
    bool AccepteSuivant();
    // Walks the count members that start entete bytes after the record's
    // start, each behind the previous one, and answers the header plus their
    // sizes.
    uint32_t SommeMembres(uint32_t entete) const;
    // Stores a computed size. A container whose members need more than its
    // room keeps that size rather than 0: it then counts as full, and no later
    // record is built over its members. Answers false in that case, for the
    // container to report it.
    bool StockeTailleConteneur(uint32_t t) const;

protected:
    uint32_t StockeTaille(uint32_t t) const {
        fTaille = t;
        return t;
    }
    // Forgets the own size; the next query recomputes it.
    void OublieTaille() { fTaille = 0; }

private:
    mutable uint32_t fTaille = 0;
    uint32_t fTailleMax = 0;
    int32_t fNbElem = 0;
    int32_t fProprio = 0;
};

// PTaille: the same size protocol for a record without the root-class part.
class PTaille {
public:
    PTaille() = default;
    virtual ~PTaille() = default;
    PTaille(const PTaille&) = delete;
    PTaille& operator=(const PTaille&) = delete;

    virtual void SetTaille(uint32_t n);
    virtual void SetVraieTaille() { SetTaille(GetTaille()); }
    virtual uint32_t GetTailleCopie() const { return GetTaille(); }
    virtual uint32_t CalculTaille() const = 0;
    virtual uint32_t GetTailleMini() const = 0;

    uint32_t GetTaille() const { return fTaille != 0 ? fTaille : CalculTaille(); }
    uint32_t GetTailleMax() const { return fTailleMax; }
    char* GetSuivant() const { return GetSuite(GetTaille()); }
    char* GetSuite(uint32_t n) const {
        return const_cast<char*>(reinterpret_cast<const char*>(this)) + n;
    }
    uint32_t GetTailleDispo() const {
        const uint32_t t = GetTaille();
        return t < fTailleMax ? fTailleMax - t : 0;
    }
    bool IsTailleDispo(uint32_t n) const { return GetTailleDispo() >= n; }
    bool IsNotTailleDispo(uint32_t n) const { return GetTailleDispo() < n; }
    void SetTailleMini() { SetTaille(GetTailleMini()); }

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(PTaille)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

protected:
    uint32_t StockeTaille(uint32_t t) const {
        fTaille = t;
        return t;
    }

private:
    mutable uint32_t fTaille = 0;
    uint32_t fTailleMax = 0;
};
