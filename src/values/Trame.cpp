#include "values/Trame.h"

#include "values/ParamFichier.h"
#include "values/ParamServices.h"

using kiv::values::Radians;

Trame::Trame() : fVisible(0), fCalage(0), fGenre(kRectangulaire) {
    fOrigineU = ELBDD(0);
    fOrigineV = ELBDD(0);
    fCouleur = EULong(kiv::values::CouleurPalette(5));
    fNombre = EULong(10);
    fAngle = EAngle(0);
    fPasU = EULBDD(100000);
    fPasV = EULBDD(100000);
    fPasReserve = EULBDD(100000);
    fPasTriangle = EULBDD(100000);
    fPasAngulaire = EAngle(Radians(5));
    fPasRadial = EULBDD(100000);
    fPoints.ITable(kTaillePoint);
    fCourtReserve = EShort(5);
}

Trame::~Trame() = default;

template <class V>
void Trame::Parcourt(V& v) {
    v.Valeur(fOrigineU);
    v.Valeur(fOrigineV);
    v.Couleur(fCouleur);
    v.Octets(&fVisible, 1);
    v.Valeur(fNombre);
    v.Valeur(fAngle);
    v.Octets(&fCalage, 1);
    v.Entier(fGenre);
    v.Valeur(fPasU);
    v.Valeur(fPasV);
    v.Valeur(fPasReserve);
    v.Valeur(fPasTriangle);
    v.Valeur(fPasAngulaire);
    v.Valeur(fPasRadial);
    v.Valeur(fCourtReserve);
}

int16_t Trame::Read(TKivFile* file) { return kiv::values::LireParam(*this, file); }
int16_t Trame::Write(TKivFile* file) { return kiv::values::EcrireParam(*this, file); }
void Trame::DoNeedDiskSpace(int32_t& size) { kiv::values::MesurerParam(*this, size); }
