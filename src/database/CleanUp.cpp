/*
 * Repairs a drawing database in place and writes a text report of what it found. CleanUp runs a
 * chain of passes over the element table, each handling one kind of defect by killing, adjusting
 * or just reporting elements. The geometric tests go through a replaceable VerificationsCleanUp
 * object, so the passes hold the policy and that object holds the measuring. The first passes work
 * on the table as found; then the database is compacted and its histories replayed twice, and the
 * remaining passes check parentage, geometry and layers on the result. The order matters, because
 * later passes skip elements marked dead.
 */
#include "database/CleanUp.h"

#include <vector>

#include "database/BaseDD.h"
#include "database/CopieBDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/SelectionBDD.h"
#include "database/ServicesElements.h"
#include "platform/Folders.h"

namespace kiv::database {

int32_t VerificationsCleanUp::TypeMF(ElemBase* multiFace) { return GetServicesElements().GetTypeMF(multiFace); }

// A segment whose end points cannot be obtained counts as coherent, so a failed query never leads
// to its destruction.
bool VerificationsCleanUp::SegmentCoherent(ElemBase* segment) {
    XPoint3 a, b;
    if (!GetServicesElements().GetExtremites(segment, a, b)) return true;
    return !(a == b);
}

// As with segments, a circle whose points cannot be read is accepted.
bool VerificationsCleanUp::CercleCoherent(ElemBase* cercle) {
    XPoint3 depart, fin, inter;
    if (!GetServicesElements().GetPointsCercle(cercle, depart, fin, inter)) return true;
    for (const XPoint3* p : {&depart, &fin, &inter}) {
        for (double c : {p->x, p->y, p->z}) {
            // Written as a negated range test so that NaN is refused too: with c = NaN both
            // comparisons are false and the negation returns false. Testing c < -1e20 || c > 1e20
            // would let it through.
            if (!(c >= -1e20 && c <= 1e20)) return false;
        }
    }
    // The intermediate point must differ from both ends, while depart equal to fin is accepted.
    return !(inter == depart) && !(inter == fin);
}

namespace {
VerificationsCleanUp gDefaut;
VerificationsCleanUp* gVerifications = nullptr;
}  // namespace

// The installed object is used when there is one, otherwise the built-in default, so callers
// always get a valid reference.
VerificationsCleanUp& GetVerificationsCleanUp() { return gVerifications != nullptr ? *gVerifications : gDefaut; }
// Only the pointer is kept: the caller still owns the object and must keep it alive while it is
// installed. Passing null brings back the default.
void SetVerificationsCleanUp(VerificationsCleanUp* v) { gVerifications = v; }

}  // namespace kiv::database

namespace {

constexpr int32_t kFonctionMultiFaceRaccord = 1899;

// A report line; nothing when there is no report.
template <class... A>
void Ligne(std::FILE* f, const char* format, A... args) {
    if (f != nullptr) std::fprintf(f, format, args...);
}

long L(uint32_t v) { return static_cast<long>(v); }

// Identifiers run from 1 to GetNbElem(), and 0 means no element. Out-of-range references give
// null, which lets the passes test a damaged parent id directly. Dead elements are not filtered
// here; callers check kMort themselves.
ElemBase* Elem(BaseDD* base, uint32_t id) {
    if (id == 0 || id > base->GetNbElem()) return nullptr;
    return base->GetElem(id);
}

// True when `enfant` lies in the child chain of `parent`.
bool ListeEnfant(BaseDD* base, ElemBase* parent, ElemBase* enfant) {
    // At most as many steps as there are elements, so a chain that loops back on itself still
    // ends.
    uint32_t garde = base->GetNbElem();
    for (ElemBase* c = parent->GetFirstEnfant(); c != nullptr && garde > 0; c = parent->GetNextEnfant(c), --garde) {
        if (c == enfant) return true;
    }
    return false;
}

// The buffer is emptied first so that it holds a valid string even if GetName writes nothing. No
// size is passed; CleanUp supplies 512 characters.
void Nom(ElemBase* e, char* out) {
    out[0] = '\0';
    e->GetName(out);
}

}  // namespace

void CleanUp(BaseDD* base, const std::filesystem::path& chemin) {
    if (base == nullptr) return;
    kiv::database::VerificationsCleanUp& v = kiv::database::GetVerificationsCleanUp();
    // If the report cannot be opened, f is null and the repairs still run, since Ligne then prints
    // nothing.
    std::FILE* f = std::fopen(chemin.c_str(), "w");
    // The lock state on entry decides whether the database is unlocked before compaction and again
    // at the end; a caller that held the lock keeps it.
    const bool verrouille = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    char nom[512];

    // Frames under blocks.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kAccessoire3D) continue;
        ElemBase* pere = Elem(base, e->GetIDPere());
        if (pere != nullptr && pere->GetType() == ElemType::kBloc) {
            Ligne(f, "Huisserie (%ld) enfant d'un bloc(%ld)\n", L(id), L(e->GetIDPere()));
            e->Tuer(base->GetNOFonc());
        }
    }
    // Block faces.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kBloc || v.BlocCoherent(e)) continue;
        for (int32_t face : {4, 5, 0, 1, 2, 3}) {
            // Each face is tested only when its turn comes, so the test sees the adjustments
            // already made to the faces before it.
            if (v.FacePlane(e, face)) continue;
            v.AjusteSurPlan(e, face);
            if (face == 4)
                Ligne(f, "Bloc (%ld) face 4 not coplanaire\n", L(id));
            else if (face == 5)
                Ligne(f, "Bloc (%ld) face 5 not coplanaire\n", L(id));
            else
                Ligne(f, "Bloc (%ld) face %ld not coplanaire\n", L(id), static_cast<long>(face));
        }
    }
    // Openings outside their block.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kOuv) continue;
        ElemBase* pere = Elem(base, e->GetIDPere());
        // An opening whose father id does not resolve is left alone here.
        if (pere != nullptr && v.OuvertureHorsBloc(e, pere)) {
            Ligne(f, "Opening out of bloc (%ld)\n", L(id));
            e->Tuer(base->GetNOFonc());
        }
    }
    // Null dimensions.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kCotationL) continue;
        XPoint3 o, fin;
        e->GetOrigine(&o);
        if (v.Extremite(e, &fin) && o == fin) {
            Ligne(f, "Null dimension (%ld)\n", L(id));
            e->Tuer(base->GetNOFonc());
        }
    }
    // Face meshes of blocks.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* bloc = Elem(base, id);
        if (bloc == nullptr || bloc->Is(ElemFlag::kMort) || bloc->GetType() != ElemType::kBloc) continue;
        bool vu[6] = {false, false, false, false, false, false};
        std::vector<ElemBase*> aTuer;
        uint32_t garde = n;
        for (ElemBase* c = bloc->GetFirstEnfant(); c != nullptr && garde > 0; c = bloc->GetNextEnfant(c), --garde) {
            if (c->GetType() != ElemType::kMultiFace) continue;
            const int32_t t = v.TypeMF(c);
            // Types outside 0 to 5 do not index vu and are neither checked nor killed.
            if (t < 0 || t > 5) continue;
            if (vu[t]) {
                Ligne(f, "Double MultiFace (%ld)\n", L(c->GetID()));
                aTuer.push_back(c);
                continue;
            }
            // Marked before the junction test, so the first mesh of a face claims it even when
            // useless. With two meshes of type 2 and no junction on that face, the first is
            // reported as useless, the second as double, and both are killed.
            vu[t] = true;
            if (!v.RaccordSurFace(bloc, t)) {
                Ligne(f, "Useless MultiFace (%ld)\n", L(c->GetID()));
                aTuer.push_back(c);
            }
        }
        // Killed after the walk, which killing would cut short.
        for (ElemBase* c : aTuer) c->Tuer(base->GetNOFonc());
        v.VisibiliteON(bloc);
    }
    // The operation number advances.
    base->SetNOFoncReserve(base->GetNOFonc());
    // Kills made above carry the old operation number, which is also put in reserve; those made
    // below carry the new one.
    base->SetNOFonc(base->GetNOFonc() + 1);

    // Use counts: references from the histories of later living elements.
    {
        // One extra slot lets the counts be indexed directly by identifier; slot 0 stays unused.
        std::vector<int32_t> compte(n + 1, 0);
        for (uint32_t id = 1; id <= n; ++id) {
            ElemBase* e = Elem(base, id);
            if (e == nullptr || e->Is(ElemFlag::kMort) || !e->HasHistorique()) continue;
            Historique* h = nullptr;
            if (e->GetHistorique(&h) != 0 || h == nullptr) continue;
            for (uint32_t k = 1; k <= h->GetNbPntC(); ++k) {
                PntC* p = nullptr;
                if (h->GetPntCPtr(&p, k) != 0 || p == nullptr) continue;
                for (uint32_t ref : {p->GetId1(), p->GetId2()}) {
                    // Only references to earlier elements count, which also keeps the index within
                    // compte. For element 7 with ids 3 and 9, compte[3] goes up and 9 is ignored.
                    // If both ids are 3, it goes up twice.
                    if (ref != 0 && ref < id) ++compte[ref];
                }
            }
        }
        for (uint32_t id = 1; id <= n; ++id) {
            ElemBase* u = Elem(base, id);
            if (u == nullptr || u->GetNbUtilisation() == 0) continue;
            const int32_t ancien = u->GetNbUtilisation();
            // The stored count is then stepped to the computed one. From 5 to 3, DecNbUtilisation
            // runs twice and the increment loop not at all.
            if (ancien == compte[id]) continue;
            Nom(u, nom);
            Ligne(f, "%s  id(%ld) Nb Use old(%ld) new(%ld) \n", nom, L(id), static_cast<long>(ancien),
                  static_cast<long>(compte[id]));
            while (u->GetNbUtilisation() > compte[id]) u->DecNbUtilisation();
            while (u->GetNbUtilisation() < compte[id]) u->IncNbUtilisation();
        }
    }
    // Junctions lacking a parent.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->Is(ElemFlag::kMort)) continue;
        const int32_t t = e->GetType();
        if (t != ElemType::kRaccordL && t != ElemType::kRaccordT) continue;
        // Both parents must resolve in the table; a parent that is present but dead still passes.
        if (Elem(base, e->GetIDPere()) == nullptr || Elem(base, e->GetIDMere()) == nullptr) {
            Ligne(f, "Bad Link (%ld)(not 2 parent)\n", L(id));
            e->Tuer(base->GetNOFonc());
        }
    }
    // Orphan replay elements.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kAction) continue;
        ElemBase* pere = Elem(base, e->GetIDPere());
        // Having a father id is not enough: the father's own child chain must contain the element.
        if (pere == nullptr || !ListeEnfant(base, pere, e)) {
            Ligne(f, "Action modif (ouv, seg) (%ld) idpere(%ld) \n", L(id), L(e->GetIDPere()));
            e->TuerFamille(base->GetNOFonc());
        }
    }
    // Compact and replay twice.
    if (!verrouille) base->Unlock();
    base->Compacter();
    RejouerHistoriques(base);
    RejouerHistoriques(base);

    // The count is read again after compaction and replay; the passes below are bounded by m, and
    // n no longer applies.
    const uint32_t m = base->GetNbElem();
    // Children.
    for (uint32_t id = 1; id <= m; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->Is(ElemFlag::kMort)) continue;
        // Both formats of a role take the name, the element id and the parent id, in that order.
        const struct {
            uint32_t parent;
            const char* abandon;
            const char* introuvable;
        } roles[] = {
            {e->GetIDPere(), "Enfant %s (%ld) abandonner par pere (%ld) \n", "Enfant %s (%ld) de pere introuvable (%ld) \n"},
            {e->GetIDMere(), "Enfant %s (%ld) abandonner par mere (%ld) \n", "Enfant %s (%ld) de mere introuvable (%ld) \n"},
        };
        for (const auto& r : roles) {
            // Rechecked for each role, because the father's role may just have killed the element.
            if (r.parent == 0 || e->Is(ElemFlag::kMort)) continue;
            ElemBase* p = Elem(base, r.parent);
            Nom(e, nom);
            // A parent that cannot be found is only reported. The element is killed when the
            // parent exists but does not list it.
            if (p == nullptr) {
                Ligne(f, r.introuvable, nom, L(id), L(r.parent));
            } else if (!ListeEnfant(base, p, e)) {
                Ligne(f, r.abandon, nom, L(id), L(r.parent));
                e->TuerFamille(base->GetNOFonc());
            }
        }
        if (e->GetType() == ElemType::kBloc && !v.BlocCoherent(e)) Ligne(f, "Bloc (%ld) non coherent\n", L(id));
    }
    // Circles and segments that are not coherent.
    for (uint32_t id = 1; id <= m; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kCercle || v.CercleCoherent(e))
            continue;
        // Circles with a history are reported but kept; only those without one are destroyed. The
        // segment pass follows the same rule.
        if (e->HasHistorique()) {
            Ligne(f, "Cercle (%ld) avec dependancy out of zone-> for info\n", L(id));
        } else {
            e->TuerFamille(base->GetNOFonc());
            Ligne(f, "Cercle (%ld) out of zone -> Distroyed\n", L(id));
        }
    }
    for (uint32_t id = 1; id <= m; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kSegment3 || v.SegmentCoherent(e))
            continue;
        if (e->HasHistorique()) {
            Ligne(f, "Segment (%ld) with 2 equal points and with dependancy-> for info\n", L(id));
        } else {
            e->TuerFamille(base->GetNOFonc());
            Ligne(f, "Segment (%ld) with 2 equal points -> Distroyed\n", L(id));
        }
    }
    // Brothers without a parent.
    for (uint32_t id = 1; id <= m; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->GetIDPere() != 0 || e->GetIDFrereP() == 0) continue;
        e->SetIDFrereP(0);
        Ligne(f, "Objet (%ld) with brother but without parent\n", L(id));
    }
    // Face meshes without a father that cannot stand alone.
    for (uint32_t id = 1; id <= m; ++id) {
        ElemBase* e = Elem(base, id);
        if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kMultiFace || e->GetIDPere() != 0)
            continue;
        bool tuer;
        if (e->HasHistorique()) {
            Historique* h = nullptr;
            // A mesh with a history is killed only if that history can be read and bears this
            // function number; one without a history survives only when flagged kIndependant.
            tuer = e->GetHistorique(&h) == 0 && h != nullptr && h->GetNumFonction() == kFonctionMultiFaceRaccord;
        } else {
            tuer = !e->Is(ElemFlag::kIndependant);
        }
        if (tuer) {
            e->TuerFamille(base->GetNOFonc());
            Ligne(f, "Multiface (%ld) without parent and not selectionnable -> Distroyed\n", L(id));
        }
    }
    // Named drawings and saved view states.
    for (Annexe slot : {Annexe::kDrawing, Annexe::kEnvTrv}) {
        const GenreAnnexe* genre = ListeAnnexe::Genre(slot);
        ListeTrier* liste = base->GetAnnexe(slot);
        // The report handle is passed on as it is, so corrigerPlans has to accept a null one.
        if (genre != nullptr && genre->corrigerPlans != nullptr && liste != nullptr) genre->corrigerPlans(liste, f);
    }
    // Layers marked erased that are still used.
    base->MAJListeCalque();
    if (LCalque* calques = base->GetListeCalque()) {
        // The layer list has its own lock, handled like the database's: it is released before
        // sorting unless it was held on entry.
        const bool cv = calques->IsLocked();
        const uint32_t nc = calques->GetNbElem();
        for (uint32_t k = 1; k <= nc; ++k) {
            ECalque* c = calques->GetCalque(k);
            if (c == nullptr || !c->IsEfface() || c->GetTailleUtilise() == 0) continue;
            c->SetEfface(false);
            c->SetState(ECalque::kVisible);
            // The literal is split after the first escape because a hexadecimal escape takes in
            // every hex digit that follows, and the letter e is one.
            Ligne(f, "Calque (%ld) eff\x8E" "e mais utilis\x8E\n", L(k));
        }
        if (!cv) calques->Unlock();
        calques->Trier(3);
    }
    if (!verrouille) base->Unlock();
    // Runs after the layers are restored, so it works from their corrected states.
    kiv::database::CacherParCalque(base);
    base->Modified(1);
    if (f != nullptr) {
        // Written last, so a report without this line comes from a run that did not reach the end.
        std::fputs("\nFIN\n", f);
        std::fclose(f);
    }
}

// Opening with "w" replaces an existing report of the same name.
void CleanUp(BaseDD* base) { CleanUp(base, kiv::platform::DiagnosticFile("CleanUp.txt")); }
