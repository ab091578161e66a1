/*
 * Runs the modal property dialogs of drafting elements and the callbacks their controls share.
 * EditerElement picks a dialog from the element's type; most kinds then go through EditSimple,
 * contours and rooms through EditContourOuPiece, and points through PntBEdit. In these three, a
 * DialogueElement owns the window and an Attributs object holds the copies of the common
 * attributes. Controls are bound before Poser runs; after 'okok', Reserver comes first and the
 * element's setters follow. The callbacks at the end work from the control that changed and reach
 * its neighbours by identifier.
 */
#include "interface/ElementEdit.h"

#include "interface/AttributsElement.h"
#include "interface/BatimentEdit.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "application/AtLaunch.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/Element3D.h"
#include "database/Historique.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/ContourSalle.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/MultiFace.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "elements/Texte.h"
#include "foundation/Alerte.h"
#include "foundation/DFlag.h"
#include "foundation/ListeTrier.h"
#include "interface/BCheckBox.h"
#include "interface/BEditVal.h"
#include "interface/BPopMenu.h"
#include "interface/PalKiVDessin.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/ELBDD.h"
#include "values/EValue.h"
#include "values/Unite.h"

using kiv::platform::FourCharCode;
using kiv::interface::CaseCochee;
using kiv::interface::Id;
using kiv::interface::MontrerFrere;
using kiv::qt::TView;
using kiv::qt::TWindow;

QPoint gElement3DEditLocation;
QPoint gSegment3EditLocation;
QPoint gElementTEEditLocation;
QPoint gElementTEBEditLocation;
QPoint gElementCercleEditLocation;
QPoint gContourEditLocation;
QPoint gContourPieceEditLocation;
QPoint gElementMLTEditLocation;
QPoint gPntBEditLocation;
QPoint gCotationLEditLocation;
QPoint gCotationAEditLocation;
QPoint gTexteEditLocation;

unsigned char gCumul = 0;
double gCoteCumul = 0.0;

// The list is kept by hand: a place added for a new dialog must be added here too, or it survives
// the reset.
void OublierEmplacementsEdition() {
    for (QPoint* p : {&gElement3DEditLocation, &gSegment3EditLocation, &gElementTEEditLocation,
                      &gElementTEBEditLocation, &gElementCercleEditLocation, &gContourEditLocation,
                      &gContourPieceEditLocation, &gElementMLTEditLocation, &gPntBEditLocation,
                      &gCotationLEditLocation, &gCotationAEditLocation, &gTexteEditLocation})
        *p = QPoint(0, 0);
}

namespace {

using namespace kiv::interface;

// The simple dialogs: colour, (fill,) layer, reference, named drawings and,
// with 'txtr' and 'epai', the line; in the order of their templates.
enum class Simple { k3D, kTE, kTEB, kSegment, kCercle };

// Common path of five dialog kinds: genre decides which controls are bound before the modal run,
// and the same tests decide afterwards which setters are called. The two halves must stay in step,
// since a control bound without its setter would lose what the user typed.
bool EditSimple(TKivDoc* document, ElemBase& e, int16_t modele, QPoint& emplacement, Simple genre,
                const std::string& info) {
    DialogueElement d(modele, document, emplacement);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = BaseDe(document, e);
    Attributs a(e);
    // k3D elements have no line controls, so the line is neither bound nor written for them.
    const bool trait = genre != Simple::k3D;
    switch (genre) {
        case Simple::kSegment:
            a.LierCouleur(w);
            a.LierReference(w);
            a.LierDessins(w, base);
            a.LierTrait(w);
            a.LierCalque(w, base);
            break;
        default:
            a.LierCouleur(w);
            if (genre == Simple::kTEB)
                ISelBr(w, Id("bros"), &a.brosse, nullptr, nullptr);
            a.LierCalque(w, base);
            a.LierReference(w);
            a.LierDessins(w, base);
            if (trait)
                a.LierTrait(w);
            break;
    }
    // Segments and circles pass a summary line; the other callers pass an empty text and 'info' is
    // left alone.
    if (!info.empty())
        IStatic(w, Id("info"), info.c_str());
    if (!d.Poser())
        return false;
    // The snapshot has to come before the first setter, or undo would bring back values that are
    // already changed.
    Reserver(base);
    e.SetCouleur(a.couleur.Get());
    if (genre == Simple::kTEB)
        e.SetBrosse(a.brosse.Get());
    a.EcrireCalqueReferenceDessins(e);
    if (trait)
        a.EcrireTrait(e);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The window of a dialog

DialogueElement::DialogueElement(int16_t modele, TKivDoc* document, QPoint& emplacement)
    : fFenetre(TWindow::MakeFromTemplate(modele, document)), fEmplacement(emplacement) {
    // (0, 0) means no place is known yet, and the window then stays where MakeFromTemplate put it.
    if (fFenetre && fEmplacement != QPoint(0, 0))
        fFenetre->Locate(fEmplacement);
}

// Defined here because the header only declares TWindow, and the unique_ptr needs the complete
// class to delete it.
DialogueElement::~DialogueElement() = default;

// Must run before the caller reads its working copies: until the fields have stored their text, a
// copy may still hold the old value. A missing window answers false, as a cancelled one does.
bool DialogueElement::Poser() {
    if (!fFenetre)
        return false;
    const uint32_t reponse = fFenetre->PoseModally();
    // Kept before the answer is tested, so Cancel also remembers where the window was left.
    fEmplacement = fFenetre->pos();
    if (reponse != FourCharCode("okok"))
        return false;
    // The field that still has the keyboard, and any other, gives what it
    // shows; an untouched one gives back its exact value.
    for (TView* v : fFenetre->findChildren<TView*>())
        if (auto* champ = dynamic_cast<BEditVal*>(v))
            champ->StoreValue();
    return true;
}

void DialogueElement::Montrer(uint32_t id, bool visible) {
    if (TView* v = fFenetre ? fFenetre->FindSubView(id) : nullptr)
        v->setVisible(visible);
}

// ---------------------------------------------------------------------------
// Summary lines

std::string InfoSegment(Segment3& s) {
    const double l = (s.GetPt2() - s.GetPt1()).Norme();
    return "( " + Longueur(s.GetBase(), l) + " )";
}

// A full circle shows its radius alone. An arc adds its two angles with one decimal: 0 and 90 add
// " / 0.0 / 90.0 )" after the radius, the format string bringing the closing parenthesis.
std::string InfoCercle(Cercle& c) {
    const std::string r = Longueur(c.GetBase(), c.GetRayon());
    if (c.IsPlein())
        return "( " + r + " )";
    // GetParam fills seven values at once; a0 and a1 are used and the rest are there for the call.
    double a0 = 0.0, a1 = 0.0, increment = 0.0;
    uint32_t pas = 0;
    XPoint3 centre;
    XVecteur3 x, y;
    c.GetParam(a0, a1, increment, pas, centre, x, y);
    char angles[96];
    std::snprintf(angles, sizeof angles, " / %.1f / %.1f )", a0, a1);
    return "( " + r + angles;
}

std::string InfoContour(Contour& c) {
    // Both buffers start zeroed, so they read as empty texts if nothing is written into them.
    char perimetre[Unite::kTailleTexte + 64] = {};
    c.GetTextePerimetre(perimetre, sizeof perimetre);
    // With this flag set, dashes stand in for the area and GetTexteSurface is not called.
    // EditContourOuPiece tests the same flag to leave out the fill box.
    if (c.Is(0x8000000))
        return std::string("( ") + perimetre + " / ---- )";
    char surface[Unite::kTailleTexte + 64] = {};
    c.GetTexteSurface(surface, sizeof surface);
    return std::string("( ") + perimetre + " / " + surface + " )";
}

// ---------------------------------------------------------------------------
// The dialogs

bool EditerElement(TKivDoc* document, ElemBase& e) {
    // The static casts rely on GetType matching the object's real class. Types without a case fall
    // through to the dynamic casts below.
    switch (e.GetType()) {
        case ElemType::kSegment3:
            return Segment3Edit(document, static_cast<Segment3&>(e));
        case ElemType::kCercle:
            return CercleEdit(document, static_cast<Cercle&>(e));
        case ElemType::kContour:
            return ContourEdit(document, static_cast<Contour&>(e));
        case ElemType::kContourPiece:
            return ContourPieceEdit(document, static_cast<ContourPiece&>(e));
        case ElemType::kPntB:
            return PntBEdit(document, static_cast<PntB&>(e));
        case ElemType::kTexte:
            return TexteEdit(document, static_cast<Texte&>(e));
        case ElemType::kCotationL:
            return CotationLEdit(document, static_cast<CotationL&>(e));
        case ElemType::kCotationA:
            return CotationAEdit(document, static_cast<CotationA&>(e));
        case ElemType::kMultiFace:
            return MultiFaceEdit(document, static_cast<MultiFace&>(e));
        // Blocks, openings and accessories have the building element
        // dialogs.
        case ElemType::kBloc:
        case ElemType::kOuv:
        case ElemType::kAccessoire3D:
        case ElemType::kAccessoire2D:
            return EditerElementBatiment(document, e);
        default:
            break;
    }
    // Tried from ElementTEB down to Element3D, so an object that matches several of these classes
    // gets the dialog with the most controls. Reversing the order would hide the fill or line
    // settings.
    if (auto* teb = dynamic_cast<ElementTEB*>(&e))
        return ElementTEBEdit(document, *teb);
    if (auto* te = dynamic_cast<ElementTE*>(&e))
        return ElementTEEdit(document, *te);
    if (auto* e3 = dynamic_cast<Element3D*>(&e))
        return Element3DEdit(document, *e3);
    return false;
}

bool Element3DEdit(TKivDoc* document, Element3D& e) {
    return EditSimple(document, e, kTemplateElement3DEdit, gElement3DEditLocation, Simple::k3D, {});
}

bool ElementTEEdit(TKivDoc* document, ElementTE& e) {
    return EditSimple(document, e, kTemplateElementTEEdit, gElementTEEditLocation, Simple::kTE, {});
}

bool ElementTEBEdit(TKivDoc* document, ElementTEB& e) {
    return EditSimple(document, e, kTemplateElementTEBEdit, gElementTEBEditLocation, Simple::kTEB, {});
}

bool MultiFaceEdit(TKivDoc* document, MultiFace& e) {
    return EditSimple(document, e, kTemplateElementTEEdit, gElementMLTEditLocation, Simple::kTE, {});
}

bool Segment3Edit(TKivDoc* document, Segment3& e) {
    return EditSimple(document, e, kTemplateSegment3Edit, gSegment3EditLocation, Simple::kSegment, InfoSegment(e));
}

bool CercleEdit(TKivDoc* document, Cercle& e) {
    return EditSimple(document, e, kTemplateCercleEdit, gElementCercleEditLocation, Simple::kCercle, InfoCercle(e));
}

namespace {

// The contour's and the room's common part; `piece` for the room.
bool EditContourOuPiece(TKivDoc* document, Contour& e, ContourPiece* piece) {
    // The piece pointer selects the template and the remembered place, and later the controls and
    // setters that differ between the two kinds.
    DialogueElement d(piece != nullptr ? kTemplateContourPieceEdit : kTemplateContourEdit, document,
                      piece != nullptr ? gContourPieceEditLocation : gContourEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = BaseDe(document, e);
    Attributs a(e);
    EULong interieur(e.GetCouleurIntStockee());
    // The check boxes work on bytes, so the flags are unpacked here and turned back with != 0
    // after the dialog.
    unsigned char ferme = e.Is(Contour::kFerme) ? 1 : 0;
    unsigned char uni = e.Is(Contour::kCouleurPleine) ? 1 : 0;
    unsigned char rempli = e.Is(Contour::kRempli) ? 1 : 0;
    unsigned char trace = e.Is(Contour::kTrace) ? 1 : 0;
    EULong hachure(e.GetBrosse());
    EShort ext0(e.GetExt0Type());
    ELBDD extv;
    extv.Set(e.GetExtVal());
    EVStr texte;
    // One character less than kTailleTexte leaves room for the terminator when the text is copied
    // into modele below.
    texte.SetLimits(0, ContourPiece::kTailleTexte - 1);
    ELBDD hauteur;
    // For a plain contour these two copies keep their defaults; they are neither bound nor written
    // back.
    if (piece != nullptr) {
        texte.SetStr(piece->GetTexteBase());
        hauteur.Set(piece->GetHauteurMoyenne());
    }
    // An open face has no fill of its own: its flag stays as it is.
    const bool sansRemplissage = e.Is(0x8000000);

    a.LierCouleur(w);
    IColor(w, Id("cint"), &interieur, nullptr, nullptr);
    a.LierCalque(w, base);
    a.LierReference(w);
    a.LierDessins(w, base);
    a.LierTrait(w);
    IBCheckBox(w, Id("clos"), &ferme, nullptr);
    IBCheckBox(w, Id("uni "), &uni, nullptr);
    // 'fill' and 'plan' exclude each other: whichever does not apply to this face is hidden. When
    // 'fill' is hidden, rempli has no control, and its flag is skipped again when the values are
    // written.
    if (!sansRemplissage) {
        IBCheckBox(w, Id("fill"), &rempli, nullptr);
        d.Montrer(Id("plan"), false);
    } else {
        d.Montrer(Id("fill"), false);
    }
    IBCheckBox(w, Id("cont"), &trace, nullptr);
    IPopMenu(w, Id("hach"), &hachure, base != nullptr ? base->GetListeHachure() : nullptr, 0, gNewAsFirtsItem,
             &ActionAddHachure, nullptr);
    if (piece == nullptr) {
        IBExtCot(w, Id("ext0"), &ext0, -1, nullptr, nullptr);
        IEdit(w, Id("extv"), &extv, nullptr);
    } else {
        IEdit(w, Id("text"), &texte, nullptr);
        IEdit(w, Id("haut"), &hauteur, nullptr);
    }
    // The text is worked out from the element as it stands before editing; it does not follow
    // changes made in the dialog.
    if (piece == nullptr)
        IStatic(w, Id("surf"), InfoContour(e).c_str());
    if (!d.Poser())
        return false;

    Reserver(base);
    e.SetCouleur(a.couleur.Get());
    e.SetCouleurInt(interieur.Get());
    a.EcrireCalqueReferenceDessins(e);
    a.EcrireTrait(e);
    e.SetFlag(Contour::kFerme, ferme != 0);
    if (!sansRemplissage)
        e.SetFlag(Contour::kRempli, rempli != 0);
    e.SetFlag(Contour::kTrace, trace != 0);
    e.SetFlag(Contour::kCouleurPleine, uni != 0);
    e.SetBrosse(hachure.Get());
    // A plain contour ends here, so the code below can use piece without testing it.
    if (piece == nullptr) {
        e.SetExtVal(extv.Get());
        e.SetExt0Type(ext0.Get());
        return true;
    }
    char modele[ContourPiece::kTailleTexte] = {};
    texte.Get(modele, sizeof modele);
    piece->SetTexteBase(modele);
    piece->SetHauteurMoyenne(hauteur.Get());
    // The room's label follows at once.
    ElemBase* enfant = piece->GetFirstEnfant();
    // Only the first child is looked at, and the type test is what makes the cast valid. The label
    // is marked as modified only when PrendreEtiquette reports true.
    if (enfant != nullptr && enfant->GetType() == ElemType::kTexte) {
        auto* label = static_cast<Texte*>(enfant);
        if (label->PrendreEtiquette(*piece))
            label->Modified();
    }
    return true;
}

}  // namespace

bool ContourEdit(TKivDoc* document, Contour& e) {
    return EditContourOuPiece(document, e, nullptr);
}

bool ContourPieceEdit(TKivDoc* document, ContourPiece& e) {
    return EditContourOuPiece(document, e, &e);
}

// A point may carry a history whose parameters 1 and 2 are the force and a position. When it does,
// the dialog edits those parameters and the point is rebuilt from them; otherwise the force is
// read from and written to the point directly.
bool PntBEdit(TKivDoc* document, PntB& e) {
    DialogueElement d(kTemplatePntBEdit, document, gPntBEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = BaseDe(document, e);
    Attributs a(e);
    ELBDD force;
    force.Set(e.GetForce());
    ELBDD longueur;
    EULong entier;
    Historique* h = nullptr;
    // The three conditions go together: h is used only after GetHistorique has returned 0 and
    // given a pointer. Without a history, fonction stays 0 and is not consulted.
    const bool histo = e.HasHistorique() && e.GetHistorique(&h) == 0 && h != nullptr;
    const uint32_t fonction = histo ? h->GetNumFonction() : 0;
    if (histo) {
        // Both values are set before GetParam, so they are defined even if a parameter is not
        // filled in. The second one is loaded both as a length and as a whole number, because its
        // meaning depends on fonction. The whole number is limited at both ends, since converting
        // a double outside the range of uint32_t is undefined: 5000000000 becomes 4294967295.
        double r1 = e.GetForce(), r2 = 0.0;
        h->GetParam(&r1, 1);
        h->GetParam(&r2, 2);
        force.Set(r1);
        longueur.Set(r2);
        // Negative history values show as 0.
        entier.Set(static_cast<uint32_t>(r2 <= 0.0 ? 0.0 : r2 >= 4294967295.0 ? 4294967295.0 : r2));
    }
    a.LierCalque(w, base);
    a.LierReference(w);
    IEdit(w, Id("forc"), &force, nullptr);
    a.LierDessins(w, base);
    // Without a history the position line is hidden. For kDistance 'posi' is bound to the length,
    // for kPourcentage and kFraction to the whole number; another function number binds nothing
    // and leaves parameter 2 alone when writing.
    if (!histo) {
        d.Montrer(Id("DISH"), false);
        d.Montrer(Id("DISI"), false);
    } else if (fonction == PntB::kDistance) {
        IStatic(w, Id("spos"), GetKivMessage(kMessagePntBDistance));
        IEdit(w, Id("posi"), &longueur, nullptr);
    } else if (fonction == PntB::kPourcentage || fonction == PntB::kFraction) {
        IStatic(w, Id("spos"),
                GetKivMessage(fonction == PntB::kPourcentage ? kMessagePntBPourcentage : kMessagePntBFraction));
        IEdit(w, Id("posi"), &entier, nullptr);
    }
    if (!d.Poser())
        return false;

    Reserver(base);
    // The history is fetched again rather than reusing the pointer obtained before the modal run
    // and the snapshot, so nothing here depends on that pointer still being good.
    if (histo && e.GetHistorique(&h) == 0 && h != nullptr) {
        h->SetParam(force.Get(), 1);
        if (fonction == PntB::kDistance)
            h->SetParam(longueur.Get(), 2);
        else if (fonction == PntB::kPourcentage || fonction == PntB::kFraction)
            h->SetParam(static_cast<double>(entier.Get()), 2);
        // Runs after both parameters are set, so that the point is worked out from the new values.
        e.ExecuteHisto(h);
    }
    a.EcrireCalqueReferenceDessins(e);
    // Set after ExecuteHisto, so the force from the dialog is the one that stays.
    e.SetForce(force.Get());
    return true;
}

// ---------------------------------------------------------------------------
// Shared callbacks

uint32_t BoiteAppliquer(uint32_t id) {
    // One row per control that has an apply box: 'epai' gives 'bepa', while 'ext0' is not listed
    // and gives 0. A control added to a multi-selection dialog needs a row here, or
    // ActionAutoCheck will ignore it.
    struct Paire {
        uint32_t controle, boite;
    };
    static constexpr Paire kPaires[] = {
        {Id("coul"), Id("bcou")}, {Id("csty"), Id("bcot")}, {Id("epai"), Id("bepa")}, {Id("forc"), Id("bfrc")},
        {Id("hsty"), Id("bbrs")}, {Id("lmnu"), Id("bcal")}, {Id("refe"), Id("bref")}, {Id("tran"), Id("btra")},
        {Id("tsty"), Id("btxt")}, {Id("txtr"), Id("btxr")},
    };
    for (const Paire& p : kPaires)
        if (p.controle == id)
            return p.boite;
    return 0;
}

void ActionAutoCheck(TView* control) {
    if (control == nullptr)
        return;
    const uint32_t boite = BoiteAppliquer(control->Identifier());
    TWindow* w = control->GetWindow();
    // No box is found when the identifier has no row, the control has no window, or the window
    // lacks that box; each case leaves the dialog unchanged.
    auto* box = boite != 0 && w != nullptr ? dynamic_cast<BCheckBox*>(w->FindSubView(boite)) : nullptr;
    if (box == nullptr)
        return;
    // StoreValue follows SetChecked so that the state it stores is the new one.
    box->SetChecked(true);
    box->StoreValue();
}

// Does not test the identifier, unlike ActionHauteur: whichever box is given this callback drives
// the three fields.
void ActionCot_NoHist(TView* control) {
    const bool on = CaseCochee(control);
    for (uint32_t id : {Id("valu"), Id("ptxx"), Id("ptxy")})
        MontrerFrere(control, id, on);
}

void ActionHauteur(TView* control) {
    if (control == nullptr || control->Identifier() != Id("hauf"))
        return;
    MontrerFrere(control, Id("haut"), CaseCochee(control));
}

// The test is inverted: ticking 'yaut' hides 'dily' and clearing it shows the field again. Any
// other identifier gives 0 and changes nothing.
void CalculDilatationAuto(TView* control) {
    if (control == nullptr)
        return;
    const uint32_t id = control->Identifier();
    const uint32_t champ = id == Id("xaut")   ? Id("dilx")
                           : id == Id("yaut") ? Id("dily")
                           : id == Id("zaut") ? Id("dilz")
                                              : 0;
    if (champ != 0)
        MontrerFrere(control, champ, !CaseCochee(control));
}

// Through BoiteAppliquer, 'hsty' sets 'bbrs'; the two callbacks that follow do the same for 'csty'
// with 'bcot' and 'tsty' with 'btxt'.
void ActionAddHachure2(TView* control) {
    ActionAutoCheck(control);
    ActionAddHachure(control);
}

void ActionAddStyleCotation2(TView* control) {
    ActionAutoCheck(control);
    ActionAddStyleCotation(control);
}

void ActionAddStyleTexte2(TView* control) {
    ActionAutoCheck(control);
    ActionAddStyleTexte(control);
}
