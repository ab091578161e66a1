/*
 * Goes through the database once per section and sends the matching records to the file as
 * tab-separated lines. Ecrire fixes the order of the sections, Chaque picks the records of one
 * kind, and a row method per section writes the cells through Str, Car and the file's number
 * writers. File codes gather in fErreur, so a failed write neither stops the walk nor shortens a
 * row, and the caller learns of it at the end. Lists and database are left locked or unlocked as
 * they were found.
 */
#include "exchange/ExportMetre.h"

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "elements/Accessoire3D.h"
#include "elements/BddListe.h"
#include "elements/Bloc.h"
#include "elements/ContourSalle.h"
#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"
#include "perspective/BlocInter.h"
#include "platform/MacRoman.h"
#include "values/Unite.h"

#include <cstring>
#include <functional>

namespace {

constexpr char kCR = 13;
constexpr char kTAB = 9;
// Divisor for one dimension of length: a volume is divided by it three times and an area twice, so
// a raw volume of 2e15 is written as 2 and a raw area of 3e10 as 3.
constexpr double kMetre = 100000.0;

class Metre {
public:
    Metre(BaseDD& base, TKivFile* file) : fBase(base), fFichier(file) {}

    int16_t Ecrire() {
        Titre(kiv::exchange::kTitrePieces);
        Chaque(ElemType::kContourPiece, [this](ElemBase* e) { Piece(static_cast<ContourPiece&>(*e)); });
        Titre(kiv::exchange::kTitreHuisseries);
        // Frames and other accessories share one element type. The kCadre flag sends a record here
        // when set and to the next section when clear, so a live record is listed in exactly one
        // of the two.
        Chaque(ElemType::kAccessoire3D, [this](ElemBase* e) {
            if ((e->GetFlags() & Accessoire::kCadre) != 0)
                Huisserie(static_cast<Accessoire3D&>(*e));
        });
        Titre(kiv::exchange::kTitreAccessoires);
        Chaque(ElemType::kAccessoire3D, [this](ElemBase* e) {
            if ((e->GetFlags() & Accessoire::kCadre) == 0)
                Accessoire(static_cast<Accessoire3D&>(*e));
        });
        Titre(kiv::exchange::kTitreBlocs);
        Str(GetKivMessage(kiv::exchange::kColonnesBlocs));
        Car(kCR);
        Chaque(ElemType::kBloc, [this](ElemBase* e) { UnBloc(static_cast<Bloc&>(*e)); });
        return fErreur;
    }

private:
    // Texts are stored in Mac Roman; the take-off is read as UTF-8.
    void Str(const char* t) { fErreur |= fFichier->WriteStr(kiv::platform::MacRomanToUtf8(t).c_str()); }
    void Car(char c) { fErreur |= fFichier->Write(c); }
    void Titre(int16_t message) {
        Car(kCR);
        Str(GetKivMessage(message));
        Car(kCR);
    }
    // Every record of the database of that kind, in order; deleted ones,
    // kept only for the drawing's history, are no quantities.
    void Chaque(int32_t type, const std::function<void(ElemBase*)>& f) {
        // The state found on entry decides the Unlock at the end, so a caller that already holds
        // the lock keeps it.
        const bool wasLocked = fBase.IsLocked();
        const uint32_t n = fBase.GetNbElem();
        // Ids start at 1 and the last one is n itself. An id may have no element, hence the null
        // test before its type is read.
        for (uint32_t id = 1; id <= n; ++id) {
            ElemBase* e = fBase.GetElem(id);
            if (e != nullptr && e->GetType() == type && !e->Is(ElemFlag::kMort))
                f(e);
        }
        if (!wasLocked)
            fBase.Unlock();
    }
    // Without a length unit the cell is written empty rather than left out, which keeps the later
    // columns in place.
    void Longueur(double l) {
        Unite* u = fBase.GetUniteLongeur();
        char t[Unite::kTailleTexte] = "";
        if (u != nullptr)
            u->NumToPouce(l, t, sizeof t);
        Str(t);
    }
    void Piece(ContourPiece& p) {
        char t[256] = "";
        p.GetTexteHauteurMoyenne(t, sizeof t);
        Str(t);
        Car(kTAB);
        // Emptied before each getter, so that one which writes nothing gives an empty cell and not
        // the previous cell's text.
        t[0] = '\0';
        p.GetTextePerimetre(t, sizeof t);
        Str(t);
        Car(kTAB);
        fErreur |= fFichier->WriteStrReel(p.GetValeurSurface());
        Car(kTAB);
        fErreur |= fFichier->WriteStrReel(p.GetValeurVolume());
        Car(kTAB);
        t[0] = '\0';
        p.GenererTexte(t);
        Str(t);
        Car(kCR);
    }
    // The cast is unchecked, so the list passed must really be a BddListe. A null list, entry 0 or
    // an entry past the end gives an empty name. The name is copied into a local buffer before the
    // list is unlocked.
    void NomBibliotheque(ListeTrier* liste, uint32_t entree) {
        char nom[kTailleNomElem] = "";
        if (auto* bib = static_cast<BddListe*>(liste); bib != nullptr && entree != 0 && entree <= bib->GetNbElem()) {
            const bool verrouillee = bib->IsLocked();
            if (ElemBddListe* e = bib->GetEntree(entree))
                e->GetShortName(nom);
            if (!verrouillee)
                bib->Unlock();
        }
        Str(nom);
    }
    void Huisserie(Accessoire3D& a) {
        Car((a.GetFlags() & Accessoire3D::kMiroir) != 0 ? 'R' : 'S');
        Car(kTAB);
        NomBibliotheque(fBase.GetHuiListe(), a.GetBibID());
        Car(kTAB);
        // The sizes of the opening that holds the frame.
        ElemBase* ouv = a.GetIDPere() != 0 ? fBase.GetElem(a.GetIDPere()) : nullptr;
        // Measures between two numbered points of the opening. A frame without a parent, or a
        // point that GetPt refuses, yields 0, so the row still has its three sizes.
        const auto distance = [ouv](uint32_t i, uint32_t j) {
            XPoint3 p, q;
            if (ouv == nullptr || ouv->GetPt(&p, i) != 0 || ouv->GetPt(&q, j) != 0)
                return 0.0;
            return Distance(p, q);
        };
        Longueur(distance(22, 24));
        Car(kTAB);
        Longueur(distance(20, 25));
        Car(kTAB);
        Longueur(distance(21, 23));
        Car(kCR);
    }
    void Accessoire(Accessoire3D& a) {
        NomBibliotheque(fBase.GetAcc3Liste(), a.GetBibID());
        Car(kTAB);
        char nom[kTailleNomElem] = "";
        if (LCalque* calques = fBase.GetListeCalque()) {
            const bool verrouillee = calques->IsLocked();
            if (ECalque* c = calques->GetCalque(a.GetCalque()))
                c->GetName(nom);
            if (!verrouillee)
                calques->Unlock();
        }
        Str(nom);
        Car(kCR);
    }
    void UnBloc(Bloc& b) {
        fErreur |= fFichier->WriteStrLong(static_cast<int32_t>(b.GetID()));
        Car(kTAB);
        fErreur |= fFichier->WriteStrLong(b.GetReference());
        Car(kTAB);
        fErreur |= fFichier->WriteStrLong(b.GetCalque());
        Car(kTAB);
        fErreur |= fFichier->WriteStrReel(kiv::perspective::GetMesureVolume(b) / kMetre / kMetre / kMetre);
        Car(kTAB);
        fErreur |= fFichier->WriteStrReel(kiv::perspective::GetMesureSurface(b) / kMetre / kMetre);
        Car(kTAB);
        fErreur |= fFichier->WriteStrReel(0);
        Car(kCR);
    }

    BaseDD& fBase;
    TKivFile* fFichier;
    // The OR of differing codes is not itself a code: -36 and -49 would give -33. Only the
    // comparison with zero means something.
    int16_t fErreur = 0;
};

}  // namespace

namespace kiv::exchange {

// The temporary borrows both arguments and neither closes nor frees the file, which must not be
// null.
int16_t WriteMetreFile(BaseDD& base, TKivFile* file) { return Metre(base, file).Ecrire(); }

}  // namespace kiv::exchange
