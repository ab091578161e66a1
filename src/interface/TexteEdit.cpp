// The text dialog (1041): the text's characters in a multi-line editor,
// its colour and style through the document's text defaults (put back
// whatever the answer), its layer, reference, named drawings, attach point
// and frame, and, for a text without history, its orientation, paragraph
// width and own height. It takes no undo snapshot.
#include <memory>
#include <string>

#include "application/AtLaunch.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "elements/Texte.h"
#include "foundation/DFlag.h"
#include "foundation/ListeTrier.h"
#include "interface/BPopMenu.h"
#include "interface/ElementEdit.h"
#include "interface/PalKiVDessin.h"
#include "interface/TMLTEView.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/TWindow.h"
#include "values/ELBDD.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

namespace {

// Takes exactly four characters plus the terminator, so a literal of another length does not
// compile.
constexpr uint32_t Id(const char (&s)[5]) { return FourCharCode(s); }

// Puts the text defaults' colour and style back, whatever happens in the
// dialog (a style made from its pop-up included).
class DefautsTexteGardes {
public:
    // Keeps the numbers themselves, because the dialog overwrites the defaults in place; without
    // defaults both stay 0 and nothing is put back.
    explicit DefautsTexteGardes(TexteParam* p)
        : fParam(p), fCouleur(p != nullptr ? p->fCouleur.Get() : 0), fStyle(p != nullptr ? p->fStyle.Get() : 0) {}
    // Runs on every way out of TexteEdit, so the accepted colour and style have to be copied into
    // the text before the function returns.
    ~DefautsTexteGardes() {
        if (fParam == nullptr)
            return;
        fParam->fCouleur.Set(fCouleur);
        fParam->fStyle.Set(fStyle);
    }
    DefautsTexteGardes(const DefautsTexteGardes&) = delete;
    DefautsTexteGardes& operator=(const DefautsTexteGardes&) = delete;

private:
    TexteParam* fParam;
    uint32_t fCouleur;
    uint32_t fStyle;
};

// The template's text area gives way to the multi-line editor, in the
// frame of 'BOR4' inset by 5.
TMLTEView* PlacerEditeur(TWindow* w) {
    TView* base = w->FindSubView(Id("base"));
    TView* bord = w->FindSubView(Id("BOR4"));
    if (base == nullptr || bord == nullptr)
        return nullptr;
    // Read before BOR4 is deleted below. Each side moves in by 5, so a 200 x 100 border gives a
    // 190 x 90 editor.
    const QRect cadre = bord->geometry().adjusted(5, 5, -5, -5);
    for (uint32_t id : {Id("ttxt"), Id("SCL4"), Id("vCL4")})
        if (TView* v = w->FindSubView(id))
            v->hide();
    delete w->FindSubView(Id("FRA4"));
    delete bord;
    // The registry knows this signature only once InitUBItem has run. By now the template's own
    // text area is already hidden, so a null answer leaves the dialog without a text field.
    auto* editeur = dynamic_cast<TMLTEView*>(kiv::qt::ClassRegistry::Get().Make(kSignatureTMLTEView));
    if (editeur == nullptr)
        return nullptr;
    editeur->SetIdentifier(Id("MLTE"));
    editeur->SetSignature(kSignatureTMLTEView);
    // The parent takes ownership of the editor. Reparenting also hides a Qt widget, hence the
    // explicit show() after the geometry is set.
    editeur->setParent(base);
    editeur->setGeometry(cadre);
    editeur->show();
    return editeur;
}

}  // namespace

// The text is written only after the dialog is accepted: until then the controls edit local copies
// and the shared text defaults. Answers false when there is no window or the dialog is not
// accepted.
bool TexteEdit(TKivDoc* document, Texte& e) {
    PreferenceDoc* prefs = document != nullptr ? document->GetPreferences() : nullptr;
    TexteParam* p = prefs != nullptr ? prefs->fTexteParam : nullptr;
    // Must come before the defaults are overwritten below, and before the dialog: locals are
    // destroyed in reverse order, so the defaults are put back once the dialog is gone.
    const DefautsTexteGardes gardes(p);
    DialogueElement d(kTemplateTexteEdit, document, gTexteEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = document != nullptr && document->GetBase() != nullptr ? document->GetBase() : e.GetBase();
    // The colour and style controls are bound to the defaults themselves, so these first take on
    // the text's own values.
    if (p != nullptr) {
        p->fCouleur.Set(e.GetCouleur(1));
        p->fStyle.Set(e.GetStyleIndex());
    }
    EULong calque(e.GetCalquePropre());
    EULong reference(static_cast<uint32_t>(e.GetReference()));
    EUShort attache(static_cast<uint16_t>(e.GetAttachPt()));
    EUShort cadre(static_cast<uint16_t>(e.GetEncadrement()));
    DFlag dessins = *e.GetDrawingFlagPtr();
    double angle = 0.0;
    e.GetOrientation(&angle);
    EAngle orientation;
    orientation.Set(angle);
    ELBDD largeur;
    largeur.Set(e.GetLargeurParagraphe());
    unsigned char hauteurPropre = e.Is(Texte::kHauteurPropre) ? 1 : 0;
    ELBDD hauteur;
    // Only the length is edited; the direction of the stored vector is recovered from the text
    // when the answer is written.
    hauteur.Set(e.GetVecHauteurStocke().Norme());

    // With a history these controls are hidden and left unbound, and the matching block after the
    // dialog is skipped as well.
    const bool histo = e.HasHistorique();
    if (histo) {
        for (uint32_t id : {Id("orie"), Id("lart"), Id("hauf"), Id("haut"), Id("sta3"), Id("sta4")})
            d.Montrer(id, false);
    } else {
        IEdit(w, Id("orie"), &orientation, nullptr);
        IEdit(w, Id("lart"), &largeur, nullptr);
        IBCheckBox(w, Id("hauf"), &hauteurPropre, &ActionHauteur);
        IEdit(w, Id("haut"), &hauteur, nullptr);
        // Sets the starting visibility from the flag; later changes go through the check box's
        // callback.
        d.Montrer(Id("haut"), hauteurPropre != 0);
    }
    TMLTEView* editeur = PlacerEditeur(w);
    // If the editor could not be placed, the text's characters are read back from the element
    // after the dialog and so stay as they were.
    if (editeur != nullptr)
        editeur->SetTexteUnicode(e.GetTexte());

    IPopMenu(w, Id("lmnu"), &calque, base != nullptr ? base->GetListeCalque() : nullptr, 0, kNoFirtsItem, nullptr,
             nullptr);
    IEdit(w, Id("refe"), &reference, nullptr);
    IDrawingFlagList(w, Id("DRAF"), &dessins, base != nullptr ? base->GetDrawingListe() : nullptr, nullptr);
    if (p != nullptr) {
        IColor(w, Id("coul"), &p->fCouleur, &DrawTextSample, nullptr);
        // Sorted by name, unlike the layer pop-up, which keeps the list's order.
        IPopMenu(w, Id("styl"), &p->fStyle, base != nullptr ? base->GetListeStyleTxt() : nullptr, 1, gNewAsFirtsItem,
                 &ActionAddStyleTexte, nullptr);
    }
    IPopMenuAttach(w, Id("atch"), &attache, nullptr, 0, kNoFirtsItem, nullptr, nullptr);
    IPopMenu(w, Id("enca"), &cadre, nullptr, 0, kNoFirtsItem, nullptr, nullptr);

    // Nothing has been written to the text yet, so leaving here only needs the guard to restore
    // the defaults.
    if (!d.Poser())
        return false;

    std::u16string texte = editeur != nullptr ? editeur->GetTexteUnicode() : e.GetTexte();
    // The limit counts UTF-16 units; anything beyond it is cut off.
    if (texte.size() > size_t(Texte::kMaxCaracteres))
        texte.resize(size_t(Texte::kMaxCaracteres));
    e.SetTexte(texte);
    if (p != nullptr)
        e.SetCouleur(p->fCouleur.Get());
    e.SetCalque(static_cast<uint16_t>(calque.Get()));
    e.SetReference(static_cast<int32_t>(reference.Get()));
    e.SetDrawingFlags(dessins);
    e.SetAttachPt(static_cast<int16_t>(attache.Get()));
    e.SetEncadrement(static_cast<int16_t>(cadre.Get()));
    // Style number 0 is not written: the text keeps the style it had.
    if (p != nullptr && p->fStyle.Get() != 0)
        e.SetStyleIndex(p->fStyle.Get());
    if (!histo) {
        // An orientation left as it was does not turn the text's vectors
        // by rounding.
        if (orientation.Get() != angle)
            e.SetOrientation(orientation.Get());
        e.SetLargeurParagraphe(largeur.Get());
        if (hauteurPropre != 0) {
            e.FlagON(Texte::kHauteurPropre);
            const XVecteur3 v = e.GetVecHauteurStocke();
            const double l = v.Norme();
            // Scales the vector so that its direction is kept: a stored length of 12 and an
            // entered height of 18 multiply it by 1.5. A zero height changes nothing, and a zero
            // vector has no direction and would divide by zero.
            if (hauteur.Get() != 0.0 && l != 0.0)
                e.SetVecHauteur(v * (hauteur.Get() / l));
        } else {
            e.FlagOFF(Texte::kHauteurPropre);
        }
    }
    e.Modified();
    return true;
}
