/*
 * Places texts whose typed content may hold fields in braces, and turns existing texts over. For a
 * new text, Champs gathers the clock, file, style and font, ExpanserChamps replaces the fields,
 * and CalculNewTexte builds the element and replays its history. Reticule uses that same path for
 * the preview, so it shows the expanded text, and Do registers the result. CalculNewTexte answers
 * a text with the database locked, which its caller must unlock, or null. The turning tool shares
 * only the search for a text under a point.
 */
#include "tools/FoncCrTexte.h"

#include <cstdio>
#include <cstring>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/StyleTexte.h"
#include "elements/Texte.h"
#include "foundation/ListeTrier.h"
#include "platform/MacRoman.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr size_t kMaxCaracteres = size_t(Texte::kMaxCaracteres);
constexpr size_t kMaxFichier = 255;

// A field's text with line feeds and carriage returns turned into blanks.
std::string SansFinDeLigne(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

std::string Formate(const char* format, const std::tm& t) {
    char tampon[256];
    const size_t n = std::strftime(tampon, sizeof tampon, format, &t);
    // strftime answers 0 when the result does not fit and leaves the buffer undefined, so the
    // length n is used rather than a terminator; the field then comes out empty.
    return std::string(tampon, n);
}

std::string Nombres(long a, long b, long c) {
    char tampon[64];
    // The first number is not padded, the others take two digits: 7 March 2024 gives 2024/03/07
    // for {ymd} but 7/03/2024 for {dmy}.
    std::snprintf(tampon, sizeof tampon, "%ld/%02ld/%02ld", a, b, c);
    return tampon;
}

// The value of a field, braces included; false for a text that names none.
bool Valeur(std::string_view champ, const ChampsTexte& c, std::string& out) {
    // Every date and time field reads the clock once: the time given.
    std::tm t{};
    const std::time_t maintenant = c.maintenant;
    localtime_r(&maintenant, &t);
    const long annee = long(t.tm_year) + 1900, mois = long(t.tm_mon) + 1, jour = long(t.tm_mday);
    if (champ == "{style}") {
        out = c.style;
    } else if (champ == "{font}") {
        out = c.police;
    } else if (champ == "{now}") {
        char tampon[64] = "";
        ctime_r(&maintenant, tampon);
        // ctime_r ends its text with a line feed, which would start a new line in the drawing; it
        // becomes a trailing blank.
        out = SansFinDeLigne(tampon);
    } else if (champ == "{date}") {
        out = SansFinDeLigne(Formate("%x", t));
    } else if (champ == "{ymd}") {
        out = Nombres(annee, mois, jour);
    } else if (champ == "{dmy}") {
        out = Nombres(jour, mois, annee);
    } else if (champ == "{mdy}") {
        out = Nombres(mois, jour, annee);
    } else if (champ == "{time}") {
        out = SansFinDeLigne(Formate("%X", t));
    } else if (champ == "{file}") {
        out = c.fichier.substr(0, kMaxFichier);
    } else if (champ == "{a}") {
        out = "abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ";
    } else if (champ == "{0}") {
        out = "0123456789";
    } else if (champ == "{alpha1}") {
        out.clear();
        for (int k = 33; k <= 159; ++k) {
            out += char(k);
            // Breaks follow the codes of / 9 @ Z ` and z, so punctuation, digits, capitals and
            // small letters each get their own rows.
            if (k == 47 || k == 57 || k == 64 || k == 90 || k == 96 || k == 122) out += '\n';
        }
    } else if (champ == "{alpha2}") {
        out.clear();
        for (int k = 160; k <= 239; ++k) {
            if (k == 221) continue;
            // Breaks come before the character here, giving rows of 16 codes from 160 to 239; the
            // row from 208 has 15, as 221 is left out.
            if (k == 176 || k == 192 || k == 208 || k == 224) out += '\n';
            out += char(k);
        }
    } else {
        // The caller then copies the braces and their content as typed.
        return false;
    }
    return true;
}

}  // namespace

std::string ExpanserChamps(std::string_view texte, const ChampsTexte& champs) {
    std::string out;
    size_t i = 0;
    // Values are appended and not scanned again, so a brace inside a file name is not taken for a
    // field. The loop stops once the limit is reached, and the final resize cuts what the last
    // piece added beyond it.
    while (i < texte.size() && out.size() < kMaxCaracteres) {
        const size_t ouvre = texte.find('{', i);
        // A field runs from the first opening brace to the next closing one. In "{b {0}" the
        // candidate is the whole text, which names no field and is copied as it stands.
        const size_t ferme = ouvre == std::string_view::npos ? ouvre : texte.find('}', ouvre);
        if (ferme == std::string_view::npos) {
            // Without a complete pair of braces ahead, the rest is plain text, a lone opening
            // brace included.
            out.append(texte.substr(i));
            break;
        }
        out.append(texte.substr(i, ouvre - i));
        const std::string_view champ = texte.substr(ouvre, ferme - ouvre + 1);
        std::string valeur;
        if (Valeur(champ, champs, valeur))
            out += valeur;
        else
            out.append(champ);
        i = ferme + 1;
    }
    if (out.size() > kMaxCaracteres) out.resize(kMaxCaracteres);
    return out;
}

XVecteur3 NormalePlanTravail(TDessin* dessin) {
    XVecteur3 n(0, 0, 1);
    if (dessin != nullptr) {
        XPoint3 o;
        dessin->GetPlanTravail(o, n);
    }
    return n;
}

// ---------------------------------------------------------------------------

FoncCrTexte::FoncCrTexte(int16_t commande) {
    fCommande = commande;
    const bool unPoint = commande == Texte::kCreaTxt1Pt || commande == Texte::kCreaTxtPiece;
    fNbClicsVoulus = unPoint ? 1 : 2;
    // The history holds one point more than the clicks, because its first point is the work
    // plane's normal. Its values are the height and, for two-point texts, the offset as well.
    fNbPntHist = unPoint ? 2 : 3;
    fNbValHist = unPoint ? 1 : 2;
    fMemePoint = 0;
    fSurRelache = 0;
}

TexteParam* FoncCrTexte::Params() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr ? fDoc->GetPreferences()->fTexteParam : nullptr;
}

ChampsTexte FoncCrTexte::Champs() const {
    ChampsTexte c;
    c.maintenant = std::time(nullptr);
    if (fDoc != nullptr) {
        const std::filesystem::path& f = fDoc->File();
        // A document without a file gives its title instead. Either is converted to MacRoman, the
        // encoding in which the text is later stored.
        c.fichier = kiv::platform::Utf8ToMacRoman(f.empty() ? fDoc->Title() : f.filename().string());
    }
    const TexteParam* p = Params();
    ListeTrier* styles = fBase != nullptr ? fBase->GetListeStyleTxt() : nullptr;
    if (p != nullptr && styles != nullptr) {
        const uint32_t n = p->fStyle.Get();
        // Style numbers start at 1; one outside the list leaves the style and font fields as they
        // were initialised.
        if (n >= 1 && n <= styles->GetNbElem())
            if (auto* s = static_cast<StyleTexte*>(styles->GetElementFast(n))) {
                char nom[kTailleNomElem] = "";
                s->GetName(nom);
                c.style = nom;
                const char* police = s->GetPoliceName(0);
                c.police = police != nullptr ? police : "?";
            }
        styles->Unlock();
    }
    return c;
}

Texte* FoncCrTexte::CalculNewTexte(const PntC& c) {
    if (fBase == nullptr || fDoc == nullptr) return nullptr;
    char saisi[EVStr::kTailleTexte] = "";
    gInputTexte.Get(saisi, sizeof saisi);
    TexteParam* p = Params();
    // With nothing typed there is no text to build, so neither a preview nor an element appears.
    if (saisi[0] == 0 || p == nullptr) return nullptr;
    // The fields are replaced before the text is stored, so a placed {date} keeps the day of its
    // creation.
    const std::string texte = ExpanserChamps(saisi, Champs());
    const auto nbPnt = uint32_t(fNbPntHist), nbVal = uint32_t(fNbValHist);
    Texte* t = fBase->Nouveau<Texte>(nbPnt, nbVal);
    if (t == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    t->IElement3D(fBase, p);
    t->SetCouleur(p->fCouleur.Get());
    t->SetStyleIndex(p->fStyle.Get());
    t->SetFlag(Texte::kHauteurPropre, p->fAvecHauteur != 0);
    t->FlagON(Texte::kOutilTexte1);
    t->SetAttachPt(p->fAttache.Get());
    t->FlagON(Texte::kOutilTexte2);
    t->SetEncadrement(p->fEncadre.Get());
    t->SetTexteMacRoman(texte.c_str());
    Historique* h = nullptr;
    if (t->GetNewHistorique(&h, uint32_t(fCommande), nbPnt, nbVal) != 0 || h == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    const XVecteur3 n = NormalePlanTravail(GetDessin());
    PntC normale;
    normale.Init(&n);
    h->SetPntC(normale, 1);
    // Point 1 is the normal. A one-click text has its position as point 2; a two-click text has
    // the first click there and c, the second click or the cursor, as point 3.
    if (nbPnt == 2) {
        h->SetPntC(c, 2);
    } else {
        h->SetPntC(GetPntC(1), 2);
        h->SetPntC(c, 3);
    }
    h->SetParam(double(p->fHauteur.Get()), 1);
    if (nbVal >= 2) h->SetParam(double(p->fDecalage.Get()), 2);
    if (t->ExecuteHistos() != 0) {
        fBase->Unlock();
        return nullptr;
    }
    // With histories switched off, the history is still needed for the replay above and is dropped
    // only afterwards.
    if (fDoc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] == 0)
        t->EffaceHistorique(uint32_t(sizeof(Texte)));
    return t;
}

void FoncCrTexte::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    // A two-click text has no first point to start from until one click is made; a one-click text
    // follows the cursor at once.
    if (dessin == nullptr || (fNbClicsVoulus > 1 && GetNbClics() < 1)) return;
    if (Texte* t = CalculNewTexte(GetLastPntC())) {
        t->TraceFamille(dessin);
        fBase->Unlock();
    }
}

int16_t FoncCrTexte::Do() {
    Texte* t = CalculNewTexte(GetPntC(int16_t(fNbClicsVoulus)));
    // Reset before the outcome is known, so a failed text also leaves the tool ready for new
    // clicks.
    fNbClics = 0;
    if (t == nullptr) return -1;
    uint32_t id = 0;
    if (fBase->AjouterElement(t, 1, 0) == 0) id = t->GetID();
    fBase->Unlock();
    if (id == 0) return -1;
    if (TDessin* dessin = GetDessin())
        if (ElemBase* e = fBase->GetElem(id)) kiv::database::TraceUneFamille(*e, dessin);
    fBase->Unlock();
    return 0;
}

// ---------------------------------------------------------------------------

namespace {

// The text nearest p within the view's snap radius.
uint32_t TexteSous(TKivDoc* doc, BaseDD* base, TDessin* dessin, XPoint3 p) {
    if (doc == nullptr || base == nullptr || doc->GetPreferences() == nullptr) return 0;
    const double rayon = doc->GetPreferences()->fSelectParam->GetRayonCalage(dessin);
    ElemBase* e = ChercherUn(base, &p, rayon, ElemFlag::kAffichageEcran, TexteSeul);
    // The identifier is read before the unlock and is what callers keep, instead of a pointer into
    // the database.
    const uint32_t id = e != nullptr ? e->GetID() : 0;
    base->Unlock();
    return id;
}

}  // namespace

FoncRetournerTxt::FoncRetournerTxt() {
    fCommande = 1402;
    fNbClicsVoulus = 1;
    fMemePoint = 1;
    fSurRelache = 0;
}

void FoncRetournerTxt::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    // The target changes only when a text is found, so it holds the last text met until Do clears
    // it.
    if (const uint32_t id = TexteSous(fDoc, fBase, GetDessin(), curseur)) fCible = id;
}

int16_t FoncRetournerTxt::Do() {
    XPoint3 p;
    GetPnt3(&p, 1);
    // The text found while the cursor moved comes first; the click's own position is searched only
    // when there is none.
    const uint32_t id = fCible != 0 ? fCible : TexteSous(fDoc, fBase, GetDessin(), p);
    fCible = 0;
    fNbClics = 0;
    if (id == 0 || fBase == nullptr) return 0;
    ElemBase* e = fBase->GetElem(id);
    if (e != nullptr && !e->Is(ElemFlag::kMort) && e->GetType() == ElemType::kTexte) {
        // The pointer is not kept across ReserveData: the lock is released, the state saved, and
        // the element fetched again before it is changed.
        fBase->Unlock();
        // Turning a text over is a change of its own: Undo turns it back.
        fBase->ReserveData();
        e = fBase->GetElem(id);
        TDessin* dessin = GetDessin();
        // Erasing comes before turning, while the element still has the geometry that is on
        // screen.
        if (dessin != nullptr) kiv::database::EffaceUneFamille(*e, dessin);
        static_cast<Texte*>(e)->Retourner();
        if (dessin != nullptr) kiv::database::TraceUneFamille(*e, dessin);
    }
    fBase->Unlock();
    return 0;
}
