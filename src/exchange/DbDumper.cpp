#include "exchange/DbDumper.h"

#include "database/BaseDD.h"
#include "database/SelectionBDD.h"
#include "elements/Segment3.h"
#include "exchange/ConversionACAD.h"
#include "geometry/TAngle.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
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
int32_t gEntitesLues = 0, gEntitesTotal = 0;

// One more entity walked: the progress display, and the user's stop.
void Avancer() {
    ++gEntitesLues;
    // References that multiply (a block of ten inserts of a block of ten
    // inserts…) end the walk at the budget, as the user's stop would.
    if (gEntitesLues >= kiv::exchange::gEntitesMax)
        throw Arret{};
    const int32_t fichier[4] = {gEntitesLues, gEntitesTotal, 0, gEntitesLues};
    if (kiv::exchange::AfficheProgression(1, fichier, gNbRead, 0, nullptr, nullptr)) {
        gArrete = true;
        throw Arret{};
    }
}

ElemParam* ParamsElem() {
    PreferenceDoc* prefs = gNewKivDoc != nullptr ? gNewKivDoc->GetPreferences() : nullptr;
    return prefs != nullptr ? prefs->fElemParam : nullptr;
}

}  // namespace

namespace kiv::exchange {

bool ImportArrete() { return gArrete; }

void ReinitialiserParcours() {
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
    s->CalculEncombrement();
    const int32_t r = base->AjouterElement(s, 0, 0);
    base->Unlock();
    if (r < 0)
        return -1;
    ++gNbRead[0];
    return 0;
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
    // The attributes, placed by the transform around the reference.
    for (const OdDbObjectId& a : reference->attributes()) {
        OdDbEntity* attribut = OdDbEntity::cast(a.openObject());
        if (attribut == nullptr || OdDbEntity_Dumper::desc() == nullptr)
            continue;
        BlockContext ctx = enfant;
        if (auto* h = static_cast<OdDbEntity_Dumper*>(attribut->queryX(OdDbEntity_Dumper::desc())))
            h->dump(attribut, ctx, level);
    }
    ArreterGroupeOd(first, calque);
    Avancer();
}
