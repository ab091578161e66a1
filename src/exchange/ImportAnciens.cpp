/*
 * Builds database elements from the canonical records of a KnowLoader, and points from a text
 * file. LireAnciens and ImporterAncien open the file, pick a loader and hand it to Importer, which
 * loads the records, walks them in order and calls one creator per record. A creator fetches its
 * points into a buffer shared by the whole walk, builds its element and adds it through Ajouter.
 * The walk's state, groupe and famille, travels by reference, so that a block and its openings are
 * linked as they come. The log handle and the flag that a log was begun outlive one import, which
 * lets nested and later imports share the log.
 */
#include "exchange/ImportAnciens.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Regeneration.h"
#include "elements/Bloc.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/CotationL.h"
#include "elements/Fontes.h"
#include "elements/Ouv.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "elements/StyleCotation.h"
#include "elements/StyleHachure.h"
#include "elements/StyleTexte.h"
#include "elements/Texte.h"
#include "exchange/ConversionACAD.h"
#include "exchange/KnowLoader.h"
#include "exchange/Old3DMacLoader.h"
#include "foundation/Alerte.h"
#include "foundation/BDate.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "values/ElemParam.h"
#include "values/ParamServices.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"

namespace kiv::exchange {

namespace {

// Compared with Ticks(), which counts 60 a second, so the progress display is refreshed about once
// a second at most.
constexpr int64_t kDelaiProgression = 60;  // ticks
// The array is declared one larger so that the indices below can start at 1; AfficheProgression is
// given compteurs + 1 and so sees the first counter at its index 0.
constexpr int16_t kNbCompteurs = 12;
// Counters, 1-based, with their labels in the log.
constexpr int kLignes = 1, kTextes = 2, kArcs = 3, kCotations = 4, kSurfaces = 5, kAccessoires = 6,
              kBlocs = 8, kOuvertures = 9, kPasses = 11, kTraduits = 12;
// Zero-based, unlike the counters: the label of counter i is kLibelles[i - 1], so kOuvertures (9)
// prints "Openings".
const char* const kLibelles[12] = {"Lines",  "Texts",    "Arcs/Circles", "Dimensions", "Areas",     "Accessorries",
                                   "Frames", "Blocks",   "Openings",     "Undefined",  "Total",     ""};
// The import switches, in ImportParam's order.
enum Switch { kSwLignes, kSwCercles, kSwTextes, kSwCotations, kSwAccessoires, kSwHuisseries, kSwSurfaces, kSwBlocs,
              // The values index ImportParam::fImporter directly, so their order must follow that
              // array.
              kSwOuvertures };
// A result that stops the walk like any other non-zero one but counts as success: Importer turns
// it into 0 before the log is completed.
constexpr int16_t kFinDonnees = 257;
constexpr int16_t kMessageCotation = 18;
constexpr int16_t kMessageNonDisponible = 126;
// The zoom that fits the whole drawing, once it is read.
constexpr int32_t kCmdEchelleAuto = 31022;

// True once an import has tried to open the log; it decides between appending to the log and
// starting it afresh.
bool gImportFait = false;
CreateurAccessoire gCreateurAccessoire = nullptr;

// Taken from the steady clock, so setting the system time does not disturb the delays. Multiplying
// before dividing keeps fractions of a second: 500000 microseconds give 30 ticks, not 0.
int64_t Ticks() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000000;
}

// Without preferences or import settings every kind is imported. The index is not checked, so n
// must be one of the Switch values; the -1 that Importer starts with must not reach this test.
bool Importe(int n) {
    const ImportParam* p = gPref != nullptr ? gPref->fImport : nullptr;
    return p == nullptr || p->fImporter[n] != 0;
}

// Falls back to "Times" when there is no font table, when the index is unknown or when its name is
// empty, so the style creators receive a usable name in all cases.
std::string NomPolice(int16_t index) {
    char nom[64] = "";
    if (gFontes == nullptr || gFontes->IndToName(index, nom) != 0 || nom[0] == '\0')
        return "Times";
    return nom;
}

// May be null; the creators then pass a null parameter block to the element's initialiser.
PreferenceDoc* Prefs(TKivDoc& doc) { return doc.GetPreferences(); }

// Adds the element built at the end of the database and releases it: its
// identifier, or 0 when it could not be added.
uint32_t Ajouter(BaseDD& base, ElemBase* e, bool premier) {
    // The identifier is read before Unlock, while the element is still held. This Unlock is the
    // one owed for the creator's Nouveau or GetNouveau: a creator that gives up after that call
    // must unlock itself, and one that comes here must not do it again.
    const bool ok = base.AjouterElement(e, premier ? 1 : 0, 0) >= 0;
    const uint32_t id = ok ? e->GetID() : 0;
    base.Unlock();
    return id;
}

// The layer is stored on 16 bits, so a number outside 1 to 65535 goes to layer 1 rather than
// wrapping: 65536 would otherwise become 0.
void Attributs(ElemBase* e, const TCanonique* r, uint32_t couleur) {
    e->SetCouleur(couleur);
    e->SetCalque(static_cast<uint16_t>(r->calque > 0 && r->calque <= 0xFFFF ? r->calque : 1));
}

// Exact comparison, with no tolerance: points a hair apart count as different.
bool Egaux(const XPoint3& a, const XPoint3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Sets point n of a history, numbered from 1, to a plain position.
void Libre(Historique* h, uint32_t n, const XPoint3& p) {
    PntC c;
    c.Init(&p);
    h->SetPntC(c, n);
}

}  // namespace

void SetImportercAccessory(CreateurAccessoire creator) { gCreateurAccessoire = creator; }
CreateurAccessoire GetImportercAccessory() { return gCreateurAccessoire; }

// Takes effect at the next import that is not nested: its log is then opened with "w", which
// replaces the earlier content.
void NouveauJournalImport() { gImportFait = false; }

// ---------------------------------------------------------------------------
// Creators

int16_t ImportercBloc(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                      ObjTyp& groupe, FamilleImport& famille) {
    // The eight points are two runs of four, handed to IBloc as points and points + 4. Whether or
    // not a block could be built, the end of the method sets what the walk accepts next from the
    // number of openings the record announces.
    auto* r = static_cast<TCanBloc*>(record);
    int16_t err = 0;
    BaseDD* base = doc.GetBase();
    if (r->nbPoints >= 8 && base != nullptr && (err = loader.GetPt(r, 0, points, 8)) == 0) {
        Bloc* b = base->Nouveau<Bloc>();
        if (b == nullptr) {
            base->Unlock();
            err = -1;
        } else {
            PreferenceDoc* prefs = Prefs(doc);
            b->IBloc(points, points + 4, base, prefs != nullptr ? prefs->fBlocParam : nullptr, 0);
            // A block's colour goes through CouleurPalette, while the other creators here that set
            // a colour use the record's value as it is.
            Attributs(b, r, kiv::values::CouleurPalette(r->couleur));
            const uint32_t id = Ajouter(*base, b, premier);
            // The block starts its own chain: the first opening finds dernier equal to bloc and
            // becomes its child. An identifier of 0, when the block was not added, makes
            // ImportercOuv build nothing.
            famille.bloc = famille.dernier = id;
        }
    }
    // With 2 openings announced, the next two records must be openings; with none, only another
    // block is accepted.
    if (r->nbOuvertures != 0) {
        groupe = KnowLoader::kOuv;
        famille.ouvertures = r->nbOuvertures;
    } else {
        groupe = KnowLoader::kBloc;
    }
    return err;
}

int16_t ImportercOuv(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                     ObjTyp& groupe, FamilleImport& famille) {
    // Builds the opening inside famille.bloc with the same two runs of four points as a block,
    // links it into the family, then counts it off.
    int16_t err = 0;
    BaseDD* base = doc.GetBase();
    // An opening goes into its block: none without one.
    if (famille.bloc != 0 && record->nbPoints >= 8 && base != nullptr &&
        (err = loader.GetPt(record, 0, points, 8)) == 0) {
        Ouv* o = base->Nouveau<Ouv>();
        if (o == nullptr) {
            base->Unlock();
            err = -1;
        } else {
            o->Modified();
            PreferenceDoc* prefs = Prefs(doc);
            o->IOuv(points, points + 4, base, prefs != nullptr ? prefs->fOuvParam : nullptr, 0, famille.bloc);
            o->SetCalque(static_cast<uint16_t>(record->calque > 0 ? record->calque : 1));
            const uint32_t id = Ajouter(*base, o, premier);
            // Linked after the block's last child: the family is built as
            // it is read, without walking the database.
            if (id != 0) {
                // Example: block 10 followed by openings 11 and 12. Opening 11 finds dernier at 10
                // and is set as the child of 10; opening 12 finds dernier at 11 and is set as the
                // brother of 11.
                if (ElemBase* d = base->GetElem(famille.dernier)) {
                    if (famille.dernier == famille.bloc)
                        d->SetIDFils(id);
                    else
                        d->SetIDFrereP(id);
                }
                // Balances GetElem, and is therefore called even when the element was not found.
                base->Unlock();
                famille.dernier = id;
            }
        }
    }
    // Counted down even when no opening was built, so the walk stays in step with the number the
    // block announced: from 2, the first opening leaves 1 and kOuv, the second leaves 0 and kBloc.
    --famille.ouvertures;
    groupe = famille.ouvertures <= 0 ? KnowLoader::kBloc : KnowLoader::kOuv;
    return err;
}

int16_t ImportercLine(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                      ObjTyp& groupe) {
    auto* r = static_cast<TCanLine*>(record);
    BaseDD* base = doc.GetBase();
    if (r->nbPoints < 2 || base == nullptr)
        return 0;
    if (const int16_t err = loader.GetPt(r, 0, points, 2); err != 0)
        return err;
    // A segment of no length is dropped without an error, so the walk goes on.
    if (Egaux(points[0], points[1]))
        return 0;
    Segment3* s = base->Nouveau<Segment3>();
    if (s == nullptr) {
        base->Unlock();
        return -1;
    }
    PreferenceDoc* prefs = Prefs(doc);
    s->ISegment3(points[0], points[1], base, prefs != nullptr ? prefs->fSegParam : nullptr);
    s->SetTexture(static_cast<int16_t>(r->typeTrait));
    s->SetEpaisseur(static_cast<int16_t>(r->epaisseur));
    Attributs(s, r, r->couleur);
    Ajouter(*base, s, premier);
    groupe = -1;
    return 0;
}

int16_t ImportercArc(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                     ObjTyp& groupe) {
    auto* r = static_cast<TCanArc*>(record);
    BaseDD* base = doc.GetBase();
    if (r->nbPoints < 3 || base == nullptr)
        return 0;
    if (const int16_t err = loader.GetPt(r, 0, points, 3); err != 0)
        return err;
    // Two neighbouring points that coincide define no circle, and the record is dropped without an
    // error. Equal first and last points are allowed: they mean a full turn and are handled below.
    if (Egaux(points[0], points[1]) || Egaux(points[1], points[2]))
        return 0;
    const bool plein = r->type == KnowLoader::kCercle || Egaux(points[0], points[2]);
    // The 3 and 0 are the counts asked of GetNewHistorique below, three points and no parameter;
    // keep the two calls in step.
    Cercle* c = base->Nouveau<Cercle>(3, 0);
    if (c == nullptr) {
        base->Unlock();
        return -1;
    }
    PreferenceDoc* prefs = Prefs(doc);
    c->IElemBase(base, prefs != nullptr ? prefs->fCercleParam : nullptr);
    c->SetTexture(static_cast<int16_t>(r->typeTrait));
    c->SetEpaisseur(static_cast<int16_t>(r->epaisseur));
    Attributs(c, r, r->couleur);
    c->SetReference(r->numero);
    // The circle is not computed here: the three points go into a history, ExecuteHistos derives
    // the geometry from it, and the history is erased before the element is added.
    Historique* h = nullptr;
    int16_t err = c->GetNewHistorique(&h, plein ? Cercle::kTroisPoints : Cercle::kArcTroisPoints, 3, 0);
    if (err == 0 && h != nullptr) {
        // A full circle passes through the three points as they come. An
        // arc whose ends meet goes round once: its middle lies opposite its
        // start, and the circle is the one on that diameter.
        XPoint3 troisieme = points[2];
        // The third point is replaced by the middle turned a quarter round the centre. With start
        // (0,0) and middle (2,0) the centre is (1,0) and the third point (1,1), which lies on the
        // circle of radius 1. Keeping the repeated point would leave only two distinct points,
        // which do not fix a circle.
        if (Egaux(points[0], points[2])) {
            const double cx = (points[0].x + points[1].x) / 2, cy = (points[0].y + points[1].y) / 2;
            troisieme = XPoint3(cx - (points[1].y - cy), cy + (points[1].x - cx), points[0].z);
        }
        Libre(h, 1, points[0]);
        Libre(h, 2, points[1]);
        Libre(h, 3, troisieme);
        err = c->ExecuteHistos();
    } else if (err == 0) {
        // No error code but no history either: reported as a failure, since there is nothing to
        // compute the circle from.
        err = -1;
    }
    if (err == 0) {
        c->EffaceHistorique(uint32_t(sizeof(Cercle)));
        Ajouter(*base, c, premier);
    } else {
        // The circle is not added on failure, so the lock that Ajouter would have released is
        // released here.
        base->Unlock();
    }
    groupe = -1;
    return err;
}

int16_t ImportercText(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                      ObjTyp& groupe) {
    auto* r = static_cast<TCanText*>(record);
    BaseDD* base = doc.GetBase();
    // A text without characters or without an insertion point leaves nothing in the drawing and is
    // no error.
    if (r->nbPoints < 1 || base == nullptr || r->texte[0] == '\0')
        return 0;
    if (const int16_t err = loader.GetPt(r, 0, points, 1); err != 0)
        return err;
    const double h = r->hauteur;
    // A text of one line is spaced at 1.25 times its height.
    const bool uneLigne = std::strchr(r->texte, '\r') == nullptr && std::strchr(r->texte, '\n') == nullptr;
    // Texts take their font from fPolice1 and dimensions from fPolice2; without import settings
    // both use index 0.
    const int16_t police = gPref != nullptr && gPref->fImport != nullptr ? gPref->fImport->fPolice1.Get() : 0;
    auto* styles = static_cast<STxtListe*>(base->GetListeStyleTxt());
    // Asks the list for a style with this height, spacing and font and keeps its index. A single
    // line of height 4 is spaced at 5, while a text with a line break keeps the record's own
    // spacing. Any inclination other than zero passes 2 instead of 0.
    uint32_t style = styles != nullptr ? styles->AddStyleTexte(1, "", h, uneLigne ? 1.25 * h : r->interligne, 1.0,
                                                               r->inclinaison.GetAngleRadian() != 0.0 ? 2 : 0, 1,
                                                               1, NomPolice(police).c_str(), "")
                                       : 0;
    if (styles != nullptr)
        styles->Unlock();
    // Index 0 means no style was obtained; the text then uses style 1.
    if (style == 0)
        style = 1;
    // Room for three points and two parameters, the counts asked of GetNewHistorique below.
    Texte* t = base->Nouveau<Texte>(3, 2);
    if (t == nullptr) {
        base->Unlock();
        return -1;
    }
    PreferenceDoc* prefs = Prefs(doc);
    t->IElemBase(base, prefs != nullptr ? prefs->fTexteParam : nullptr);
    Attributs(t, r, r->couleur);
    r->texte[TCanText::kTailleTexte - 1] = '\0';
    t->SetTexteMacRoman(r->texte);
    t->SetStyleIndex(style);
    t->SetReference(r->numero);
    Historique* hist = nullptr;
    int16_t err = t->GetNewHistorique(&hist, Texte::kCreaTxt2PtParagraphe, 3, 2);
    if (err == 0 && hist != nullptr) {
        // The first entry is a direction, the Z axis; the two that follow are positions. The
        // second position only gives the writing direction, at a distance of one text height:
        // height 5, angle 0 and insertion (10,20) give (15,20).
        PntC v;
        const XVecteur3 z(0, 0, 1);
        v.Init(&z);
        hist->SetPntC(v, 1);
        const double a = r->direction.GetAngleRadian();
        Libre(hist, 2, points[0]);
        Libre(hist, 3, XPoint3(points[0].x + h * std::cos(a), points[0].y + h * std::sin(a), points[0].z));
        hist->SetParam(h, 1);
        hist->SetParam(0.0, 2);
        err = t->ExecuteHistos();
    } else if (err == 0) {
        err = -1;
    }
    if (err == 0) {
        // Set after ExecuteHistos, so that this width replaces whatever the computation left.
        t->SetLargeurParagraphe(0.0);
        t->EffaceHistorique(uint32_t(sizeof(Texte)));
        Ajouter(*base, t, premier);
    } else {
        base->Unlock();
    }
    groupe = -1;
    return err;
}

int16_t ImportercDimension(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                           ObjTyp& groupe) {
    auto* r = static_cast<TCanDimension*>(record);
    BaseDD* base = doc.GetBase();
    // Exactly one point is expected: the other end is derived from the length and the direction.
    // From (0,0), length 100 and angle 0 give (100,0).
    if (r->nbPoints != 1 || base == nullptr)
        return 0;
    if (const int16_t err = loader.GetPt(r, 0, points, 1); err != 0)
        return err;
    const double h = r->hauteurTexte, L = r->longueur, a = r->direction.GetAngleRadian();
    const XPoint3 p0 = points[0];
    const XPoint3 p1(p0.x + L * std::cos(a), p0.y + L * std::sin(a), p0.z);
    const int16_t police = gPref != nullptr && gPref->fImport != nullptr ? gPref->fImport->fPolice2.Get() : 0;
    auto* styles = static_cast<STxtListe*>(base->GetListeStyleTxt());
    uint32_t styleTexte =
        styles != nullptr ? styles->AddStyleTexte(1, "", h, 1.25 * h, 1.0, 0, 1, 1, NomPolice(police).c_str(), "") : 0;
    if (styles != nullptr)
        styles->Unlock();
    if (styleTexte == 0)
        styleTexte = 1;
    // The text style comes first because the dimension style refers to it by index. Either one
    // falls back to style 1 when its list gives 0.
    auto* cots = static_cast<SCotListe*>(base->GetListeStyleCot());
    uint32_t style = cots != nullptr ? cots->AddStyleCotation(1, "", styleTexte, 1, 1, h, 0) : 0;
    if (cots != nullptr)
        cots->Unlock();
    if (style == 0)
        style = 1;
    // The size is computed for one dimension, the same 1 given to ICotationL below; a size of 0 is
    // treated like a failed allocation.
    const uint32_t taille = CotationL::TailleSansHistorique(1);
    void* place = taille != 0 ? base->GetNouveau(taille) : nullptr;
    if (place == nullptr) {
        base->Unlock();
        return -1;
    }
    // Constructed in the storage the database handed out, which it keeps: the object must not be
    // deleted. The sizes are set by hand because this path does not go through Nouveau.
    auto* c = ::new (place) CotationL();
    c->SetTaille(taille);
    c->SetTailleMax(taille);
    PreferenceDoc* prefs = Prefs(doc);
    c->ICotationL(base, prefs != nullptr ? prefs->fCotaParam : nullptr, 1);
    Attributs(c, r, r->couleur);
    c->SetCotation(p0, p1, XVecteur3(0, 0, 1), static_cast<int16_t>(style));
    // The text is shifted by a quarter of its height, on top of the record's own offset: height 4
    // and offset 0 give -1.
    const XVecteur2 decalage(0, -h / 4 + r->decalageTexte);
    c->Init1(0, L, 0, &decalage);
    c->SetTexte(0, GetKivMessage(kMessageCotation));
    c->Modified();
    Ajouter(*base, c, premier);
    groupe = -1;
    return 0;
}

int16_t ImportercContour(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                         ObjTyp& groupe) {
    auto* r = static_cast<TCanArea*>(record);
    BaseDD* base = doc.GetBase();
    if (base == nullptr || r->nbPoints < 1)
        return 0;
    if (const int16_t err = loader.GetPt(r, 0, points, r->nbPoints); err != 0)
        return err;
    // Closes the outline when the file leaves it open: four distinct corners become five points.
    // This must come before the size is computed, since the closing point is stored too.
    int32_t n = r->nbPoints;
    // The point array holds one spare slot for the closing point.
    if (!Egaux(points[0], points[n - 1]))
        points[n++] = points[0];
    // Tested after closing, so a lone point, equal to itself, stays at 1 and is dropped. The upper
    // bound is there because AddNewType takes the count on 16 bits.
    if (n < 3 || n > INT16_MAX)
        return 0;
    // The points are stored behind the object, so the block must hold the object, one header and
    // all n points, the closing one included.
    const uint32_t taille = uint32_t(sizeof(Contour)) + Contour::kTailleEntete + uint32_t(Contour::kTaillePoint) * n;
    void* place = base->GetNouveau(taille);
    if (place == nullptr) {
        base->Unlock();
        return -1;
    }
    auto* c = ::new (place) Contour();
    c->SetTaille(taille);
    c->SetTailleMax(taille);
    PreferenceDoc* prefs = Prefs(doc);
    c->IElemBase(base, prefs != nullptr ? prefs->fContourParam : nullptr);
    Attributs(c, r, r->couleur);
    c->SetNormal(r->normale);
    // Announces the n points that the loop then supplies one by one; the loop stops at the first
    // refusal.
    int16_t err = c->AddNewType(Contour::kPoints, static_cast<int16_t>(n));
    for (int32_t i = 0; i < n && err == 0; ++i)
        err = c->AddPt(points[i]);
    c->FlagON(Contour::kFerme | Contour::kRempli);
    // Only kind 1 is a pattern: it is added as type 2 with angle 0. The others are added as type 1
    // with the record's angle.
    const bool motif = r->genreHachure == 1;
    static const double kReels[6] = {10000, 10000, 0, 0, 10000, 10000};
    auto* hachures = static_cast<SHachureListe*>(base->GetAnnexe(Annexe::kHachure));
    uint32_t style =
        hachures != nullptr
            ? hachures->AddStyleHachure(1, motif ? 2 : 1, "", motif ? 0.0 : r->angle.GetAngleRadian(), r->espacement,
                                        r->decalage, static_cast<int16_t>(r->typeTrait),
                                        static_cast<int16_t>(r->epaisseur), r->couleur, r->motif, nullptr, 1, kReels,
                                        0, nullptr)
            : 0;
    if (hachures != nullptr)
        hachures->Unlock();
    // For the kinds 0 to 2 the outline itself is not traced; for other values the flag is left as
    // it was.
    if (r->genreHachure >= 0 && r->genreHachure <= 2)
        c->FlagOFF(Contour::kTrace);
    c->SetBrosse(style != 0 ? style : 1);
    Ajouter(*base, c, premier);
    groupe = -1;
    return err;
}

// ---------------------------------------------------------------------------
// The import

int16_t Importer(TKivDoc& doc, KnowLoader& loader) {
    TKivFile* file = loader.GetFile();
    const std::string nom = file != nullptr ? file->GetPath().filename().string() : std::string();
    // An import within an import (a library read while the drawing that
    // places it is regenerated) writes into the log already open.
    const bool imbrique = gImportLog != nullptr;
    // Only the outermost import opens the log: "w" for the first, "a" afterwards. The flag is set
    // even when the file could not be opened, and the import then runs without a log.
    if (!imbrique) {
        gImportLog = fopenInPrefDir("KivImport.txt", gImportFait ? "a" : "w");
        if (gImportLog != nullptr && !gImportFait)
            std::fprintf(gImportLog, "Import Log: %s\n", DateAndTimeStr());
        gImportFait = true;
    }
    if (gImportLog != nullptr)
        std::fprintf(gImportLog, "\nFile : %s\n", nom.c_str());

    int32_t compteurs[kNbCompteurs + 1] = {};
    // Called on both ways out. A nested import leaves the log open, since the import around it
    // still writes to it.
    auto fermer = [imbrique] {
        if (imbrique)
            return;
        if (gImportLog != nullptr)
            std::fclose(gImportLog);
        gImportLog = nullptr;
    };
    int16_t err = loader.ReadInfo();
    // Slots 0 and 1 hold the file position and length after ReadInfo; slot 3 receives the number
    // of records walked at each refresh.
    int32_t fichier[4] = {loader.GetCurFilePosition(), loader.GetFileLength(), 0, 0};
    char titre[320];
    const uint32_t creator = file != nullptr ? file->GetCreator() : 0, type = file != nullptr ? file->GetFileType() : 0;
    // Spells the four-byte codes as text, highest byte first: 0x54455854 gives "TEXT". A code of 0
    // gives an empty string, padded to four blanks in the title.
    const char cr[5] = {char(creator >> 24), char(creator >> 16), char(creator >> 8), char(creator), 0};
    const char ty[5] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type), 0};
    std::snprintf(titre, sizeof titre, "%s '%4.4s' '%4.4s' ", nom.c_str(), cr, ty);
    // First argument: 0 opens the display, 1 refreshes it, 2 closes it. It is opened even when
    // ReadInfo failed, so the closing call on the error path has its counterpart.
    AfficheProgression(0, fichier, compteurs + 1, 0, titre, nullptr);

    int32_t maxPoints = 0;
    if (err == 0)
        err = loader.LoadCanonic(&AfficheProgression);
    if (err == 0)
        err = loader.GetMaxPtCanonic(&maxPoints);
    std::vector<XPoint3> points;
    if (err == 0) {
        try {
            // One buffer serves the whole walk, sized for the largest record plus the slot in
            // which ImportercContour closes an outline.
            points.resize(size_t(maxPoints) + 1);
        } catch (const std::bad_alloc&) {
            err = kMemoNoMemory;
        }
    }
    // Leaves before any creator has run: the document receives no element, and neither annexes nor
    // regeneration follow.
    if (err != 0) {
        AfficheProgression(2, fichier, compteurs + 1, err, titre, nullptr);
        fermer();
        return err;
    }

    BaseDD* base = doc.GetBase();
    ObjTyp groupe = -1;
    FamilleImport famille;
    bool premier = true;
    int16_t resultat = 0;
    int64_t dernier = Ticks();
    for (TCanonique* r = loader.GetFirst(nullptr); r != nullptr && resultat == 0; r = loader.GetNext()) {
        const int32_t genre = r->type;
        // With no group open, kinds 1 to 12 and 2001 to 2033 are taken; with one open, only its
        // kind. Any other record ends the walk without an error, so what follows it is not read.
        if (groupe == -1 ? !((genre >= 1 && genre <= 12) || (genre >= 2001 && genre <= 2033)) : groupe != genre)
            break;
        // Counts each record accepted, including those then switched off or passed over; the
        // counters by kind rise before the creator runs, so they too count records and not
        // elements added.
        ++compteurs[kTraduits];
        if (Ticks() - dernier > kDelaiProgression) {
            fichier[3] = compteurs[kTraduits];
            // A non-zero answer asks to stop. Elements already added stay, and the steps after the
            // walk still run for them.
            if (AfficheProgression(1, fichier, compteurs + 1, 0, titre, nullptr)) {
                resultat = KnowLoader::kArrete;
                break;
            }
            dernier = Ticks();
        }
        int16_t (*createur)(TKivDoc&, TCanonique*, XPoint3*, KnowLoader&, bool, ObjTyp&) = nullptr;
        int compteur = 0;
        int sw = -1;
        // In this switch, continue moves on to the next record, whose loop condition then tests
        // resultat; break goes on to the common code below, which needs sw, compteur and createur
        // set.
        switch (genre) {
            case KnowLoader::kBloc:
                if (Importe(kSwBlocs)) {
                    ++compteurs[kBlocs];
                    resultat = ImportercBloc(doc, r, points.data(), loader, premier, groupe, famille);
                    premier = false;
                } else {
                    // Its openings have no block to go into.
                    famille = FamilleImport();
                }
                continue;
            case KnowLoader::kOuv:
                if (Importe(kSwOuvertures)) {
                    ++compteurs[kOuvertures];
                    resultat = ImportercOuv(doc, r, points.data(), loader, premier, groupe, famille);
                    premier = false;
                } else if (groupe != -1) {
                    // Passed over, the walk still counts it among the
                    // block's openings so that the next block is taken.
                    groupe = --famille.ouvertures <= 0 ? KnowLoader::kBloc : KnowLoader::kOuv;
                }
                continue;
            case KnowLoader::kSegment: sw = kSwLignes; compteur = kLignes; createur = &ImportercLine; break;
            case KnowLoader::kCercle:
            case KnowLoader::kArc: sw = kSwCercles; compteur = kArcs; createur = &ImportercArc; break;
            case KnowLoader::kTexte: sw = kSwTextes; compteur = kTextes; createur = &ImportercText; break;
            case KnowLoader::kCotation: sw = kSwCotations; compteur = kCotations; createur = &ImportercDimension; break;
            case KnowLoader::kAccessoire:
                sw = kSwAccessoires;
                compteur = kAccessoires;
                createur = gCreateurAccessoire;
                break;
            case KnowLoader::kSurface: sw = kSwSurfaces; compteur = kSurfaces; createur = &ImportercContour; break;
            case KnowLoader::kFinGroupe11:
            case KnowLoader::kFinGroupe12:
                ++compteurs[kPasses];
                groupe = -1;
                continue;
            // Ends the walk: the result 1 stops the loop, is written to the log and is returned.
            case 2001:
                ++compteurs[kPasses];
                resultat = 1;
                continue;
            case 2002:
            case 2011: ++compteurs[kPasses]; break;
            case 2003: ++compteurs[kLignes]; break;
            case 2006:
            case 2009: ++compteurs[kArcs]; break;
            case 2010: ++compteurs[kCotations]; break;
            case 2017: ++compteurs[kTextes]; break;
            default: ++compteurs[kPasses]; continue;
        }
        // The kinds above 2000 are only counted, under the nearest label where there is one; they
        // have no creator and must leave before Importe, because sw is still -1.
        if (genre > 2000) {
            groupe = -1;
            premier = false;
            continue;
        }
        // A kind switched off is missing from its own counter but stays in the total.
        if (!Importe(sw))
            continue;
        if (createur == nullptr) {
            // No creator for this kind in this version: passed over.
            ++compteurs[kPasses];
            continue;
        }
        ++compteurs[compteur];
        resultat = createur(doc, r, points.data(), loader, premier, groupe);
        premier = false;
    }

    AfficheProgression(2, fichier, compteurs + 1, resultat, titre, nullptr);
    // Runs after an error or a stop too, so that the elements already added are completed. The
    // order matters: the loader's annexes come first, then the regeneration, then the extents,
    // which depend on the regenerated geometry.
    if (base != nullptr) {
        loader.LoadAnnexeResource(base);
        Regeneration::ExecuteAllHistorique(*base, 1);
        base->CalculEncombrement(true);
    }
    if (resultat == kFinDonnees)
        resultat = 0;
    if (gImportLog != nullptr) {
        if (resultat != 0)
            std::fprintf(gImportLog, "Translation error : %d\n", int(resultat));
        std::fprintf(gImportLog, "Translated Objects :\t%ld\n", long(compteurs[kTraduits]));
        // Counter 12, the total, has its own line above; counters left at zero are not printed.
        for (int i = 1; i <= 11; ++i)
            if (compteurs[i] != 0)
                std::fprintf(gImportLog, "%20s : %ld\n", kLibelles[i - 1], long(compteurs[i]));
    }
    // Closed only after the regeneration, because an import started by it writes into this log.
    fermer();
    return resultat;
}

// ---------------------------------------------------------------------------
// Opening and importing

namespace {

// Rewinds the file and imports it with the loader the factory makes.
int16_t Essayer(TKivDoc& doc, TKivFile& f, KnowLoader* (*fabrique)(TKivFile*, int16_t*)) {
    // An earlier attempt with another format may have moved the mark, so each attempt starts again
    // from the beginning of the file.
    if (f.SetDataMark(0, kiv::platform::fsFromStart) != 0)
        return -1;
    int16_t init = 0;
    std::unique_ptr<KnowLoader> loader(fabrique(&f, &init));
    return loader ? Importer(doc, *loader) : -1;
}

}  // namespace

int16_t LireAnciens(TKivDoc& doc, const std::filesystem::path& file) {
    TKivFile f(0, 0);
    f.Specify(file);
    if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
        return -1;
    // The 2D format first, when this version reads it; then the 3D one.
    int16_t r = -1;
    // Slot 0 stays null when GetFormat gives no 2D format, and the loop skips it.
    KnowLoader::Fabrique formats[2] = {nullptr, &Old3DMacLoader::Fabriquer};
    if (const auto f2D = KnowLoader::GetFormat(0))
        formats[0] = f2D;
    for (const auto fabrique : formats) {
        if (fabrique == nullptr)
            continue;
        // A format is tried only on an empty document. If the first attempt added elements before
        // failing, the second is not run on top of them, and the first one's error is returned.
        if (BaseDD* base = doc.GetBase(); base != nullptr && base->GetNbElem() != 0)
            break;
        r = Essayer(doc, f, fabrique);
        if (r == 0)
            break;
    }
    // The loader of each attempt was destroyed when Essayer returned, so nothing still uses the
    // file here.
    f.CloseDataFork();
    if (r == 0)
        doc.PostCommand(kCmdEchelleAuto);
    return r;
}

int16_t ImporterAncien(TKivDoc& doc, const std::filesystem::path& file) {
    TKivFile f(0, 0);
    f.Specify(file);
    // The format is chosen once, and no other is tried if the import fails. Unlike LireAnciens,
    // this accepts a document that already holds elements.
    std::unique_ptr<KnowLoader> loader(KnowLoader::IsKnowFile(&f));
    if (!loader)
        return -1;
    int16_t r = f.OpenDataFork(kiv::platform::fsRdPerm);
    if (r == 0)
        r = f.SetDataMark(0, kiv::platform::fsFromStart);
    if (r == 0)
        r = Importer(doc, *loader);
    // The loader works on f, so it is released before the file is closed.
    loader.reset();
    f.CloseDataFork();
    if (r == 0)
        doc.PostCommand(kCmdEchelleAuto);
    return r;
}

// ---------------------------------------------------------------------------
// The file commands and the point file

int16_t DoCmdFile(TKivDoc& doc, int16_t command) {
    // 10010 lies between the two ranges and is answered with 2.
    if ((command >= 10007 && command <= 10009) || (command >= 10011 && command <= 10020)) {
        doc.PostAlerteCommand(kMessageNonDisponible);
        return 0;
    }
    return 2;
}

int32_t ReadTextPointFile(TKivDoc& doc, const std::filesystem::path& file) {
    BaseDD* base = doc.GetBase();
    std::ifstream in(file);
    if (base == nullptr || !in)
        return -1;
    PreferenceDoc* prefs = doc.GetPreferences();
    PntBParam* params = prefs != nullptr ? prefs->fPntBParam : nullptr;
    const double force = params != nullptr ? params->fForce.Get() : 0.0;
    std::string ligne;
    int32_t n = 0;
    while (std::getline(in, ligne)) {
        // Three numbers, in the C locale; a line without them is passed
        // over rather than read as whatever the last one held.
        double x = 0, y = 0, z = 0;
        std::istringstream s(ligne);
        // The classic locale fixes the decimal point whatever the user's settings: "1.5 2 3" reads
        // the same everywhere. Anything after the third number is ignored.
        s.imbue(std::locale::classic());
        if (!(s >> x >> y >> z) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
            continue;
        PntB* p = base->Nouveau<PntB>();
        // Out of room: reading stops, but the points already added are kept and counted.
        if (p == nullptr) {
            base->Unlock();
            break;
        }
        // The factor of ten is applied here: the line "1 2 3" gives the point (10, 20, 30).
        p->IPntB(XPoint3(x * 10, y * 10, z * 10), base, params, force);
        // The first-element flag follows n, so it stays set until a point has really been added; a
        // refused point is not counted.
        if (Ajouter(*base, p, n == 0) != 0)
            ++n;
    }
    // A readable file without a single valid line returns 0 and leaves the view and the extents as
    // they were.
    if (n > 0) {
        base->CalculEncombrement(true);
        doc.PostCommand(kCmdEchelleAuto);
    }
    return n;
}

}  // namespace kiv::exchange
