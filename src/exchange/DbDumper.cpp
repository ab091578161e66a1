#include "exchange/DbDumper.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <utility>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/SelectionBDD.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/CotationL.h"
#include "elements/MultiFace.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "elements/Texte.h"
#include "exchange/ConversionACAD.h"
#include "foundation/Alerte.h"
#include "foundation/Table.h"
#include "geometry/TAngle.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdError.h"
#include "values/PreferenceDoc.h"
#include "application/TKivDoc.h"

namespace {

// The user stopped the walk.
struct Arret {};

// The block records being expanded, outermost first: a block met again
// inside itself is not expanded a second time.
const OdDbBlockTableRecord* gPile[DbDumper::kProfondeurMax];
int gProfondeur = 0;
bool gArrete = false;
uint32_t gNumeroParcours = 0;
int32_t gEntitesLues = 0, gEntitesTotal = 0;
// The label of the progress display while the walk runs.
constexpr int16_t kMessageConversion = 94;
char gLibelle[256] = "";

// One more entity walked: the progress display, and the user's stop.
void Avancer() {
    ++gEntitesLues;
    // References that multiply (a block of ten inserts of a block of ten
    // inserts…) end the walk at the budget, as the user's stop would.
    if (gEntitesLues >= kiv::exchange::gEntitesMax)
        throw Arret{};
    const int32_t fichier[4] = {gEntitesLues, gEntitesTotal, 0, gEntitesLues};
    if (kiv::exchange::AfficheProgression(1, fichier, gNbRead, 0, gLibelle, nullptr)) {
        gArrete = true;
        throw Arret{};
    }
}

PreferenceDoc* Prefs() {
    return gNewKivDoc != nullptr ? gNewKivDoc->GetPreferences() : nullptr;
}

ElemParam* ParamsElem() {
    PreferenceDoc* prefs = Prefs();
    return prefs != nullptr ? prefs->fElemParam : nullptr;
}

// Progress counter slots (from 0) of what the creators add.
constexpr int kLuSegments = 0, kLuTextes = 1, kLuCercles = 2, kLuCotations = 3, kLuContours = 4,
              kLuMultiFaces = 9;
// The override text of every imported dimension.
constexpr int16_t kMessageTexteCotation = 18;

// Adds the element built at the end of the database, without undo
// snapshot, and counts it: 0, -1 when the database refused it.
int16_t Ajouter(BaseDD* base, ElemBase* e, int compteur) {
    e->CalculEncombrement();
    const int32_t r = base->AjouterElement(e, 0, 0);
    base->Unlock();
    if (r < 0)
        return -1;
    ++gNbRead[compteur];
    return 0;
}

// Entry i (from 1) of a scratch table; false when the table has none.
template <class T>
bool Entree(Table* t, uint32_t i, T& out) {
    if (t == nullptr || i == 0 || i > t->GetNbElem() || t->GetTailleElem() != int32_t(sizeof(T)))
        return false;
    const void* e = t->GetElementFast(i);
    if (e == nullptr)
        return false;
    std::memcpy(&out, e, sizeof(T));
    return true;
}

void ViderTablesMFace() {
    for (Table* t : {gMFacPts, gMFacSseg, gMFacSfac3, gMFacSfac4})
        if (t != nullptr)
            t->Vider();
}

// A circle record at the end of the database, with room for a history of
// nbPntC points and nbParam values, through three points with the
// document's circle defaults and the attributes given; null without room.
Cercle* NouveauCercle(uint32_t nbPntC, uint32_t nbParam, const XPoint3& dep, const XPoint3& fin,
                      const XPoint3& inter, uint16_t layer, uint32_t colour, int16_t style, int32_t pen) {
    BaseDD* base = gNewKivBDD;
    Cercle* c = base != nullptr ? base->Nouveau<Cercle>(nbPntC, nbParam) : nullptr;
    if (c == nullptr)
        return nullptr;
    PreferenceDoc* prefs = Prefs();
    c->ICercle(dep, fin, inter, base, prefs != nullptr ? prefs->fCercleParam : nullptr);
    c->SetCouleur(colour);
    c->SetCalque(layer);
    c->SetTexture(style);
    c->SetEpaisseur(static_cast<int16_t>(pen));
    return c;
}

// The face mesh of np points and the indices of the scratch tables, with
// the general element defaults; 0 when added or dropped, -1 without room.
int16_t MFaceDesTables(uint32_t np, uint32_t ns, uint32_t nt, uint32_t nq, uint16_t layer, uint32_t colour) {
    BaseDD* base = gNewKivBDD;
    const uint32_t taille = MultiFace::EvalueTaille(np, ns, nt, nq);
    if (base == nullptr || taille == 0)
        return -1;
    MultiFace* m = MultiFace::Nouveau(*base, taille);
    if (m == nullptr)
        return -1;
    bool complet = m->IMultiFace(base, ParamsElem(), np, ns, nt, nq) == 0;
    m->SetCouleur(colour);
    m->SetCalque(layer);
    // Entries 1 to n of a table, each handed over with its 0-based rank;
    // false when the table holds fewer.
    const auto recopier = [&complet]<class T>(Table* t, uint32_t n, T entree, auto poser) {
        for (uint32_t i = 0; complet && i < n; ++i) {
            complet = Entree(t, i + 1, entree);
            if (complet)
                poser(i, entree);
        }
    };
    using Indices2 = std::array<uint32_t, 2>;
    using Indices3 = std::array<uint32_t, 3>;
    using Indices4 = std::array<uint32_t, 4>;
    recopier(gMFacPts, np, XPoint3(), [m](uint32_t i, const XPoint3& p) { m->SetPoint(i, p); });
    recopier(gMFacSseg, ns, Indices2{}, [m](uint32_t i, const Indices2& s) { m->SetSegment(i, s[1], s[0]); });
    recopier(gMFacSfac3, nt, Indices3{}, [m](uint32_t i, const Indices3& f) { m->SetFacette3(i, f.data()); });
    recopier(gMFacSfac4, nq, Indices4{}, [m](uint32_t i, const Indices4& f) { m->SetFacette4(i, f.data()); });
    // Counts beyond what the tables hold, or indices beyond the points:
    // the mesh does not hold together and is dropped.
    if (!complet || !m->IsCoherent()) {
        base->Unlock();
        return 0;
    }
    return Ajouter(base, m, kLuMultiFaces);
}

}  // namespace

namespace kiv::exchange {

bool ImportArrete() { return gArrete; }

uint32_t NumeroParcours() { return gNumeroParcours; }

void ReinitialiserParcours() {
    ++gNumeroParcours;
    gProfondeur = 0;
    gArrete = false;
    gEntitesLues = gEntitesTotal = 0;
}

void ECSToWCS(const XPoint3& in, XPoint3& out) {
    out = in;
    if (gMatAcadActive != 0)
        gMat4Acad.Transforme(&out, 1);
}

void ArreterGroupeOd(uint32_t first, uint16_t layer) {
    BaseDD* base = gNewKivBDD;
    if (base == nullptr)
        return;
    const uint32_t n = base->GetNbElem();
    // None, one or two elements: no group.
    if (first + 2 > n)
        return;
    if (kiv::database::Grouper(base, ParamsElem(), false, first, 0, true) == 0)
        return;
    const uint32_t dernier = base->GetNbElem();
    ElemBase* g = base->GetElem(dernier);
    if (g != nullptr && g->GetType() == ElemType::kGroupe) {
        g->SetCalque(layer);
        g->FlagOFF(ElemFlag::kSelection);
        g->FlagON(ElemFlag::kListeGL);
    }
    base->Unlock();
}

int16_t ImportercOdLine(const XPoint3& p1, const XPoint3& p2, uint16_t layer, uint32_t colour,
                        int16_t style, int32_t pen) {
    BaseDD* base = gNewKivBDD;
    if (base == nullptr)
        return -1;
    Segment3* s = base->Nouveau<Segment3>();
    if (s == nullptr)
        return -1;
    PreferenceDoc* prefs = gNewKivDoc != nullptr ? gNewKivDoc->GetPreferences() : nullptr;
    s->ISegment3(p1, p2, base, prefs != nullptr ? reinterpret_cast<ElemParam*>(prefs->fSegParam) : nullptr);
    s->SetPt1(p1);
    s->SetPt2(p2);
    s->SetCouleur(colour);
    s->SetCalque(layer);
    s->SetTexture(style);
    s->SetEpaisseur(static_cast<int16_t>(pen));
    if (!s->IsCoherent()) {
        base->Unlock();
        return 0;
    }
    return Ajouter(base, s, kLuSegments);
}

int16_t ImportercOdContour(const XPoint3* points, int32_t n, uint8_t closed, uint8_t filled,
                           const XVecteur3& normal, uint16_t layer, uint32_t colour, int16_t style,
                           int32_t pen) {
    BaseDD* base = gNewKivBDD;
    // A single point is no outline.
    if (points == nullptr || n < 2)
        return 0;
    // One run holds at most 32767 points: no record is made for more.
    if (base == nullptr || n > INT16_MAX)
        return -1;
    const uint32_t taille = uint32_t(sizeof(Contour)) + Contour::kTailleEntete +
                            uint32_t(Contour::kTaillePoint) * uint32_t(n);
    void* place = base->GetNouveau(taille);
    if (place == nullptr)
        return -1;
    Contour* c = ::new (place) Contour();
    c->SetTaille(taille);
    c->SetTailleMax(taille);
    PreferenceDoc* prefs = Prefs();
    ContourParam* defauts = prefs != nullptr ? prefs->fContourParam : nullptr;
    c->IElement3D(base, defauts);
    c->SetTexture(style);
    c->SetEpaisseur(static_cast<int16_t>(pen));
    c->SetCouleur(colour);
    c->SetCouleurInt(colour);
    if (defauts != nullptr)
        c->SetBrosse(defauts->fHachure.Get());
    c->SetCalque(layer);
    c->SetFlag(Contour::kFerme, closed != 0);
    c->SetFlag(Contour::kCouleurPleine, filled != 0);
    c->SetFlag(Contour::kRempli, filled != 0);
    c->FlagOFF(Contour::kFace);
    c->FlagON(Contour::kTrace);
    c->SetExt0Type(0);
    c->SetExt1Type(0);
    c->SetExt2Type(0);
    c->SetExtVal(0);
    c->SetNormal(normal);
    c->AddNewType(Contour::kPoints, static_cast<int16_t>(n));
    for (int32_t i = 0; i < n; ++i)
        c->AddPt(points[i]);
    return Ajouter(base, c, kLuContours);
}

int16_t ImportercPoint(const XPoint3& p, uint16_t layer, uint32_t colour) {
    BaseDD* base = gNewKivBDD;
    PntB* b = base != nullptr ? base->Nouveau<PntB>() : nullptr;
    if (b == nullptr)
        return -1;
    PreferenceDoc* prefs = Prefs();
    PntBParam* defauts = prefs != nullptr ? prefs->fPntBParam : nullptr;
    b->IPntB(p, base, defauts, defauts != nullptr ? defauts->fForce.Get() : 0.0);
    b->SetCouleur(colour);
    b->SetCalque(layer);
    const int32_t r = base->AjouterElement(b, 0, 0);
    base->Unlock();
    return r < 0 ? int16_t(-1) : int16_t(0);
}

int16_t ImportercMFace(uint16_t np, uint16_t ns, uint16_t nt, uint16_t nq, uint16_t layer,
                       uint32_t colour) {
    int16_t r = 0;
    XPoint3 p[2];
    if (np == 1) {
        r = Entree(gMFacPts, 1, p[0]) ? ImportercPoint(p[0], layer, colour) : int16_t(0);
    } else if (np == 2) {
        r = Entree(gMFacPts, 1, p[0]) && Entree(gMFacPts, 2, p[1])
                ? ImportercOdLine(p[0], p[1], layer, colour, 0, 0)
                : int16_t(0);
    } else if (np >= 3) {
        r = MFaceDesTables(np, ns, nt, nq, layer, colour);
    }
    // The next mesh starts from empty tables.
    ViderTablesMFace();
    return r;
}

int16_t ImportercOdCercle(const XPoint3& centre, const XVecteur3& normal, double radius,
                          uint16_t layer, uint32_t colour, int16_t style, int32_t pen) {
    // Without a direction the construction would lay the three points on
    // one line: such a circle does not hold together.
    const double n2 = normal.x * normal.x + normal.y * normal.y + normal.z * normal.z;
    if (!(n2 > 0) || !std::isfinite(n2))
        return 0;
    BaseDD* base = gNewKivBDD;
    Cercle* c = NouveauCercle(2, 1, centre, centre, centre, layer, colour, style, pen);
    if (c == nullptr)
        return -1;
    Historique* h = nullptr;
    if (c->GetNewHistorique(&h, Cercle::kCentreRayon, 2, 1) != 0 || h == nullptr) {
        base->Unlock();
        return -1;
    }
    h->SetParam(radius, 1);
    PntC vecteur, point;
    vecteur.Init(&normal);
    point.Init(&centre);
    h->SetPntC(vecteur, 1);
    h->SetPntC(point, 2);
    if (const int16_t code = c->ExecuteHistos(); code != 0) {
        base->Unlock();
        return code;
    }
    // A plain circle from here on: the record loses its history.
    c->EffaceHistorique(uint32_t(sizeof(Cercle)));
    if (!c->IsCoherent()) {
        base->Unlock();
        return 0;
    }
    return Ajouter(base, c, kLuCercles);
}

int16_t ImportercOdArc3(const XPoint3& start, const XPoint3& end, const XPoint3& inter, uint8_t full,
                        uint16_t layer, uint32_t colour, int16_t style, int32_t pen) {
    BaseDD* base = gNewKivBDD;
    Cercle* c = NouveauCercle(0, 0, start, end, inter, layer, colour, style, pen);
    if (c == nullptr)
        return -1;
    c->SetFlag(ElemFlag::kPleinCercle, full != 0);
    if (!c->IsCoherent()) {
        base->Unlock();
        return 0;
    }
    return Ajouter(base, c, kLuCercles);
}

int16_t ImportercText(const XPoint3& p1, const XPoint3& p2, const XVecteur3& normal, const char16_t* text,
                      int32_t length, uint32_t style, uint16_t layer, uint32_t colour, int16_t attach,
                      double height, double width) {
    BaseDD* base = gNewKivBDD;
    Texte* t = base != nullptr ? base->Nouveau<Texte>(3, 2) : nullptr;
    if (t == nullptr)
        return -1;
    PreferenceDoc* prefs = Prefs();
    TexteParam* defauts = prefs != nullptr ? prefs->fTexteParam : nullptr;
    t->IElement3D(base, defauts);
    t->SetCouleur(colour);
    t->SetCalque(layer);
    t->FlagON(Texte::kOutilTexte1);
    t->SetAttachPt(attach);
    t->SetTexte(text, length);
    t->SetStyleIndex(style);
    Historique* h = nullptr;
    if (t->GetNewHistorique(&h, Texte::kCreaTxt2PtParagraphe, 3, 2) != 0 || h == nullptr) {
        base->Unlock();
        return -1;
    }
    PntC n, a, b;
    n.Init(&normal);
    a.Init(&p1);
    b.Init(&p2);
    h->SetPntC(n, 1);
    h->SetPntC(a, 2);
    h->SetPntC(b, 3);
    h->SetParam(defauts != nullptr ? double(defauts->fHauteur.Get()) : 20000.0, 1);
    h->SetParam(0.0, 2);
    if (const int16_t code = t->ExecuteHistos(); code != 0) {
        base->Unlock();
        return code;
    }
    t->SetLargeurParagraphe(width);
    // A plain text from here on: the record loses its history.
    t->EffaceHistorique(uint32_t(sizeof(Texte)));
    if (!t->IsCoherent()) {
        base->Unlock();
        return 0;
    }
    XVecteur3 haut = normal ^ (p2 - p1);
    haut.Normer(height);
    t->SetVecHauteur(haut);
    return Ajouter(base, t, kLuTextes);
}

int16_t ImportercDimension1(XPoint3 p1, XPoint3 p2, const XPoint3& p3, double angle, const XVecteur3& normal,
                            int16_t style, uint16_t layer, uint32_t colour) {
    BaseDD* base = gNewKivBDD;
    if (base == nullptr)
        return -1;
    // Coinciding points measure nothing and give the line no direction.
    const XVecteur3 v = p2 - p1;
    if (!(v.Norme() > 1e-9) || !std::isfinite(v.Norme()))
        return 0;
    CotationL* c = CotationL::Nouveau(*base, 1);
    if (c == nullptr)
        return -1;
    PreferenceDoc* prefs = Prefs();
    CotaParam* defauts = prefs != nullptr ? prefs->fCotaParam : nullptr;
    if (defauts != nullptr)
        c->SetStyleIndex(defauts->fStyle.Get());
    if (c->ICotationL(base, defauts, 1) != 0) {
        base->Unlock();
        return -1;
    }
    c->SetTexte(1, GetKivMessage(kMessageTexteCotation));
    c->SetCalque(layer);
    c->SetCouleur(colour);
    const double quart = std::numbers::pi / 4;
    const bool vertical = angle > quart || angle < -quart;
    if ((vertical && p1.y > p2.y) || (!vertical && p1.x > p2.x))
        std::swap(p1, p2);
    const XVecteur3 dir = p2 - p1;
    const XPoint3 d1 = p1.PlusProcheD(p3, dir), d2 = p2.PlusProcheD(p3, dir);
    c->SetCotation(d1, d2, normal, style);
    const double L = Distance(d2, d1);
    double g = Distance(p1, d1);
    if ((((p1 - d1) ^ (d2 - d1)) * normal) >= 0)
        g = -g;
    c->Init1(g, L, g, nullptr);
    if (!c->IsCoherent()) {
        base->Unlock();
        return 0;
    }
    return Ajouter(base, c, kLuCotations);
}

}  // namespace kiv::exchange

void DbDumper::dumpBlocks(OdDbDatabase& db, const BlockContext& context, int level) {
    gProfondeur = 0;
    const OdDbSymbolTable& blocs = db.blockTable();
    if (blocs.records().empty())
        return;
    const auto* espace = OdDbBlockTableRecord::cast(blocs.records().front().openObject());
    if (espace == nullptr)
        return;
    gEntitesTotal = static_cast<int32_t>(espace->entities().size());
    std::snprintf(gLibelle, sizeof gLibelle, "%s", GetKivMessage(kMessageConversion));
    try {
        for (const OdDbObjectId& id : espace->entities())
            dumpEntity(id, context, level + 2);
    } catch (const OdError&) {
        // The rest of model space is left; what was made stays.
    } catch (const Arret&) {
    }
}

void DbDumper::dumpEntity(const OdDbObjectId& id, const BlockContext& context, int level) {
    using namespace kiv::exchange;
    OdDbEntity* entity = OdDbEntity::cast(id.safeOpenObject());
    if (entity == nullptr)
        throw OdError(eInvalidInput);
    auto* reference = entity->isA() == OdDbBlockReference::desc()
                          ? static_cast<OdDbBlockReference*>(entity)
                          : nullptr;
    if (reference == nullptr) {
        BlockContext ctx = context;
        if (OdDbEntity_Dumper::desc() != nullptr)
            if (auto* h = static_cast<OdDbEntity_Dumper*>(entity->queryX(OdDbEntity_Dumper::desc())))
                h->dump(entity, ctx, level);
        Avancer();
        return;
    }
    const uint16_t calque = ODToKivLayer(*reference);
    const BlockContext enfant{ODToKivColor(*reference, context),
                              ODToKivEpaisseur(*reference, context),
                              ODToKivLineStyle(*reference, context)};
    const uint32_t first = gNewKivBDD != nullptr ? gNewKivBDD->GetNbElem() + 1 : 1;
    const auto* bloc = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
    bool cycle = bloc == nullptr || gProfondeur >= kProfondeurMax;
    for (int i = 0; !cycle && i < gProfondeur; ++i)
        cycle = gPile[i] == bloc;
    if (!cycle) {
        const OdGePoint3d p = reference->position(), o = bloc->origin();
        const OdGeScale3d e = reference->scaleFactors();
        const uint8_t actifAvant = gMatAcadActive;
        const TMatrice4 matAvant = gMat4Acad;
        // A block point loses the block's origin, then is scaled, rotated
        // and placed at the reference's position, then carried through
        // the references around it.
        const double u = gAcadToKivUnits;
        gMat4Acad.SetTranslate(p.x * u, p.y * u, p.z * u);
        const TAngle r(reference->rotation(), 0.0);
        gMat4Acad.SetRotZ(&r);
        gMat4Acad.SetScale(e.sx, e.sy, e.sz);
        gMat4Acad.SetTranslate(-o.x * u, -o.y * u, -o.z * u);
        gMatAcadActive = 1;
        gPile[gProfondeur++] = bloc;
        for (const OdDbObjectId& sub : bloc->entities())
            dumpEntity(sub, enfant, level + 1);
        --gProfondeur;
        gMatAcadActive = actifAvant;
        gMat4Acad = matAvant;
    }
    // The attributes, in order, become texts placed by the transform around
    // the reference.
    if (OdDbEntity_Dumper::desc() != nullptr) {
        int index = 0;
        for (const OdDbObjectId& a : reference->attributes()) {
            if (auto* attribut = OdDbAttribute::cast(a.openObject())) {
                BlockContext ctx = enfant;
                dumpAttributeData(level, attribut, ctx, index);
            }
            ++index;
        }
    }
    ArreterGroupeOd(first, calque);
    Avancer();
}
