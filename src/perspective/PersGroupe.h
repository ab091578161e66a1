// PersGroupe: the container of the result of a perspective run.
//
// A group is a record of the run buffer whose members, other result objects
// (groups again among them), are packed directly behind its header, one
// after another. A new member is built at the group's end with all the room
// left and counted only when the group accepts it; a member opened and
// never accepted is overwritten by the next one. The group keeps the
// envelope of its members, computed on demand and then widened by every
// member accepted later, so that whole groups are skipped, accepted or
// copied with one mask test.
#pragma once

#include <cstdint>

#include "perspective/PersObj.h"

class CoupFac;
class EqListe;
class IndexMasques;
class CoupSeg;
class CoupSegE;
class PersFac;
class PersFace;
class PTexte;
class TMatrice4;
enum TypePersFace : int32_t;
class PersCer;
class PersPnt;
class PersSeg;

class PersGroupe : public PersObj {
public:
    PersGroupe() { Init(); }

    // Bytes of the header.
    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(PersGroupe)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // No member, marker '__PA', envelope new, own size 0 (then the room).
    void Init();
    void Init(uint32_t taille) {
        Init();
        SetTaille(taille);
    }
    // Rebuilds the group as a copy of another; a chain of single-member
    // groups collapses to its innermost group.
    void Init(const PersGroupe& autre);

    int32_t GetMarqueur() const { return fMarqueur; }
    // The members.
    PersObj* GetFirst() const { return reinterpret_cast<PersObj*>(GetSuite(EvalueTaille())); }
    PersObj* GetNext(const PersObj* m) const { return reinterpret_cast<PersObj*>(m->GetSuivant()); }

    // --- building ---------------------------------------------------------

    // An empty sub-group opened at the end; null (272) without room.
    PersGroupe* GetSGroupe();
    // Accepts the record built at the end (the given number of times).
    void AjouteLeSuivant();
    void AjouteLeSuivant(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            AjouteLeSuivant();
    }
    // Appends a copy of any result object (an empty one is ignored).
    void Ajoute(const PersObj& objet);
    // An empty segment opened at the end; null (785) without room. Its
    // acceptor skips the emptiness and room tests.
    PersSeg* GetSSeg();
    void AjouteSuivantSeg(PersSeg& s);

    // Segments: from two points, with a given cut, as a copy.
    void AjouteSeg(const XPoint3* deux, const Attribut& a);
    // The forms taking an embedded cut (CoupSegE) report their own codes.
    void AjouteSeg(const XPoint3* deux, const CoupSeg& coup, const Attribut& a);
    void AjouteSeg(const XPoint3* deux, const CoupSegE& coup, const Attribut& a);
    void AjouteSeg(const XPoint3& p1, const XPoint3& p2, const Attribut& a);
    void AjouteSeg(const PersSeg& s);
    void AjouteSeg(const PersSeg& s, const CoupSeg& coup);
    void AjouteSeg(const PersSeg& s, const CoupSegE& coup);
    // Facets and faces: openers (null, 273 or 787, without room for the
    // smallest record), acceptors (937 or 938 for an incoherent surface,
    // not accepted) and builders.
    PersFac* GetSFac();
    PersFace* GetSFace();
    void AjouteSuivantFac(PersFac& f);
    void AjouteSuivantFace(PersFace& f);
    void AjouteFac(const XPoint3* quatre, const Attribut& a);
    void AjouteFac(const PersFac& f, const CoupFac& coup);
    void AjouteFac3(const XPoint3* trois, const Attribut& a);
    void AjouteFace(const XPoint3* quatre, const Attribut& a);
    void AjouteFace(const XPoint3* quatre, const Attribut& a, TypePersFace type);
    void AjouteFace(const PersFace& f, const CoupFac& coup);
    void AjouteFaceT(const XPoint3* quatre, const Attribut& a, const PTexte& t);
    void AjouteFaceC(const XPoint3* quatre, const Attribut& a, const TMatrice4& m);

    // A copy of a circle with another cut; nothing (786, 284) without room
    // for the smallest circle.
    void AjouteCer(const PersCer& c, const CoupSegE& coup);

    // Points.
    void AjoutePnt(const PersPnt& p);
    void AjoutePnt(const XPoint3& p);
    void AjoutePnt(const XPoint3& p, const Attribut& a);
    void AjoutePnt(const PersPnt& p, const Attribut& a);

    // Empties every segment that repeats an earlier one (same ends in
    // either order); at most 16 segments are kept as references per group.
    void KillDoubleSeg();
    // Feedback drawing of at most 12 distinct pieces of the direct member
    // segments, as one path.
    void Trace2(TDessin* dessin) const;

    // Box and sphere of the members.
    void CalculVolume();

    // --- the result object operations ---------------------------------------

    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    uint32_t GetTailleCopie() const override;
    void Copie(PersObj* place, uint32_t taille) const override;
    int32_t GetType() const override { return kPersGroupe; }
    Envelope GetVolume() const override;
    void MAJVolume(Envelope& e) const override;

    void Trace(TDessin* dessin) const override;
    void TraceLin(TDessin* dessin) const override;
    void TraceSur(TDessin* dessin, unsigned char eclaire) const override;

    void TestVide() override;
    bool EstVide() const override { return GetNbElem() == 0 || fMarqueur == kCA; }
    bool EstPlein() const override;
    void Vider() override;
    int32_t VisibleGlobal() const override;
    int32_t SetVisibleGlobal() override;

    void Modifier(const ModifAttribut& m) override;
    void ModifierSeg(const ModifAttribut& m) override;
    void ModifierSegFixe(const ModifAttribut& m) override;
    void LumiereSimple() override;
    void Colorer(const ColorLight& regle) override;
    void KillPetitSeg() override;

    void CacherTout() override;
    void PartVisible(const EqPers& masque) override;
    // The same with a hiding list whose members the index chooses for
    // each member of the group.
    void PartVisible(const EqListe& liste, IndexMasques& index);
    // PartieVisibleCache with a list whose members the index chooses for
    // each member of the group.
    void PartieVisibleCache(PersGroupe& visible, PersGroupe& cache, const EqListe& liste,
                            IndexMasques& index) const;
    void PartieVisible(PersGroupe& sortie, const EqPers& masque) const override;
    void PartieCache(PersGroupe& sortie, const EqPers& masque) const override;
    void PartieVisibleCache(PersGroupe& visible, PersGroupe& cache,
                            const EqPers& masque) const override;
    void Intersection(PersGroupe& sortie, const XPlan& plan) const override;

    uint32_t GetTailleBDD() const override;
    uint32_t GetTailleBDDSeg() const override;
    void GetBDD(BaseDD* base) const override;
    void GetBDD(BaseDD* base, Projection* projection) const override;
    void GetBDDSeg(BaseDD* base) const override;
    void GetBDDSeg(BaseDD* base, Projection* projection) const override;
    void GetBDDLum(BaseDD* base, unsigned char eclaire) const override;
    void GetBDDLum(BaseDD* base, Projection* projection, unsigned char eclaire) const override;
    void GetBDDLin(BaseDD* base) const override;
    void GetBDDLin(BaseDD* base, Projection* projection) const override;
    void GetBDDSur(BaseDD* base) const override;
    void GetBDDSur(BaseDD* base, Projection* projection) const override;

private:
    // Every member in order.
    template <class F>
    void PourChaque(F f) const;
    // Counts the record at the end as a member: envelope, size, marker.
    void Compte(const PersObj& r);
    // A segment with points and a cut, or a copy with another cut; the code
    // reported when there is no room.
    void AjouteSegCoupe(const XPoint3* deux, const CoupSeg& coup, const Attribut& a,
                        int32_t reference, int32_t ligne);
    void AjouteSegCoupe(const PersSeg& seg, const CoupSeg& coup, int32_t reference, int32_t ligne);
    // Accepts a sub-group opened at the end when it is not empty.
    void AccepteSiPlein();
    PersGroupe* Innermost() const;

    int32_t fMarqueur = kPA;
    Envelope fVolume;
};
