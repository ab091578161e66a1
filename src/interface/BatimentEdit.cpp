/*
 * Runs the modal dialogs that edit blocks, openings, frames, 3D accessories and 2D inserts.
 * EditerElementBatiment picks the dialog from the element's type. Each dialog copies the element's
 * state into local values, binds the controls to them, and writes them back once Poser has
 * returned true, with Reserver called before the first change. They return false when no window
 * could be made or the dialog was not accepted, and the element's settings are then unchanged. The
 * 2D insert's control actions share the file's globals with its dialog.
 */
#include "interface/BatimentEdit.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "application/AtLaunch.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/EReglageCalque.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/Accessoire2D.h"
#include "elements/Accessoire3D.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "foundation/Alerte.h"
#include "interface/AttributsElement.h"
#include "interface/BEditVal.h"
#include "interface/ElementEdit.h"
#include "interface/PalKiVBiblio.h"
#include "interface/PalKiVPref.h"
#include "interface/TKiVDisclosureTriangle.h"
#include "values/ELBDD.h"

using kiv::interface::Attributs;
using kiv::interface::BaseDe;
using kiv::interface::CaseCochee;
using kiv::interface::Id;
using kiv::interface::Longueur;
using kiv::interface::MontrerFrere;
using kiv::interface::Reserver;
using kiv::qt::TView;
using kiv::qt::TWindow;

QPoint gBlocEditLocation;
QPoint gOuvEditLocation;
QPoint gHuiEditLocation;
QPoint gAccessoire2DEditLocation;
QPoint gAccessoire3DEditLocation;

// The content kind of the library entry chosen in the insert dialog, as GenreEntree finds it. It
// never sets both; both at 0 means a drawing of a library document.
unsigned char gEditedAccIsPdf = 0;
unsigned char gEditedAccIsExt = 0;

void OublierEmplacementsBatiment() {
    for (QPoint* p : {&gBlocEditLocation, &gOuvEditLocation, &gHuiEditLocation, &gAccessoire2DEditLocation,
                      &gAccessoire3DEditLocation})
        *p = QPoint(0, 0);
}

namespace {

constexpr uint32_t kBlocTransparent = 0x800000;
// The twelve lowest bits of the visibility mask, which the block dialog switches together.
constexpr uint32_t kAretes = 4095;
constexpr uint32_t kCommandeRegeneration = 32229;

// The insert being edited, for the library pop-up's callback.
Accessoire2D* gInsertEdite = nullptr;

void Flag(ElemBase& e, uint32_t flag, unsigned char on) {
    if (on != 0)
        e.FlagON(flag);
    else
        e.FlagOFF(flag);
}

unsigned char Octet(ElemBase& e, uint32_t flag) { return e.Is(flag) ? 1 : 0; }

// A frame's group of controls, shared by the frame's and the opening's
// dialogs.
struct GroupeCadre {
    static constexpr uint32_t kAuto[3] = {Accessoire3D::kAjusteX, Accessoire3D::kAjusteY, Accessoire3D::kAjusteZ};

    // Takes the values from the frame before any control is bound. A scale is the length of the
    // direction vector over 1000, so a vector of length 1500 shows as 1.5.
    explicit GroupeCadre(Accessoire3D& c)
        : entree(c.GetBibID()), angle(c.GetOrientation()), point(c.GetInsertPtType()) {
        const XVecteur3 axes[3] = {c.GetDirX(), c.GetDirY(), c.GetDirZ()};
        for (int k = 0; k < 3; ++k) {
            echelle[k].Set(axes[k].Norme() / 1000.0);
            automatique[k] = Octet(c, kAuto[k]);
        }
    }

    // The controls receive the addresses of the group's members, so the group must stay in place
    // for as long as the dialog runs.
    void Lier(TWindow* w, BaseDD* base) {
        static constexpr uint32_t kChamps[3] = {Id("dilx"), Id("dily"), Id("dilz")};
        static constexpr uint32_t kBoites[3] = {Id("xaut"), Id("yaut"), Id("zaut")};
        IPopMenu(w, Id("popd"), &entree, base != nullptr ? base->GetHuiListe() : nullptr, 0, kNoFirtsItem, nullptr,
                 nullptr);
        for (int k = 0; k < 3; ++k)
            IEdit(w, kChamps[k], &echelle[k], nullptr);
        IEdit(w, Id("angl"), &angle, nullptr);
        IInsertPt(w, Id("inpt"), &point, nullptr, nullptr);
        for (int k = 0; k < 3; ++k) {
            IBCheckBox(w, kBoites[k], &automatique[k], &CalculDilatationAuto);
            // The scale of a fitted axis is not written by Ecrire, so its field is hidden.
            if (TView* v = w->FindSubView(kChamps[k]))
                v->setVisible(automatique[k] == 0);
        }
    }

    // The insertion point, the fitted axes, the orientation, the library
    // entry and the scale of every axis not fitted; then the fitted axes
    // follow the opening.
    void Ecrire(Accessoire3D& c) {
        c.SetInsertPtType(point.Get());
        for (int k = 0; k < 3; ++k)
            Flag(c, kAuto[k], automatique[k]);
        c.SetOrientation(angle.Get());
        // Entry 0 stands for no choice and leaves the frame its present one.
        if (entree.Get() != 0)
            c.SetBibID(entree.Get());
        XVecteur3 axes[3] = {c.GetDirX(), c.GetDirY(), c.GetDirZ()};
        // Only the length changes, the direction stays: a scale of 1.5 gives a vector of length
        // 1500. A scale of 0 would destroy the direction, and a vector of length 0 has none to
        // keep, so both cases leave the axis alone.
        for (int k = 0; k < 3; ++k)
            if (automatique[k] == 0 && echelle[k].Get() != 0.0 && axes[k].Norme() > 0.0)
                axes[k].Normer(echelle[k].Get() * 1000.0);
        c.SetDirX(axes[0]);
        c.SetDirY(axes[1]);
        c.SetDirZ(axes[2]);
        c.CalculVecteurDirAuto();
        // A replay of the frame's history keeps the orientation and the
        // insertion point.
        Historique* h = nullptr;
        if (c.HasHistorique() && c.GetHistorique(&h) == 0 && h != nullptr &&
            h->GetNumFonction() == Accessoire3D::kHuisserie) {
            // Parameter 1 holds the orientation times 1000, so 90 is stored as 90000. Both values
            // are read back from the frame, after the setters above.
            h->SetParam(c.GetOrientation() * 1000.0, 1);
            h->SetParam(double(c.GetInsertPtType()), 2);
        }
        c.FlagON(ElemFlag::kBoiteACalculer);
        c.Modified();
    }

    EULong entree;
    EReel echelle[3];
    EReel angle;
    EShort point;
    unsigned char automatique[3] = {};
};

// The frame of an opening: its first child of the accessory kind.
Accessoire3D* CadreDe(Ouv& o) {
    ElemBase* e = o.GetFirstEnfant(ElemType::kAccessoire3D);
    return e != nullptr ? static_cast<Accessoire3D*>(e) : nullptr;
}

// Erases the history when the keep box was cleared. An element without one never binds that box,
// so garder stays at 1.
void EffacerHistoire(ElemBase& e, BaseDD* base, unsigned char garder) {
    if (garder == 0 && e.HasHistorique() && base != nullptr)
        e.EffaceHist(base->GetNOFonc());
}

}  // namespace

// ---------------------------------------------------------------------------
// Blocks

bool BlocEdit(TKivDoc* document, Bloc& b) {
    DialogueElement d(kTemplateBlocEdit, document, gBlocEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = BaseDe(document, b);
    Attributs a(b);
    unsigned char transparent = Octet(b, kBlocTransparent);
    // The box is on when all twelve edges are hidden. The first state is kept for comparison at
    // the end: a block with some edges hidden shows the box off, and accepting the dialog without
    // touching it must not make every edge visible.
    const unsigned char sansAretes = (b.GetVisibilite() & kAretes) == 0 ? 1 : 0;
    unsigned char nseg = sansAretes;
    a.LierCouleur(w);
    a.LierReference(w);
    a.LierDessins(w, base);
    a.LierCalque(w, base);
    IBCheckBox(w, Id("tran"), &transparent, nullptr);
    IBCheckBox(w, Id("nseg"), &nseg, nullptr);
    d.Montrer(Id("bros"), false);
    const std::string info = "( " + Longueur(base, b.GetLargeur()) + " / " + Longueur(base, b.GetLongeur()) + " )";
    IStatic(w, Id("info"), info.c_str());
    if (!d.Poser())
        return false;
    // Comes after the dialog, so a cancelled one reserves nothing, and before the first setter.
    Reserver(base);
    b.SetCouleur(a.couleur.Get());
    b.SetCalqueFamille(static_cast<uint16_t>(a.calque.Get()));
    b.SetReference(static_cast<int32_t>(a.reference.Get()));
    b.SetDrawingFlags(a.dessins);
    Flag(b, kBlocTransparent, transparent);
    if (nseg != sansAretes) {
        if (nseg != 0) {
            b.VisibiliteOFF(kAretes);
        } else {
            // Showing the edges again also posts the regeneration command; hiding them does not.
            b.VisibiliteON(kAretes);
            if (document != nullptr)
                document->PostCommand(kCommandeRegeneration);
        }
        b.Modified();
    }
    return true;
}

// Edits the heights at three of the block's corners, numbered 0 to 3; any other number is refused
// before a window is made. Once the dialog is accepted the result is true, even when the heights
// are rejected and the block stays as it was.
bool BlocEdit3Z(TKivDoc* document, Bloc& b, int16_t e1, int16_t e2, int16_t e3) {
    const int16_t e[3] = {e1, e2, e3};
    for (int16_t x : e)
        if (x < 0 || x > 3)
            return false;
    DialogueElement d(kTemplateBlocEdit3Z, document, gBlocEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    static constexpr uint32_t kChamps[3] = {Id("zzz1"), Id("zzz2"), Id("zzz3")};
    ELBDD hauteur[3];
    for (int i = 0; i < 3; ++i) {
        // The height at a corner is the distance between its bottom and top points.
        hauteur[i].Set((b.GetPtHaut(uint32_t(e[i])) - b.GetPtBas(uint32_t(e[i]))).Norme());
        IEdit(w, kChamps[i], &hauteur[i], nullptr);
    }
    if (!d.Poser())
        return false;
    // Tried on a copy first: a block that the heights would make incoherent
    // stays as it was, with no undo step.
    Bloc essai;
    essai.IBloc(b);
    // Hauteurs3Z gives 0 when it succeeds, but its result must also pass the coherence test.
    if (essai.Hauteurs3Z(e1, e2, e3, hauteur[0].Get(), hauteur[1].Get(), hauteur[2].Get()) != 0 ||
        !essai.IsCoherent())
        return true;
    Reserver(BaseDe(document, b));
    // The same call has just succeeded on a copy of this block, so its result is not tested again.
    b.Hauteurs3Z(e1, e2, e3, hauteur[0].Get(), hauteur[1].Get(), hauteur[2].Get());
    return true;
}

// ---------------------------------------------------------------------------
// Openings and frames

bool OuvEdit(TKivDoc* document, Ouv& o) {
    DialogueElement d(kTemplateOuvEdit, document, gOuvEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    // The frame's details start folded.
    if (auto* triangle = dynamic_cast<TKiVDisclosureTriangle*>(w->FindSubView(Id("DISA"))))
        if (triangle->GetModifiedView() != nullptr && triangle->IsDisclosed()) {
            triangle->SetDisclosed(false);
            triangle->ChangeSize(0);
        }
    BaseDD* base = BaseDe(document, o);
    Attributs a(o);
    unsigned char sansTableau = o.IsOuvSansTab() ? 1 : 0;
    // Stays at 1 for an opening without history, whose box is hidden below.
    unsigned char garder = 1;
    a.LierReference(w);
    a.LierDessins(w, base);
    a.LierCalque(w, base);
    IBCheckBox(w, Id("stab"), &sansTableau, nullptr);
    if (o.HasHistorique())
        IBCheckBox(w, Id("keep"), &garder, nullptr);
    else
        d.Montrer(Id("keep"), false);
    Accessoire3D* cadre = CadreDe(o);
    // Stays null when the opening has no frame; the frame's part of the dialog is then hidden and
    // nothing is written for it.
    std::unique_ptr<GroupeCadre> groupe;
    if (cadre != nullptr) {
        groupe = std::make_unique<GroupeCadre>(*cadre);
        groupe->Lier(w, base);
    } else {
        d.Montrer(Id("DISA"), false);
        d.Montrer(Id("DISB"), false);
    }
    const std::string info = "( " + Longueur(base, o.GetLongeur()) + " / " + Longueur(base, o.GetHauteur()) + " )";
    IStatic(w, Id("info"), info.c_str());
    if (!d.Poser())
        return false;
    Reserver(base);
    o.SetOuvSansTab(sansTableau);
    // Done before Ecrire below.
    EffacerHistoire(o, base, garder);
    o.SetCalqueFamille(static_cast<uint16_t>(a.calque.Get()));
    o.SetReference(static_cast<int32_t>(a.reference.Get()));
    o.SetDrawingFlags(a.dessins);
    // The frame is looked up again, since the pointer taken before the dialog may not outlast the
    // changes made since then.
    if (groupe != nullptr && (cadre = CadreDe(o)) != nullptr)
        groupe->Ecrire(*cadre);
    o.Modified();
    return true;
}

bool HuiEdit(TKivDoc* document, Accessoire3D& c) {
    DialogueElement d(kTemplateHuiEdit, document, gHuiEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = BaseDe(document, c);
    Attributs a(c);
    unsigned char garder = 1;
    unsigned char couleurPropre = Octet(c, Accessoire3D::kCouleurPropre);
    GroupeCadre groupe(c);
    a.LierReference(w);
    a.LierDessins(w, base);
    a.LierCalque(w, base);
    if (c.HasHistorique())
        IBCheckBox(w, Id("keep"), &garder, nullptr);
    else
        d.Montrer(Id("keep"), false);
    groupe.Lier(w, base);
    IBCheckBox(w, Id("bcol"), &couleurPropre, nullptr);
    if (!d.Poser())
        return false;
    Reserver(base);
    c.SetCalque(static_cast<uint16_t>(a.calque.Get()));
    c.SetReference(static_cast<int32_t>(a.reference.Get()));
    c.SetDrawingFlags(a.dessins);
    // Must come before Ecrire, which updates the parameters of a history only if the frame still
    // has one.
    EffacerHistoire(c, base, garder);
    Flag(c, Accessoire3D::kCouleurPropre, couleurPropre);
    groupe.Ecrire(c);
    // The wall that holds the opening builds its display list again.
    if (base != nullptr) {
        // One lock covers both lookups. The frame's father is the opening and the opening's father
        // the wall; either may be missing, and then no flag is set.
        VerrouListe verrou(base);
        ElemBase* o = base->GetElem(c.GetIDPere());
        if (ElemBase* m = o != nullptr ? base->GetElem(o->GetIDPere()) : nullptr)
            m->FlagON(ElemFlag::kListeGL);
    }
    return true;
}

// ---------------------------------------------------------------------------
// 3D accessories

bool Accessoire3DEdit(TKivDoc* document, Accessoire3D& c) {
    // Works in two ways. An accessory with a history gets its new vectors and steps through the
    // history's parameters, followed by a replay; one without takes repeat counts and steps
    // directly. The function number of the history decides which fields show and which parameters
    // are written, so both switches below must agree.
    DialogueElement d(kTemplateAccessoire3DEdit, document, gAccessoire3DEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = BaseDe(document, c);
    Attributs a(c);
    static constexpr uint32_t kFlags[4] = {Accessoire3D::kGardeX, Accessoire3D::kGardeY, Accessoire3D::kGardeZ,
                                           Accessoire3D::kCouleurPropre};
    static constexpr uint32_t kBoites[4] = {Id("fixx"), Id("fixy"), Id("fixz"), Id("mono")};
    unsigned char boites[4];
    for (int k = 0; k < 4; ++k)
        boites[k] = Octet(c, kFlags[k]);
    EReel angle(c.GetOrientation());
    // Kept as read: the new axes are made from these, so the directions survive the dialog.
    const XVecteur3 axes0[3] = {c.GetDirX(), c.GetDirY(), c.GetDirZ()};
    EReel echelle[3];
    for (int k = 0; k < 3; ++k)
        echelle[k].Set(axes0[k].Norme() / 1000.0);
    EULong entree(c.GetBibID());
    EShort point(c.GetInsertPtType());
    EULong repetition[2] = {EULong(c.GetNbRepX()), EULong(c.GetNbRepY())};
    for (EULong& r : repetition) {
        // The limits are for what the user types; the stored count is brought into them by hand on
        // the next line, so 0 becomes 1.
        r.SetLimits(1, 1000);
        r.Set(r.Get() < 1 ? 1u : r.Get() > 1000 ? 1000u : r.Get());
    }
    ELBDD pas[2];
    pas[0].Set(c.GetPasX().Norme());
    pas[1].Set(c.GetPasY().Norme());

    Historique* h = nullptr;
    const bool histo = c.HasHistorique() && c.GetHistorique(&h) == 0 && h != nullptr;
    const uint32_t fonction = histo ? h->GetNumFonction() : 0;
    // Without a history, a step of length 0 hides its fields: the vector has no direction, so a
    // typed length could not be applied to it.
    bool montrePas[2] = {pas[0].Get() != 0.0, pas[1].Get() != 0.0};
    bool montreRep[2] = {montrePas[0], montrePas[1]};
    if (histo) {
        // The repeat counts are not edited for an accessory with a history, whatever its function.
        montreRep[0] = montreRep[1] = false;
        double p4 = pas[0].Get(), p5 = pas[1].Get();
        switch (fonction) {
            case Accessoire3D::kParVecteurs:
                montrePas[0] = montrePas[1] = false;
                break;
            case Accessoire3D::kLigne:
            case Accessoire3D::kLigneRepartie:
                // For a line, parameter 4 is its one step, and it replaces the length measured on
                // the accessory.
                h->GetParam(&p4, 4);
                pas[0].Set(p4);
                montrePas[0] = true;
                montrePas[1] = false;
                break;
            case Accessoire3D::kPlan:
                // A plane has a second step, in parameter 5.
                h->GetParam(&p4, 4);
                h->GetParam(&p5, 5);
                pas[0].Set(p4);
                pas[1].Set(p5);
                montrePas[0] = montrePas[1] = true;
                break;
            default:
                montrePas[0] = montrePas[1] = true;
                break;
        }
    }

    for (int k = 0; k < 4; ++k)
        IBCheckBox(w, kBoites[k], &boites[k], nullptr);
    a.LierCouleur(w);
    a.LierReference(w);
    a.LierDessins(w, base);
    a.LierCalque(w, base);
    IEdit(w, Id("angl"), &angle, nullptr);
    IEdit(w, Id("prox"), &echelle[0], nullptr);
    IEdit(w, Id("proy"), &echelle[1], nullptr);
    IEdit(w, Id("proz"), &echelle[2], nullptr);
    IPopMenu(w, Id("popd"), &entree, base != nullptr ? base->GetAcc3Liste() : nullptr, 0, kNoFirtsItem, nullptr,
             nullptr);
    IEdit(w, Id("inse"), &point, nullptr);
    static constexpr uint32_t kRep[2] = {Id("repx"), Id("repy")};
    static constexpr uint32_t kPas[2] = {Id("pasx"), Id("pasy")};
    for (int k = 0; k < 2; ++k) {
        // A field that is not shown is not bound either, so its value stays as first read.
        if (montreRep[k])
            IEdit(w, kRep[k], &repetition[k], nullptr);
        d.Montrer(kRep[k], montreRep[k]);
        if (montrePas[k])
            IEdit(w, kPas[k], &pas[k], nullptr);
        d.Montrer(kPas[k], montrePas[k]);
    }
    // A caption stays as long as one of the fields it goes with is shown.
    d.Montrer(Id("stax"), montreRep[0] || montrePas[0]);
    d.Montrer(Id("stay"), montreRep[1] || montrePas[1]);
    d.Montrer(Id("stas"), montrePas[0] || montrePas[1]);
    d.Montrer(Id("stac"), montreRep[0] || montreRep[1]);
    if (!d.Poser())
        return false;

    Reserver(base);
    c.SetCouleur(a.couleur.Get());
    c.SetCalque(static_cast<uint16_t>(a.calque.Get()));
    c.SetReference(static_cast<int32_t>(a.reference.Get()));
    c.SetDrawingFlags(a.dessins);
    if (entree.Get() != 0)
        c.SetBibID(entree.Get());
    c.SetInsertPtType(point.Get());
    c.SetOrientation(angle.Get());
    for (int k = 0; k < 4; ++k)
        Flag(c, kFlags[k], boites[k]);
    // Same rule as for a frame: a scale of 2 gives length 2000 along the old direction, and a zero
    // scale or vector changes nothing.
    XVecteur3 axes[3] = {axes0[0], axes0[1], axes0[2]};
    for (int k = 0; k < 3; ++k)
        if (echelle[k].Get() != 0.0 && axes[k].Norme() > 0.0)
            axes[k].Normer(echelle[k].Get() * 1000.0);
    c.SetDirX(axes[0]);
    c.SetDirY(axes[1]);
    c.SetDirZ(axes[2]);

    // The history is fetched again because the pointer from before the dialog may no longer hold
    // after Reserver and the setters.
    if (histo && c.GetHistorique(&h) == 0 && h != nullptr) {
        // The history takes the new vectors (and steps) and is replayed.
        auto vecteurs = [&](uint32_t premier) {
            // Writes the three axes to consecutive points of the history: from 4, they go to 4, 5
            // and 6.
            for (uint32_t k = 0; k < 3; ++k) {
                PntC p;
                p.Init(&axes[k]);
                h->SetPntC(p, premier + k);
            }
        };
        bool rejouer = true;
        // Uses the step parameters that the first switch read; the vectors start at point 2, 3 or
        // 4 depending on the function.
        switch (fonction) {
            case Accessoire3D::kParVecteurs:
                vecteurs(2);
                break;
            case Accessoire3D::kLigne:
            case Accessoire3D::kLigneRepartie:
                h->SetParam(pas[0].Get(), 4);
                vecteurs(3);
                break;
            case Accessoire3D::kPlan:
                h->SetParam(pas[1].Get(), 5);
                h->SetParam(pas[0].Get(), 4);
                vecteurs(4);
                break;
            default:
                // For another function the parameters are unknown here, so nothing is written to
                // the history and nothing is replayed.
                rejouer = false;
                break;
        }
        if (rejouer)
            c.ExecuteHisto(h);
    } else if (!histo) {
        // Reached only by an accessory that had no history when the dialog opened.
        c.SetNbRep(repetition[0].Get(), repetition[1].Get());
        XVecteur3 px = c.GetPasX(), py = c.GetPasY();
        // The typed step changes the length of the vector, not its direction. A step of 0 keeps
        // the old vector.
        if (pas[0].Get() > 0.0 && px.Norme() > 0.0) {
            px.Normer(pas[0].Get());
            c.SetPasX(px);
        }
        if (pas[1].Get() > 0.0 && py.Norme() > 0.0) {
            py.Normer(pas[1].Get());
            c.SetPasY(py);
        }
    }
    // Size, position or repeats may have changed, so the box has to be computed again.
    c.FlagON(ElemFlag::kBoiteACalculer);
    c.Modified();
    return true;
}

// ---------------------------------------------------------------------------
// 2D inserts

namespace {

// These controls make sense for a PDF page only, the next ones for a drawing of a library document
// only. An external image shows neither set.
constexpr uint32_t kPdfSeuls[] = {Id("mdia"), Id("bmml"), Id("sta1"), Id("nump")};
constexpr uint32_t kDessinSeuls[] = {Id("popr"), Id("lset"), Id("notx"), Id("fnbc"), Id("aclc"), Id("calc")};

void MontrerGenre(TView* control, bool pdf, bool dessin) {
    for (uint32_t id : kPdfSeuls)
        MontrerFrere(control, id, pdf);
    for (uint32_t id : kDessinSeuls)
        MontrerFrere(control, id, dessin);
}

// The content kind of library entry `entree` for the insert: its own tests
// on that entry.
void GenreEntree(Accessoire2D& insert, uint32_t entree, unsigned char& pdf, unsigned char& ext) {
    // The tests work on the insert's own entry, so it takes the other one for a moment. The old
    // entry must be put back before returning, or looking at a choice in the pop-up would already
    // change the insert.
    const uint32_t avant = insert.GetBibID();
    insert.SetBibID(entree);
    pdf = insert.IsImagePDF() != 0 ? 1 : 0;
    // An entry that counts as PDF is not tested as an external image, so the two kinds exclude
    // each other.
    ext = pdf == 0 && insert.IsImageExt() != 0 ? 1 : 0;
    insert.SetBibID(avant);
}

}  // namespace

bool Accessoire2DEdit(TKivDoc* document, Accessoire2D& acc) {
    DialogueElement d(kTemplateAccessoire2DEdit, document, gAccessoire2DEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = BaseDe(document, acc);
    BaseDD* bib = nullptr;
    {
        // The lock covers just this lookup and is released before the dialog runs.
        VerrouListe verrou(base);
        bib = acc.GetBibliotheque();
    }
    acc.GetAccBase();
    GenreEntree(acc, acc.GetBibID(), gEditedAccIsPdf, gEditedAccIsExt);
    Attributs a(acc);
    EULong entree(acc.GetBibID());
    EShort page(acc.GetNumDessin());
    // Passing through 16 unsigned bits keeps the pattern of a negative number: -1 becomes 65535
    // here, and the cast to int16_t after the dialog makes it -1 again.
    EULong dessin(uint32_t(uint16_t(acc.GetNumDessin())));
    EULong reglage(uint32_t(uint16_t(acc.GetNumReglage())));
    unsigned char sansTexte = Octet(acc, Accessoire2D::kSansTexte);
    unsigned char sansCouleur = Octet(acc, Accessoire2D::kSansCouleur);
    unsigned char recalculAuto = Octet(acc, Accessoire2D::kRecalculAuto);
    unsigned char recalculer = 0;
    unsigned char cadre = Octet(acc, Accessoire2D::kMontrerClip);
    unsigned char ajuster = 0;
    // The dialog shows the inverse of the stored factor: 0.01 appears as 100.
    const double facteur0 = acc.GetEchelle();
    // A factor of 0 shows 0 rather than dividing by it.
    EReel echelle(facteur0 != 0.0 && std::isfinite(facteur0) ? 1.0 / facteur0 : 0.0);
    // Stored in radians, edited in degrees; the way back is the inverse formula below.
    EReel angle(acc.GetOrientation() * 180.0 / M_PI);

    // The pop-up's action receives nothing but its control, so it finds the insert through this
    // pointer.
    gInsertEdite = &acc;
    IPopMenu(w, Id("popd"), &entree, base != nullptr ? base->GetAcc2Liste() : nullptr, 0, gNewAsFirtsItem,
             &ActionAddDocAcc2Dbis, nullptr);
    IEdit(w, Id("nump"), &page, nullptr);
    IPopMenu(w, Id("popr"), &dessin, bib != nullptr ? bib->GetDrawingListe() : nullptr, 0, kNoFirtsItem, nullptr,
             nullptr);
    IPopMenu(w, Id("lset"), &reglage, bib != nullptr ? bib->GetReglageCalque() : nullptr, 0,
             GetKivMessage(kMessageAucunReglage), &ActionSelectReglageCalque, nullptr);
    // Decides which controls show at first; when another entry is chosen, MontrerGenre does the
    // same job during the dialog.
    if (gEditedAccIsPdf != 0) {
        for (uint32_t id : kDessinSeuls)
            d.Montrer(id, false);
        IBCheckBox(w, Id("bmml"), &sansTexte, nullptr);
        IBCheckBox(w, Id("mdia"), &sansCouleur, nullptr);
    } else if (gEditedAccIsExt != 0) {
        for (uint32_t id : kPdfSeuls)
            d.Montrer(id, false);
        for (uint32_t id : kDessinSeuls)
            d.Montrer(id, false);
    } else {
        for (uint32_t id : kPdfSeuls)
            d.Montrer(id, false);
        IBCheckBox(w, Id("notx"), &sansTexte, nullptr);
        IBCheckBox(w, Id("fnbc"), &sansCouleur, nullptr);
        IBCheckBox(w, Id("aclc"), &recalculAuto, nullptr);
        IBCheckBox(w, Id("calc"), &recalculer, nullptr);
    }
    IBCheckBox(w, Id("sfrm"), &cadre, &ActionShowFrame);
    // Same rule as ActionShowFrame, applied once for the state at opening.
    d.Montrer(Id("vfrm"), cadre != 0);
    IBCheckBox(w, Id("fitc"), &ajuster, &ActionFit);
    IEdit(w, Id("echl"), &echelle, nullptr);
    IPopMenu(w, Id("scal"), &gScalePrintIndex, nullptr, 0, kNoFirtsItem, &ActionEchelleInsert, nullptr);
    a.LierCouleur(w);
    a.LierTrait(w);
    a.LierCalque(w, base);
    a.LierReference(w);
    IEdit(w, Id("angl"), &angle, nullptr);
    const bool ok = d.Poser();
    // Cleared on both ways out, so that no later action reaches an insert whose dialog is over.
    gInsertEdite = nullptr;
    if (!ok) {
        // The pop-up may have left the kind of another entry in the globals; they go back to that
        // of the insert's own entry.
        GenreEntree(acc, acc.GetBibID(), gEditedAccIsPdf, gEditedAccIsExt);
        return false;
    }

    Reserver(base);
    acc.SetCalque(static_cast<uint16_t>(a.calque.Get()));
    acc.SetReference(static_cast<int32_t>(a.reference.Get()));
    bool recalcul = false;
    // Entry 0 is no choice, and the same entry again needs no recalculation.
    if (entree.Get() != 0 && entree.Get() != acc.GetBibID()) {
        acc.SetBibID(entree.Get());
        recalcul = true;
    }
    acc.SetOrientation(angle.Get() / 180.0 * M_PI);
    // The globals now describe the entry chosen in the dialog, which may be of another kind than
    // the one at opening.
    if (gEditedAccIsPdf != 0) {
        Flag(acc, Accessoire2D::kSansCouleur, sansCouleur);
        Flag(acc, Accessoire2D::kSansTexte, sansTexte);
        // For a PDF, the drawing number holds the page.
        if (page.Get() != acc.GetNumDessin()) {
            acc.SetNumDessin(page.Get());
            recalcul = true;
        }
    } else {
        Flag(acc, Accessoire2D::kSansTexte, sansTexte);
        Flag(acc, Accessoire2D::kSansCouleur, sansCouleur);
        Flag(acc, Accessoire2D::kRecalculAuto, recalculAuto);
        // Without its library document the pop-ups list nothing: the
        // insert keeps its drawing and layer settings.
        if (bib != nullptr && int16_t(dessin.Get()) != acc.GetNumDessin()) {
            acc.SetNumDessin(int16_t(dessin.Get()));
            recalcul = true;
        }
        if (bib != nullptr && int16_t(reglage.Get()) != acc.GetNumReglage()) {
            acc.SetNumReglage(int16_t(reglage.Get()));
            recalcul = true;
        }
        // The box asks for a recalculation even when no setting has changed.
        recalcul = recalcul || recalculer != 0;
    }
    acc.SetCouleur(a.couleur.Get());
    a.EcrireTrait(acc);
    acc.Modified();
    // Runs once, after the entry, the number and the flags are all in place, and before the box is
    // measured below.
    if (recalcul)
        acc.RecalculPers();
    if (ajuster != 0) {
        // The fit takes the place of the typed scale, which is not used in this case.
        acc.FitToClip();
    } else {
        // The new scale about the centre of the insert's box: the centre
        // stays, the extent follows the factor.
        acc.CalculEncombrement();
        XPoint3 min, max;
        acc.GetEncombrement(&min, &max);
        const XPoint3 centre((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
        const XPoint3 o = acc.GetOrigineStockee();
        XVecteur3 v = centre - o;
        const double ancien = acc.GetEchelle();
        // Both factors are used as divisors, so a zero or a value that is not finite leaves scale
        // and origin alone.
        if (ancien != 0.0 && std::isfinite(ancien) && echelle.Get() != 0.0 && std::isfinite(echelle.Get())) {
            // Brings the offset from origin to centre to scale 1, then to the new factor. With
            // centre 100, origin 40 and a factor going from 0.01 to 0.02, 60 becomes 6000, then
            // 120, and the new origin is -20. The z offset is not scaled.
            v.x /= ancien;
            v.y /= ancien;
            const double nouveau = 1.0 / echelle.Get();
            acc.SetEchelle(nouveau);
            v.x *= nouveau;
            v.y *= nouveau;
            acc.SetOrigine(centre - v);
        }
        // The box computed above belongs to the old scale and origin.
        acc.FlagON(ElemFlag::kBoiteACalculer);
        acc.CalculEncombrement();
    }
    Flag(acc, Accessoire2D::kMontrerClip, cadre);
    return true;
}

// Lets the ordinary library action run first, because it may change the pop-up's entry. The kind
// of the entry then chosen decides which controls show.
void ActionAddDocAcc2Dbis(TView* control) {
    ActionAddDocAcc2D(control);
    auto* pop = dynamic_cast<BPopMenu*>(control);
    if (pop == nullptr || gInsertEdite == nullptr)
        return;
    const uint32_t entree = pop->GetVal();
    // No entry is chosen, so the controls keep their present state.
    if (entree == 0)
        return;
    GenreEntree(*gInsertEdite, entree, gEditedAccIsPdf, gEditedAccIsExt);
    MontrerGenre(control, gEditedAccIsPdf != 0, gEditedAccIsPdf == 0 && gEditedAccIsExt == 0);
}

void ActionSelectReglageCalque(TView* control) {
    auto* pop = dynamic_cast<BPopMenu*>(control);
    if (pop == nullptr)
        return;
    const int32_t item = pop->Value();
    // Either of the first two items means no layer setting: the value becomes 0 and the pop-up
    // shows that again. Later items are left as chosen.
    if (item == 1 || item == 2) {
        pop->SetVal(0);
        pop->RestoreValue();
    }
}

void ActionShowFrame(TView* control) { MontrerFrere(control, Id("vfrm"), CaseCochee(control)); }

// With the fit on, the typed scale is ignored, so this part of the dialog is hidden.
void ActionFit(TView* control) { MontrerFrere(control, Id("fitv"), !CaseCochee(control)); }

// Copies a scale chosen in the pop-up into the scale field. The scale is read from the item's
// text, so an item without a slash changes nothing.
void ActionEchelleInsert(TView* control) {
    auto* pop = dynamic_cast<kiv::qt::TPopup*>(control);
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    if (pop == nullptr || w == nullptr)
        return;
    const std::string texte = pop->ItemText(pop->Value()).toStdString();
    const size_t barre = texte.find('/');
    if (barre == std::string::npos)
        return;
    const long a = std::strtol(texte.substr(0, barre).c_str(), nullptr, 10);
    const long b = std::strtol(texte.substr(barre + 1).c_str(), nullptr, 10);
    // strtol gives 0 for text that is not a number; this also keeps the division below from
    // dividing by 0.
    if (a == 0 || b == 0)
        return;
    auto* champ = dynamic_cast<BEditVal*>(w->FindSubView(Id("echl")));
    auto* valeur = champ != nullptr ? dynamic_cast<EReel*>(champ->GetValue()) : nullptr;
    if (valeur == nullptr)
        return;
    // The field holds the inverse of the factor: 1/50 gives 50, and 2/1 gives 0.5.
    valeur->Set(double(b) / double(a));
    // Setting the value does not change what the field shows, so it is told to read it again.
    champ->RestoreValue();
}

// ---------------------------------------------------------------------------

bool EditerElementBatiment(TKivDoc* document, ElemBase& e) {
    // The type settles each cast below, so a type added here must match the class it is cast to.
    // Types without a dialog give false.
    switch (e.GetType()) {
        case ElemType::kBloc:
            return BlocEdit(document, static_cast<Bloc&>(e));
        case ElemType::kOuv:
            return OuvEdit(document, static_cast<Ouv&>(e));
        case ElemType::kAccessoire3D: {
            auto& c = static_cast<Accessoire3D&>(e);
            // Frames and other 3D accessories share one type; the flag tells them apart.
            return c.Is(Accessoire::kCadre) ? HuiEdit(document, c) : Accessoire3DEdit(document, c);
        }
        case ElemType::kAccessoire2D:
            return Accessoire2DEdit(document, static_cast<Accessoire2D&>(e));
        default:
            return false;
    }
}
