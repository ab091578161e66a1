/*
 * Runs the modal dialogs for text, dimension and hatch styles and the callbacks of their controls.
 * Each dialog function copies the style into value objects, binds them to the window's controls by
 * four-character identifier, waits in Poser and writes the values back when it answers true. The
 * text dialog keeps its font, face and sample in globals, because DrawTextSample2 receives nothing
 * but a control and must find the current choice there. After the write, the text dialog marks the
 * elements that show styles and the hatch dialog flags the contours filled with its style; the
 * dimension and vector pattern dialogs change the style alone.
 */
#include "interface/StyleEdit.h"

#include <QFont>
#include <QFontDatabase>
#include <QPalette>

#include <string>

#include "application/AtLaunch.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "elements/Contour.h"
#include "elements/Fontes.h"
#include "elements/StyleCotation.h"
#include "elements/StyleHachure.h"
#include "elements/StyleTexte.h"
#include "foundation/Alerte.h"
#include "foundation/Chaine.h"
#include "interface/AttributsElement.h"
#include "interface/BEditVal.h"
#include "interface/BRadio.h"
#include "interface/ElementEdit.h"
#include "platform/MacRoman.h"
#include "values/ELBDD.h"
#include "values/ElemParam.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/UniteListe.h"

using kiv::interface::Id;
using kiv::interface::MontrerFrere;
using kiv::qt::TView;
using kiv::qt::TWindow;

// One position per dialog, handed to DialogueElement at each opening, so each kind of dialog has
// its own place on the screen.
QPoint gStyleTexteEditLocation;
QPoint gStyleCotationEditLocation;
QPoint gStyleHachuEditLocation;
QPoint gStylePatVecEditLocation;

// Index and face are loaded again from the style at each opening, so what a cancelled dialog
// leaves in them does no harm to the next one. The sample text is not reset and carries over. The
// index counts from 1; at 0, its value before the first opening, no menu entry corresponds.
EShort gPoliceIndex(0);
int16_t gPoliceFace = 0;
EVStr gSampleTexte("AaBbCc 123");
int16_t gSampleTexteSize = 18;

void OublierEmplacementsStyles() {
    for (QPoint* p : {&gStyleTexteEditLocation, &gStyleCotationEditLocation, &gStyleHachuEditLocation,
                      &gStylePatVecEditLocation})
        *p = QPoint(0, 0);
}

namespace {

// Element types are compared in two ways below: texts and contours by the whole 32-bit code,
// dimensions by the low byte alone.
constexpr int32_t kCommandeRedessin = 32228;
constexpr int32_t kTypeTexte = 0x1000000D;
constexpr int32_t kTypeContour = 0x2000000B;
constexpr int32_t kCotation = 12;

// Null when the control is null, has no window, or its window belongs to another kind of document;
// callers must test the result.
TKivDoc* DocumentDe(TView* control) {
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    return w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
}

// The name field of a style: at most 31 characters.
EVStr Nom(const char* nom) {
    // The limit is set before the text goes in, and a null name becomes an empty one.
    EVStr v;
    v.SetLimits(0, 31);
    v.SetStr(nom != nullptr ? nom : "");
    return v;
}

// The result is a copy that outlives the local buffer. In a call such as
// SetName(TexteDe(nom).c_str()) the temporary string lasts until SetName returns, so the pointer
// is valid for the length of the call and no longer.
std::string TexteDe(EVStr& v) {
    char t[StyleHachure::kTailleNom] = {};
    v.Get(t, sizeof t);
    return t;
}

// The record that a pop-up over a named list shows as its value; null for
// the fixed items or an entry that is gone.
ElemListe* EntreeChoisie(BPopMenu* pop) {
    Liste* liste = pop != nullptr ? pop->GetListe() : nullptr;
    // GetVal is the identifier of the stored record, whereas Value, used by the callbacks, is the
    // position of the menu item. Identifiers run from 1 to GetNbElem: with 5 records, 5 is looked
    // up, while 0 and 6 give null.
    const uint32_t id = pop != nullptr ? pop->GetVal() : 0;
    if (liste == nullptr || id == 0 || id > liste->GetNbElem())
        return nullptr;
    return liste->GetElementFast(id);
}

}  // namespace

// Item k of the menu must be font k of the table, since the pop-up's value is used directly as a
// font index. The loop therefore stops at the first name it cannot read; skipping it would shift
// the later fonts by one. While the font table does not exist the list stays empty and the next
// call tries again; once filled it is not rebuilt.
const QStringList& MenuPolices() {
    static QStringList menu;
    if (menu.isEmpty() && gFontes != nullptr) {
        char nom[Fontes::kTailleNom] = {};
        for (int32_t i = 1; i <= gFontes->GetNbNoms(); ++i) {
            if (gFontes->IndToName(i, nom) != 0)
                break;
            menu << QString::fromStdString(kiv::platform::MacRomanToUtf8(nom));
        }
    }
    return menu;
}

// ---------------------------------------------------------------------------
// Text styles

void DrawTextSample2(TView* control) {
    // Any control of the dialog will do as argument, because the sample field is looked up through
    // the window. This lets the check boxes, the font menu and the opening code share the
    // function.
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    auto* champ = w != nullptr ? dynamic_cast<BEditVal*>(w->FindSubView(Id("text"))) : nullptr;
    if (champ == nullptr)
        return;
    // An edit in progress in the sample field is ended before its font and colour change.
    if (champ->hasFocus() || champ->IsTarget())
        champ->StopEdit();
    // The general system font remains in use when the index has no font or the font's name is
    // empty.
    QFont police = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    char nom[Fontes::kTailleNom] = {};
    if (gFontes != nullptr && gFontes->IndToName(gPoliceIndex.Get(), nom) == 0 && nom[0] != '\0')
        police.setFamily(QString::fromStdString(kiv::platform::MacRomanToUtf8(nom)));
    // The face is converted first, then three of its bits reach the QFont: a converted face of 5
    // gives bold and underline. The other faces can be ticked but do not show in the sample.
    const int16_t face = ToStyleTexteSysteme(gPoliceFace);
    police.setBold((face & 1) != 0);
    police.setItalic((face & 2) != 0);
    police.setUnderline((face & 4) != 0);
    // Qt accepts a pixel size above zero only, hence the 12 for a zero or negative size.
    police.setPixelSize(gSampleTexteSize > 0 ? gSampleTexteSize : 12);
    champ->setFont(police);
    // In the colour of new texts (the parameter block holds packed colours).
    TKivDoc* doc = DocumentDe(control);
    PreferenceDoc* prefs = doc != nullptr ? doc->GetPreferences() : nullptr;
    const uint32_t couleur = prefs != nullptr ? prefs->fTexteParam->fCouleur.Get() : 0;
    // The top byte is dropped and the rest read as red, green, blue: 0x00FF8000 gives 255, 128, 0.
    // Without a document the colour is 0, which is black.
    const uint32_t rgb = couleur & 0xFFFFFFu;
    QPalette couleurs = champ->palette();
    couleurs.setColor(QPalette::Text, QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)));
    champ->setPalette(couleurs);
    champ->update();
}

// Null is accepted because the caller passes what GetElem returns without a test. Masking with
// 0xFF lets dimensions match whatever their upper bits hold: 0x2000000C and 0x1000000C both count
// as 12.
void ActionSurTexte(ElemBase* e) {
    if (e == nullptr)
        return;
    const int32_t type = e->GetType();
    if ((type & 0xFF) == kCotation || type == kTypeTexte)
        e->Modified();
}

bool StyleTexteEdit(TKivDoc* document, StyleTexte& style) {
    DialogueElement d(kTemplateStyleTexteEdit, document, gStyleTexteEditLocation);
    TWindow* w = d.Fenetre();
    // A window that cannot be made gives the same answer as a cancel, with the style unchanged.
    if (w == nullptr)
        return false;
    // The items must be in the pop-up before IPopMenu binds the font index to it. A menu that
    // already has items is left as it is, so none appear twice.
    if (auto* pop = dynamic_cast<kiv::qt::TPopup*>(w->FindSubView(Id("pol1"))); pop != nullptr && pop->CountItems() == 0)
        pop->AppendItems(MenuPolices());
    EVStr nom = Nom(style.GetNom());
    ELBDD hauteur(style.GetHauteurTexte());
    ELBDD interligne(style.GetInterligne());
    EReel rapport(style.GetLargeurSurHauteur());
    gPoliceFace = style.GetFace();
    // A font missing from the table selects the first one, so the menu starts on a real entry.
    if (gFontes == nullptr || gFontes->NameToInd(style.GetPoliceName(), &gPoliceIndex) != 0)
        gPoliceIndex.Set(int16_t(1));
    // The controls for these two settings are hidden below, so their values are kept aside here
    // and written back unchanged on OK.
    const int16_t encadrement = style.GetTypeEncadrement();
    const int16_t attache = style.GetAttachPt();

    IEdit(w, Id("name"), &nom, nullptr);
    IEdit(w, Id("haut"), &hauteur, nullptr);
    IEdit(w, Id("inte"), &interligne, nullptr);
    IEdit(w, Id("honl"), &rapport, nullptr);
    // The order is that of the face bits: the position in the array is the bit number given to the
    // check box, so 'undr' at position 2 edits bit 2. Reordering the names would change the
    // meaning of stored faces.
    static constexpr uint32_t kFaces[7] = {Id("bold"), Id("ital"), Id("undr"), Id("outl"),
                                           Id("shad"), Id("cond"), Id("extd")};
    for (int16_t bit = 0; bit < 7; ++bit)
        IBCheckBoxField(w, kFaces[bit], &gPoliceFace, bit, sizeof gPoliceFace, &DrawTextSample2);
    IPopMenu(w, Id("pol1"), &gPoliceIndex, nullptr, 0, kNoFirtsItem, &DrawTextSample2, nullptr);
    d.Montrer(Id("bord"), false);
    d.Montrer(Id("atch"), false);
    IEdit(w, Id("text"), &gSampleTexte, nullptr);
    // The callbacks run on a change of a control, so the first sample has to be drawn by hand
    // before the dialog opens.
    DrawTextSample2(w->FindSubView(Id("text")));
    if (!d.Poser())
        return false;

    style.SetHauteurTexte(hauteur.Get());
    style.SetInterligne(interligne.Get());
    style.SetLargeurSurHauteur(rapport.Get());
    style.SetFace(gPoliceFace);
    char police[Fontes::kTailleNom] = {};
    // If the index no longer leads to a name, the style keeps the font it had.
    if (gFontes != nullptr && gFontes->IndToName(gPoliceIndex.Get(), police) == 0 && police[0] != '\0')
        style.SetPoliceName(police, 0);
    style.SetTypeEncadrement(encadrement);
    style.SetAttachPt(attache);
    style.SetName(TexteDe(nom).c_str());
    // Texts and dimensions show the style again.
    BaseDD* base = document != nullptr ? document->GetBase() : nullptr;
    // A base exists only when the document does, which is why document is used below without a
    // test of its own.
    if (base != nullptr) {
        const uint32_t n = base->GetNbElem();
        {
            // The inner block releases the lock before the redraw command is posted. Elements are
            // numbered from 1.
            VerrouListe verrou(base);
            for (uint32_t i = 1; i <= n; ++i)
                ActionSurTexte(base->GetElem(i));
        }
        if (n > 0 && document->GetNbKiVWin() > 0)
            document->PostCommand(kCommandeRedessin);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Dimension styles

void ActionUniteStyle(TView* control) {
    auto* pop = dynamic_cast<BPopMenu*>(control);
    if (pop == nullptr)
        return;
    // Both of the first two items mean the current unit, whose stored value is 0. The value is set
    // before RestoreValue, which works from it.
    const int32_t item = pop->Value();
    if (item == 1 || item == 2) {
        pop->SetVal(0);
        pop->RestoreValue();
        return;
    }
    // Without Option the choice simply stands, and the binding made by IPopMenu carries it.
    if (!IsKivOptionKeyDown())
        return;
    Liste* liste = pop->GetListe();
    {
        // The lock spans the unit's own dialog, because the record pointer is in use until Edit
        // returns. EntreeChoisie gives null for a null list, so liste->Modified is reached only
        // with a list.
        VerrouListe verrou(liste);
        if (ElemListe* unite = EntreeChoisie(pop); unite != nullptr && unite->Edit(DocumentDe(control)))
            liste->Modified(1);
    }
    pop->RestoreValue();
}

void ActionTextStyle(TView* control) {
    auto* pop = dynamic_cast<BPopMenu*>(control);
    Liste* liste = pop != nullptr ? pop->GetListe() : nullptr;
    if (liste == nullptr)
        return;
    TKivDoc* doc = DocumentDe(control);
    const int32_t item = pop->Value();
    {
        VerrouListe verrou(liste);
        if (item == 1 || item == 2) {
            // DialAdd answers 0 when nothing was created. With an answer of 7, both the document's
            // default and this menu become 7; with 0, the default becomes 1 while the menu keeps
            // its former value. The default changes at once, so cancelling the dimension dialog
            // afterwards does not bring it back.
            const uint32_t nouveau = liste->DialAdd(doc);
            if (PreferenceDoc* prefs = doc != nullptr ? doc->GetPreferences() : nullptr)
                prefs->fTexteParam->fStyle.Set(nouveau != 0 ? nouveau : 1u);
            if (nouveau != 0)
                pop->SetVal(nouveau);
        } else if (IsKivOptionKeyDown()) {
            if (ElemListe* style = EntreeChoisie(pop); style != nullptr && style->Edit(doc))
                liste->Modified(1);
        }
    }
    pop->RestoreValue();
}

bool StyleCotationEdit(TKivDoc* document, StyleCotation& style) {
    DialogueElement d(kTemplateStyleCotationEdit, document, gStyleCotationEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = document != nullptr ? document->GetBase() : nullptr;
    EVStr nom = Nom(style.GetNom());
    EShort ext1(style.GetExt1Type());
    EShort ext2(style.GetExt2Type());
    ELBDD extv(style.GetExtVal());
    // Going through uint16_t stops sign extension: an index held as -25536 becomes 40000, not
    // 4294941760. The menu compares it with record identifiers, so a widened sign would match
    // none.
    EULong unite(uint32_t(uint16_t(style.GetUniteIndex())));
    EULong texte(uint32_t(uint16_t(style.GetStyleTexteIndex())));
    // Each check box edits a whole byte, so every flag gets its own byte here instead of sharing
    // the style's flag word.
    struct Bit {
        uint32_t id;
        uint16_t flag;
        unsigned char on;
    };
    Bit bits[] = {{Id("extl"), 1, 0},   {Id("pert"), 2, 0},    {Id("hort"), 4, 0},   {Id("cumu"), 256, 0},
                  {Id("exli"), 512, 0}, {Id("nord"), 1024, 0}, {Id("ttop"), 4096, 0}};
    for (Bit& b : bits)
        b.on = style.Is(b.flag) ? 1 : 0;

    IEdit(w, Id("name"), &nom, nullptr);
    IBExtCot(w, Id("ext1"), &ext1, -1, nullptr, nullptr);
    IBExtCot(w, Id("ext2"), &ext2, 1, nullptr, nullptr);
    IEdit(w, Id("extv"), &extv, nullptr);
    // Units come from the application preferences, text styles from the document's database.
    // Either list may be null, and the callbacks and EntreeChoisie allow for that.
    IPopMenu(w, Id("unit"), &unite, gPref != nullptr ? reinterpret_cast<Liste*>(gPref->fUnites) : nullptr, 1,
             gCurrentAsFirtsItem, &ActionUniteStyle, nullptr);
    IPopMenu(w, Id("styl"), &texte, base != nullptr ? base->GetListeStyleTxt() : nullptr, 1, gNewAsFirtsItem,
             &ActionTextStyle, nullptr);
    // The loop must run by reference: the check box keeps the address of the byte, and that byte
    // has to be the one in the array, alive until the values are written back.
    for (Bit& b : bits)
        IBCheckBox(w, b.id, &b.on, nullptr);
    if (!d.Poser())
        return false;

    // The narrowing undoes the widening made on opening: 40000 goes back to -25536, the same 16
    // bits.
    style.SetUniteIndex(int16_t(unite.Get()));
    style.SetStyleTexteIndex(texte.Get());
    style.SetExt1Type(ext1.Get());
    style.SetExt2Type(ext2.Get());
    style.SetExtVal(extv.Get());
    // Flags are written one at a time, so style flags that have no check box here are not part of
    // the write.
    for (const Bit& b : bits)
        style.SetFlag(b.flag, b.on);
    style.SetName(TexteDe(nom).c_str());
    return true;
}

// ---------------------------------------------------------------------------
// Hatch styles

void ActionSelType(TView* control) {
    if (control == nullptr)
        return;
    // The kind is taken from the control's identifier, not from its state, so StyleHachureEdit can
    // call this directly for the initial layout. Other identifiers change nothing.
    const uint32_t id = control->Identifier();
    const bool hach = id == Id("hach"), ptrn = id == Id("ptrn"), patv = id == Id("patv");
    if (!hach && !ptrn && !patv)
        return;
    for (uint32_t champ : {Id("staa"), Id("angl")})
        MontrerFrere(control, champ, !ptrn);
    for (uint32_t champ : {Id("stap"), Id("pas_"), Id("stad"), Id("deca")})
        MontrerFrere(control, champ, hach);
    MontrerFrere(control, Id("bros"), ptrn);
}

bool StyleHachureEdit(TKivDoc* document, StyleHachure& style) {
    DialogueElement d(kTemplateStyleHachureEdit, document, gStyleHachuEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    EVStr nom = Nom(style.GetNom());
    EAngle angle;
    angle.Set(style.GetAngle());
    ELBDD pas(style.GetEspacement());
    ELBDD decalage(style.GetDecalage());
    EULong couleur(style.GetCouleurPropre());
    EShort trait(style.GetTypeTrait());
    EShort epaisseur(style.GetEpaisseur());
    EULong motif(uint32_t(style.GetMotif()));
    // Both radios share this one variable, each with its own value. A vector pattern matches
    // neither, so its kind survives OK unless one of them is clicked.
    int32_t genre = style.GetGenre();

    IEdit(w, Id("name"), &nom, nullptr);
    IEdit(w, Id("angl"), &angle, nullptr);
    IEdit(w, Id("pas_"), &pas, nullptr);
    IEdit(w, Id("deca"), &decalage, nullptr);
    IColor(w, Id("coul"), &couleur, nullptr, nullptr);
    ISelTx(w, Id("txtr"), &trait, nullptr, nullptr);
    ISelEp(w, Id("epai"), &epaisseur, nullptr, nullptr);
    ISelBr(w, Id("bros"), &motif, nullptr, nullptr);
    IBRadio(w, Id("hach"), &genre, StyleHachure::kHachure, &ActionSelType);
    IBRadio(w, Id("ptrn"), &genre, StyleHachure::kMotif, &ActionSelType);
    // The radio is hidden but still present in the window, so it can be found below and its layout
    // applied to a vector pattern.
    d.Montrer(Id("patv"), false);
    const uint32_t courant = genre == StyleHachure::kHachure   ? Id("hach")
                             : genre == StyleHachure::kMotif   ? Id("ptrn")
                             : genre == StyleHachure::kMotifVectoriel ? Id("patv")
                                                                      : 0;
    // No radio has been clicked yet, so the fields for the current kind are shown or hidden here.
    // A kind outside the three known ones leaves the template's layout alone.
    if (courant != 0)
        if (TView* radio = w->FindSubView(courant))
            ActionSelType(radio);
    if (!d.Poser())
        return false;

    style.SetAngle(angle.Get());
    style.SetEspacement(pas.Get());
    style.SetDecalage(decalage.Get());
    style.SetTypeTrait(trait.Get());
    style.SetEpaisseur(epaisseur.Get());
    style.SetCouleur(couleur.Get());
    style.SetMotif(int32_t(motif.Get()));
    style.SetGenre(static_cast<unsigned char>(genre));
    style.SetName(TexteDe(nom).c_str());
    // The contours filled with the style build their display lists again.
    BaseDD* base = document != nullptr ? document->GetBase() : nullptr;
    if (base != nullptr) {
        {
            VerrouListe verrou(base);
            for (uint32_t i = 1; i <= base->GetNbElem(); ++i) {
                ElemBase* e = base->GetElem(i);
                // The whole type is compared here, not its low byte, and the brush must be this
                // style. Both display lists are flagged, as each is drawn from the same fill.
                if (e != nullptr && e->GetType() == kTypeContour && e->GetBrosse() == style.GetID())
                    e->FlagON(ElemFlag::kListeGL | ElemFlag::kListeGreenGL);
            }
        }
        // The base is marked after the lock is released, and even when no contour uses the style,
        // because the style itself has changed.
        base->Modified(1);
        if (TView* vue = document->GetKiVView())
            vue->update();
    }
    return true;
}

bool StyleHachureEditPatVec(TKivDoc* document, StyleHachure& style) {
    DialogueElement d(kTemplateStylePatVecEdit, document, gStylePatVecEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    // The cell's steps are the two lengths the pattern is repeated by; the
    // offsets are the line offset and spacing; width and height the two
    // reals after the steps.
    ELBDD pasx(style.GetReel(0)), pasy(style.GetReel(1));
    ELBDD decx(style.GetDecalage()), decy(style.GetEspacement());
    ELBDD larg(style.GetReel(2)), haut(style.GetReel(3));
    EAngle angle;
    angle.Set(style.GetAngle());
    // A stored count below 1 is shown as 1, which keeps the initial value inside the limits set
    // next.
    EULong nombre(uint32_t(style.GetNbSegments() < 1 ? 1 : style.GetNbSegments()));
    nombre.SetLimits(1, StyleHachure::kNbSegmentsMax);
    // All slots are loaded, shown and saved, not just those within the count. Lowering the count
    // therefore keeps the coordinates of the segments beyond it, and raising it again brings them
    // back.
    ELBDD bouts[StyleHachure::kNbSegmentsMax][4];
    for (int32_t i = 0; i < StyleHachure::kNbSegmentsMax; ++i) {
        const XPoint2 a = style.GetSegment(i, 0), b = style.GetSegment(i, 1);
        bouts[i][0].Set(a.x);
        bouts[i][1].Set(a.y);
        bouts[i][2].Set(b.x);
        bouts[i][3].Set(b.y);
    }
    IEdit(w, Id("pasx"), &pasx, nullptr);
    IEdit(w, Id("pasy"), &pasy, nullptr);
    IEdit(w, Id("decx"), &decx, nullptr);
    IEdit(w, Id("decy"), &decy, nullptr);
    IEdit(w, Id("larg"), &larg, nullptr);
    IEdit(w, Id("haut"), &haut, nullptr);
    IEdit(w, Id("angl"), &angle, nullptr);
    IEdit(w, Id("nbsg"), &nombre, nullptr);
    // Same order as the second index of bouts: a.x, a.y, b.x, b.y. Adding i to the code advances
    // its last character, so segment 3 uses 'pax3', 'pay3', 'pbx3' and 'pby3'.
    static constexpr uint32_t kBases[4] = {Id("pax0"), Id("pay0"), Id("pbx0"), Id("pby0")};
    for (int32_t i = 0; i < StyleHachure::kNbSegmentsMax; ++i)
        for (int k = 0; k < 4; ++k)
            IEdit(w, kBases[k] + uint32_t(i), &bouts[i][k], nullptr);
    if (!d.Poser())
        return false;
    style.SetReel(0, pasx.Get());
    style.SetReel(1, pasy.Get());
    style.SetDecalage(decx.Get());
    style.SetEspacement(decy.Get());
    style.SetReel(2, larg.Get());
    style.SetReel(3, haut.Get());
    style.SetAngle(angle.Get());
    style.SetNbSegments(int32_t(nombre.Get()));
    for (int32_t i = 0; i < StyleHachure::kNbSegmentsMax; ++i) {
        style.SetSegment(i, 0, XPoint2(bouts[i][0].Get(), bouts[i][1].Get()));
        style.SetSegment(i, 1, XPoint2(bouts[i][2].Get(), bouts[i][3].Get()));
    }
    return true;
}
