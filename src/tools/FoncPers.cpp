/*
 * Turns clicks into a target and an observer and stores them in a Photo of the view, slot 2 for
 * the perspective and slot 1 for the axonometric view. Reticule previews the construction for the
 * number of clicks made so far, with the same offset functions that Do uses, so what is drawn is
 * what gets stored. FoncPers stores the clicked viewpoint first, then lets DialEditPers read it
 * back, edit it and post the commands that follow. FoncAxo has no dialog and posts its command
 * directly.
 */
#include "tools/FoncPers.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/Alerte.h"
#include "platform/ListDialogs.h"
#include "tools/LectureCoord.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "values/Unite.h"
#include "views/Couleur.h"
#include "views/Photo.h"
#include "views/TDessin.h"

namespace {

constexpr int16_t kMarqueCible = 6;
constexpr int16_t kMarqueObservateur = 2;
constexpr int32_t kCmdMarche = 32219;
constexpr int32_t kCmdSlotPerspective = 32202;
constexpr int32_t kCmdSlotAxo = 32201;
constexpr int32_t kCmdCalculPers = 27002;
constexpr int kMessageLongueurIllisible = 437;

// Packs four letters into one number, first letter highest: "cibx" gives 0x63696278. The array
// type of the parameter accepts exactly four letters and the closing zero. The casts through
// uint8_t keep a negative char from spreading ones into the higher bytes.
constexpr uint32_t Code(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
           (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

// A number typed in a field (C notation); false leaves `v` alone.
bool LireNombre(const std::string& s, double& v) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const char* debut = s.data() + i;
    const char* fin = s.data() + s.size();
    // std::from_chars does not accept a leading '+', so it is skipped here.
    if (debut < fin && *debut == '+')
        ++debut;
    double x = 0;
    const auto r = std::from_chars(debut, fin, x);
    // An empty field fails in from_chars. The isfinite test is for "inf" and "nan", which
    // from_chars reads as numbers.
    if (r.ec != std::errc() || !std::isfinite(x))
        return false;
    // Trailing spaces are allowed and other text is not: " +12.5 " gives 12.5, "12.5m" is refused.
    for (const char* p = r.ptr; p < fin; ++p)
        if (*p != ' ')
            return false;
    v = x;
    return true;
}

// A length typed in the length unit (a plain number without one); false
// leaves `v` alone.
bool LireLongueur(const std::string& s, Unite* unite, double& v) {
    if (unite == nullptr)
        return LireNombre(s, v);
    // Reads into a copy, so v changes only once the text has been accepted. A nonzero return of
    // PouceToNum counts as unreadable.
    double x = v;
    if (unite->PouceToNum(s.c_str(), &x) != 0 || !std::isfinite(x))
        return false;
    v = x;
    return true;
}

}  // namespace

// The view points a and b serve for the direction and the space points p and q for the length.
// With p = (3, 4, 0) and q = (0, 0, 0) the vector is 5 long.
XVecteur3 HauteurGlisser(TDessin* dessin, const XPoint2& a, const XPoint2& b, const XPoint3& p,
                         const XPoint3& q) {
    XVecteur3 h = FonctionT::CalculNewVecNormal(dessin, a, b);
    h.Normer((p - q).Norme());
    return h;
}

// ---------------------------------------------------------------------------

FoncPers::FoncPers(uint32_t commande) {
    fCommande = static_cast<int32_t>(commande);
    fNbClicsVoulus = commande == 27012 ? 3 : 2;
    fMemePoint = 0;
}

void FoncPers::Decalages(XVecteur3& cible, XVecteur3& observateur) {
    // Zeroed first, so that other commands, or a missing view or preferences, leave the points
    // where they were clicked.
    cible = XVecteur3(0, 0, 0);
    observateur = XVecteur3(0, 0, 0);
    TDessin* d = GetDessin();
    if (fCommande != 27000 || d == nullptr || fDoc == nullptr || fDoc->GetPreferences() == nullptr)
        return;
    const PersParam& p = *fDoc->GetPreferences()->fPersParam;
    XPoint3 o;
    XVecteur3 n;
    d->GetPlanTravail(o, n);
    // With a normal of (0, 0, 1) and distances of 100 and 170, the target rises by (0, 0, 100) and
    // the observer by (0, 0, 170).
    cible = n;
    cible.Normer(p.fDistances[0]);
    observateur = n;
    observateur.Normer(p.fDistances[1]);
}

void FoncPers::Reticule(XPoint3& c) {
    TDessin* d = GetDessin();
    if (d == nullptr)
        return;
    XVecteur3 dc, dobs;
    Decalages(dc, dobs);
    const uint32_t couleur = ColorFromClut(0);
    if (fNbClics == 0) {
        Fonction::Reticule(c);
        d->StartPath();
        // With 27000 the marker stands at the raised target and a segment joins it to the cursor;
        // otherwise the segment has no length.
        const XPoint3 bout = fCommande == 27000 ? c + dc : c;
        d->DrawSeg(c, bout, 0);
        d->DrawMarker(bout, kMarqueCible, couleur);
        d->EndPath();
        return;
    }
    XPoint3 p1 = c;
    GetPnt3(&p1, 1);
    d->StartPath();
    if (fNbClics == 1) {
        // The cursor stands for the second click. With 27012 both offsets are zero here, so the
        // outline falls back on the line from p1 to the cursor.
        const XPoint3 cible = p1 + dc, obs = c + dobs;
        d->DrawMarker(cible, kMarqueCible, couleur);
        d->DrawSeg(p1, cible, 0);
        d->DrawSeg(cible, obs, 0);
        d->DrawSeg(obs, c, 0);
        d->DrawMarker(obs, kMarqueObservateur, couleur);
    } else if (fNbClics == 2) {
        XPoint3 p2 = c;
        GetPnt3(&p2, 2);
        XPoint2 a;
        GetPnt2(&a, 2);
        // Reached by 27012 alone, which waits for a third click. The cursor stands in for that
        // click, with the same arguments in the same order as in Do.
        const XVecteur3 h = HauteurGlisser(d, a, GetLastPnt2(), c, p2);
        d->DrawSeg(p1, p1 + h, 0);
        d->DrawSeg(p2 + h, p1 + h, 0);
        d->DrawSeg(p2 + h, p2, 0);
        d->DrawMarker(p1 + h, kMarqueCible, couleur);
        d->DrawMarker(p2 + h, kMarqueObservateur, couleur);
    }
    d->EndPath();
}

int16_t FoncPers::Do() {
    TDessin* d = GetDessin();
    // Reset before the test on the view, so that the early return also leaves the tool ready for a
    // new first click.
    fNbClics = 0;
    if (d == nullptr)
        return 0;
    // A copy of the slot: what is not set below keeps its value, and nothing is stored before
    // SetPhoto.
    Photo photo = d->GetPhoto(2);
    XPoint3 p1, p2;
    GetPnt3(&p1, 1);
    GetPnt3(&p2, 2);
    XVecteur3 dc, dobs;
    if (fCommande == 27012) {
        XPoint3 p3 = p2;
        GetPnt3(&p3, 3);
        XPoint2 a, b;
        GetPnt2(&a, 2);
        GetPnt2(&b, 3);
        // One vector for both points, so the line of sight stays parallel to the line from click 1
        // to click 2.
        dc = dobs = HauteurGlisser(d, a, b, p3, p2);
    } else {
        Decalages(dc, dobs);
    }
    XPoint2 origine;
    int32_t num = 1, den = 1;
    // The scale and origin of the current view are carried over into the perspective slot.
    d->GetEchelle(origine, num, den);
    photo.SetCible(p1 + dc);
    photo.SetObs(p2 + dobs);
    photo.SetEchelle(num, den);
    photo.SetOrigine(origine);
    // Must come before the dialog, which starts from slot 2. Cancelling the record dialog
    // therefore leaves the clicked viewpoint in place.
    d->SetPhoto(2, photo);
    DialEditPers();
    fNbClics = 0;
    return 0;
}

namespace {
FoncPers::DialoguePers gDialoguePers = nullptr;
}  // namespace

void FoncPers::SetDialoguePers(DialoguePers dialogue) { gDialoguePers = dialogue; }
FoncPers::DialoguePers FoncPers::GetDialoguePers() { return gDialoguePers; }

void FoncPers::DialEditPers() {
    TDessin* d = GetDessin();
    if (d == nullptr || fDoc == nullptr || fDoc->GetPreferences() == nullptr)
        return;
    if (gDialoguePers != nullptr) {
        // The installed dialog replaces everything below, including the posted commands.
        gDialoguePers(fDoc, d);
        return;
    }
    PersParam& reglages = *fDoc->GetPreferences()->fPersParam;
    Photo photo = d->GetPhoto(2);
    const XPoint3 c = photo.GetCible(), o = photo.GetObs();
    // The coordinates are shown as the read-out shows lengths, in the
    // user's unit.
    Unite* unite = fDoc->GetBase() != nullptr ? fDoc->GetBase()->GetUniteLongeur() : nullptr;
    // Whole database units, as the read-out rounds them: a coordinate a
    // rounding error below zero shows no sign.
    auto montre = [unite](double v) { return TexteLongueur(std::rint(v) + 0.0, unite); };
    using kiv::platform::DialogField;
    std::vector<DialogField> champs;
    auto texte = [&](const char(&code)[5], double v) {
        DialogField f;
        f.id = Code(code);
        // A value of -0.2 rounds to -0.0, and adding 0.0 makes it 0.0, which shows without a minus
        // sign.
        f.text = montre(v);
        champs.push_back(f);
    };
    texte("cibx", c.x);
    texte("ciby", c.y);
    texte("cibz", c.z);
    texte("obsx", o.x);
    texte("obsy", o.y);
    texte("obsz", o.z);
    DialogField automatique;
    automatique.id = Code("auto");
    automatique.value = reglages.fAuto;
    champs.push_back(automatique);
    // A field that does not read as a length is refused by name: it shows
    // its value again and the dialog stays for the user to mend or cancel.
    // A field left as shown keeps the exact coordinate: the text is rounded
    // to the unit's step.
    struct Coordonnee {
        uint32_t code;
        const char* nom;
        // A pointer to member, so that one loop can handle x, y and z of both points.
        double XPoint3::*axe;
        bool cible;
    };
    static const Coordonnee kCoordonnees[] = {
        {Code("cibx"), "target's x", &XPoint3::x, true},   {Code("ciby"), "target's y", &XPoint3::y, true},
        {Code("cibz"), "target's height", &XPoint3::z, true}, {Code("obsx"), "observer's x", &XPoint3::x, false},
        {Code("obsy"), "observer's y", &XPoint3::y, false}, {Code("obsz"), "observer's height", &XPoint3::z, false},
    };
    XPoint3 cible = c, obs = o;
    for (;;) {
        std::string nom;
        // Cancelling leaves before the switch or the slot is written. The list of fields outlives
        // each round, so the accepted entries are still there when the dialog comes back.
        if (!kiv::platform::GetListDialogs().EditRecord(fDoc, kModeleDialogue, nom, 0, champs))
            return;
        // Each round starts again from the exact coordinates, so a field put back to its first
        // text also gets its exact value back.
        cible = c;
        obs = o;
        const Coordonnee* illisible = nullptr;
        for (const Coordonnee& k : kCoordonnees) {
            XPoint3& point = k.cible ? cible : obs;
            double& v = point.*k.axe;
            DialogField* f = kiv::platform::FindField(champs, k.code);
            if (f == nullptr || f->text == montre(v))
                continue;
            if (!LireLongueur(f->text, unite, v)) {
                // A failed reading leaves v alone, so this shows the starting value. Each
                // unreadable field is restored this way, but the alert names just the first in
                // table order.
                f->text = montre(v);
                if (illisible == nullptr)
                    illisible = &k;
            }
        }
        if (illisible == nullptr)
            break;
        Alerte(kMessageLongueurIllisible, illisible->nom);
    }
    // Written once the coordinates have been read, so a refused entry followed by Cancel changes
    // no setting.
    if (DialogField* f = kiv::platform::FindField(champs, Code("auto")))
        reglages.fAuto = f->value != 0 ? 1 : 0;
    // An observer on the target has no line of sight: the slot keeps the
    // clicked viewpoint.
    if (cible != obs) {
        photo.SetCible(cible);
        photo.SetObs(obs);
        d->SetPhoto(2, photo);
    }
    // Posted after the slot is written, and also when target and observer coincide, in which case
    // the slot still holds the clicked viewpoint.
    fDoc->PostCommand(kCmdMarche);
    fDoc->PostCommand(kCmdSlotPerspective);
    if (reglages.fAuto == 0)
        fDoc->PostCommand(kCmdCalculPers);
}

// ---------------------------------------------------------------------------

FoncAxo::FoncAxo(uint32_t commande) {
    fCommande = static_cast<int32_t>(commande);
    fNbClicsVoulus = 3;
    fMemePoint = 1;
}

void FoncAxo::Reticule(XPoint3& c) {
    TDessin* d = GetDessin();
    if (d == nullptr)
        return;
    const uint32_t couleur = ColorFromClut(0);
    if (fNbClics == 0) {
        Fonction::Reticule(c);
        d->StartPath();
        d->DrawMarker(c, kMarqueCible, couleur);
        d->EndPath();
        return;
    }
    XPoint3 p1 = c;
    GetPnt3(&p1, 1);
    d->StartPath();
    if (fNbClics == 1) {
        d->DrawSeg(p1, c, 0);
        d->DrawMarker(p1, kMarqueCible, couleur);
        d->DrawMarker(c, kMarqueObservateur, couleur);
    } else if (fNbClics == 2) {
        XPoint3 p2 = c;
        GetPnt3(&p2, 2);
        XPoint2 a;
        GetPnt2(&a, 2);
        // The height raises the observer and leaves the target at p1, unlike 27012, where both
        // rise.
        const XVecteur3 h = HauteurGlisser(d, a, GetLastPnt2(), c, p2);
        d->DrawMarker(p1, kMarqueCible, couleur);
        d->DrawSeg(p2 + h, p1, 0);
        d->DrawMarker(p2 + h, kMarqueObservateur, couleur);
        d->DrawSeg(p2 + h, p2, 0);
    }
    d->EndPath();
}

int16_t FoncAxo::Do() {
    TDessin* d = GetDessin();
    fNbClics = 0;
    if (d == nullptr)
        return 0;
    XPoint3 p1, p2, p3;
    GetPnt3(&p1, 1);
    GetPnt3(&p2, 2);
    GetPnt3(&p3, 3);
    XPoint2 a, b;
    GetPnt2(&a, 2);
    GetPnt2(&b, 3);
    const XPoint3 obs = p2 + HauteurGlisser(d, a, b, p3, p2);
    // With the observer on the target there is no viewing direction: the slot stays as it was and
    // no command is posted.
    if (obs == p1)
        return 0;
    Photo photo = d->GetPhoto(1);
    photo.SetCible(p1);
    photo.SetObs(obs);
    // Stored before the command is posted, so that the slot is up to date when the command runs.
    d->SetPhoto(1, photo);
    if (fDoc != nullptr)
        fDoc->PostCommand(kCmdSlotAxo);
    return 0;
}
