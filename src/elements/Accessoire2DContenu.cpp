// What a 2D insert shows: its content computed from the library drawing,
// the constructions from history, the fitting into the clip outline, and
// its drawing and explosion.
#include <algorithm>
#include <cmath>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/Historique.h"
#include "database/ProcAction.h"
#include "database/ProcDessin.h"
#include "database/ProcExplose.h"
#include "database/SelectionBDD.h"
#include "database/ServicesBDD.h"
#include "elements/Accessoire2D.h"

#include "database/ProcDessin.h"
#include "platform/ImagesExternes.h"
#include "values/ParamServices.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Pixels and PDF units become database lengths at 90 per 2.54.
constexpr double kParUnite = 90.0 / 2.54;

// Histories give angles in thousandths of a degree, the insert keeps radians: 90000 becomes
// 1.5708.
double Radians(double milliemesDeDegre) {
    return milliemesDeDegre / 1000.0 / 180.0 * kPi;
}

// Truncates toward zero; a value outside the range of a short gives 0, so 12.9 becomes 12 and
// 40000 becomes 0. The negated test sends NaN to 0 as well.
int16_t Entier(double v) {
    if (!(v > -32768.0 && v < 32768.0))
        return 0;
    return int16_t(v);
}

}  // namespace

// --- constructions ---

int16_t Accessoire2D::ExecuteHisto(Historique* h) {
    int16_t code = -1;
    switch (h->GetNumFonction()) {
        case kAuPoint:
            code = FCreaAcces2D(h);
            break;
        case kDansRectangle:
            code = FCreaAcces2DFit(h);
            break;
        default:
            return -1;
    }
    // Asked after the construction, since kDansRectangle turns on kClip and the history lies
    // behind the outline. The used size stays as it was when the history's end would pass the
    // record's room.
    const uint64_t fin = uint64_t(GetHistoriquePos()) + h->GetTaille();
    if (fin <= tailleMax)
        taille = uint32_t(fin);
    return code;
}

// One point, then scale in thousandths, angle, drawing, setting and section: 500 and 90000 give
// half size and a quarter turn. The codes are ORed, so one failed read makes the result non-zero.
int16_t Accessoire2D::FCreaAcces2D(Historique* h) {
    double p[5] = {};
    int16_t err = h->GetPt(&fOrigine, 1, fBase);
    for (uint32_t i = 0; i < 5; ++i)
        err |= h->GetParam(&p[i], i + 1);
    fEchelle = p[0] / 1000.0;
    fOrientation = Radians(p[1]);
    fNumDessin = Entier(p[2]);
    fNumReglage = Entier(p[3]);
    fNumCoupe = Entier(p[4]);
    Modified();
    return err;
}

// The scale is not a parameter: FitToClip derives it from the outline. Points and parameters go
// into locals first, so a record too small is refused before a field of the insert changes.
int16_t Accessoire2D::FCreaAcces2DFit(Historique* h) {
    XPoint3 P, Q;
    double p[4] = {};
    int16_t err = h->GetPt(&P, 1, fBase);
    err |= h->GetPt(&Q, 2, fBase);
    for (uint32_t i = 0; i < 4; ++i)
        err |= h->GetParam(&p[i], i + 1);
    // The outline needs its room in the record.
    if (tailleMax < sizeof(Accessoire2D) + sizeof(ClipAccessoire2D) + h->GetTaille())
        return -1;
    // The corners run round the rectangle, so that joining neighbours gives its sides: P (0, 0)
    // and Q (4, 2) give (0, 0), (0, 2), (4, 2), (4, 0).
    const XPoint3 coins[4] = {P, XPoint3(P.x, Q.y, P.z), Q, XPoint3(Q.x, P.y, P.z)};
    fOrigine = XPoint3((P.x + Q.x) / 2.0, (P.y + Q.y) / 2.0, (P.z + Q.z) / 2.0);
    fOrientation = Radians(p[0]);
    fNumDessin = Entier(p[1]);
    fNumReglage = Entier(p[2]);
    fNumCoupe = Entier(p[3]);
    // The flag comes first: GetClipAccessoire2D() returns null without it, and the outline is
    // built in place at the address it returns.
    FlagON(kClip);
    ::new (static_cast<void*>(GetClipAccessoire2D())) ClipAccessoire2D();
    GetClipAccessoire2D()->IClipAccessoire2D(4, coins);
    Modified();
    // The result is not passed on: when the content cannot be fitted, the insert keeps its former
    // scale and stands at the rectangle's middle.
    FitToClip();
    return err;
}

// --- content ---

bool Accessoire2D::UsePers() {
    BaseDD* bib = GetBibliotheque();
    int32_t genre = 0, type = 0;
    if (bib == nullptr || !GetServicesAccessoire2D().GetGenreDessin(bib, fNumDessin, genre, type))
        return false;
    return genre != 0 || type != 0;
}

void Accessoire2D::RecalculPers() {
    // The field is tested directly, because GetAccBase() would build a missing content. An
    // external picture has no content to compute.
    if (fAccBase == nullptr || fBib == 0 || !GetURLFromImageExt().empty())
        return;
    BaseDD* bib = GetBibliotheque();
    if (bib == nullptr)
        return;
    ServicesAccessoire2D& services = GetServicesAccessoire2D();
    int32_t genre = 0, type = 0;
    if (!services.GetGenreDessin(bib, fNumDessin, genre, type))
        return;
    // The cast through uint16_t keeps a negative number within 16 bits: -1 is passed as 65535, not
    // as 4294967295.
    kiv::database::ShowOnlyDrawingAndLayer(bib, uint32_t(uint16_t(fNumDessin)), uint32_t(uint16_t(fNumReglage)));
    if (genre == 0 && type == 0) {
        // A plain view: a copy of the library's elements; the date records
        // computed projections only.
        bib->LClone(fAccBase);
        kiv::database::DeselectAll(bib, nullptr, false);
        kiv::database::DeselectAll(fAccBase, nullptr, false);
        bib->Unlock();
        fAccBase->Unlock();
        return;
    }
    if (services.CalculerProjection(*this, bib, fAccBase) == 0)
        fDate.Now();
}

bool Accessoire2D::TailleImageExterne(const std::filesystem::path& fichier, double& largeur, double& hauteur,
                                      int32_t& page) {
    kiv::platform::ImagesExternes& images = kiv::platform::GetImagesExternes();
    double w = 0.0, h = 0.0;
    page = 0;
    if (EstPDF(fichier)) {
        const int32_t n = images.NbPagesPDF(fichier);
        if (n <= 0)
            return false;
        // For a PDF the drawing number is the page, brought into the file's range: with 5 pages,
        // 12 shows page 5, and 0 or a negative number shows page 1.
        page = std::min<int32_t>(fNumDessin, n);
        if (page <= 0)
            page = 1;
        if (!images.TaillePagePDF(fichier, page, Is(kSansCouleur), w, h))
            return false;
    } else {
        int32_t pw = 0, ph = 0;
        if (!images.TaillePixels(fichier, pw, ph))
            return false;
        w = pw;
        h = ph;
    }
    // The negated comparisons refuse NaN as well as zero and negative sizes; FitToClip divides by
    // extents made from these.
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
        return false;
    largeur = w * kParUnite;
    hauteur = h * kParUnite;
    return true;
}

// Measures the box to fill, then what is shown at scale 1 in its present orientation, and takes
// the smaller of the two ratios, so that the whole fits and keeps its proportions. A picture is
// centred on its origin; a content needs a correction for where its own middle lies.
int16_t Accessoire2D::FitToClip() {
    if (GetClipAccessoire2D() == nullptr)
        return -1;
    const std::filesystem::path image = GetURLFromImageExt();
    XPoint3 min, max;
    if (!image.empty()) {
        double W = 0.0, H = 0.0;
        int32_t page = 0;
        if (!TailleImageExterne(image, W, H, page)) {
            Modified();
            return 0;
        }
        CalculEncombrement();
        GetEncombrement(&min, &max);
        fOrigine = XPoint3((min.x + max.x) / 2.0, (min.y + max.y) / 2.0, (min.z + max.z) / 2.0);
        const double dx = max.x - min.x, dy = max.y - min.y;
        const double a = std::fabs(fOrientation);
        // Extents of the turned picture, for a turn of up to a quarter either way. A picture of
        // 200 x 100 turned by 90 degrees measures 100 x 200; in a box of 300 x 300 the ratios are
        // 3 and 1.5, so the scale is 1.5.
        const double ew = std::cos(a) * W + std::sin(a) * H;
        const double eh = std::sin(a) * W + std::cos(a) * H;
        fEchelle = std::min(std::fabs(dx / ew), std::fabs(dy / eh));
        Modified();
        return 0;
    }
    BaseDD* contenu = GetAccBase();
    if (contenu == nullptr)
        return -1;
    CalculEncombrement();
    GetEncombrement(&min, &max);
    const XPoint3 C((min.x + max.x) / 2.0, (min.y + max.y) / 2.0, (min.z + max.z) / 2.0);
    const double dx = max.x - min.x, dy = max.y - min.y;
    // The content's box turned only: scale 1 and origin (0, 0, 0).
    const double echelle = fEchelle;
    const XPoint3 origine = fOrigine;
    // GetMatriceTrans reads these two fields, so they are overwritten for the measurement and put
    // back after it; a return added in between would lose the insert's placement.
    fEchelle = 1.0;
    fOrigine = XPoint3(0.0, 0.0, 0.0);
    TMatrice4 m;
    GetMatriceTrans(&m);
    EtatMatrice etat;
    PoserContenu(etat, m);
    XPoint3 a, b;
    const bool plein = contenu->GetNbElem() != 0;
    contenu->CalculEncombrement(true);
    contenu->GetEncombrement(&a, &b);
    ReposerContenu(etat);
    fEchelle = echelle;
    fOrigine = origine;
    const double w = b.x - a.x, h = b.y - a.y;
    if (!plein || !(w > 0.0) || !(h > 0.0))
        return -1;
    const XPoint3 K((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
    // A turned point q lands at origin + g * q, so the origin C - g * K brings the middle K onto
    // C. With dx = 400, dy = 300 and a content of 100 x 100, g is 3; K.x = 50 and C.x = 200 give
    // an origin x of 50.
    const double g = std::min(dx / w, dy / h);
    fEchelle = g;
    fOrigine.x = C.x - g * K.x;
    fOrigine.y = C.y - g * K.y;
    Modified();
    return 0;
}

// --- visitors and drawing ---

bool Accessoire2D::ImagePlacee(kiv::database::DessinBDD::ImageExterne& img, std::string& chemin) {
    const std::filesystem::path image = GetURLFromImageExt();
    double W = 0.0, H = 0.0;
    int32_t page = 0;
    if (image.empty() || !TailleImageExterne(image, W, H, page))
        return false;
    chemin = image.string();
    // Only a pointer into the caller's string is stored: chemin must stay alive and unchanged as
    // long as img is used.
    img.fichier = chemin.c_str();
    img.page = page;
    GetOrigine(&img.centre);
    img.orientation = fOrientation;
    img.largeur = W * fEchelle;
    img.hauteur = H * fEchelle;
    img.media = Is(kSansCouleur);
    // The page is 0 for a picture, so kSansTexte has an effect here on PDF pages only.
    img.multiplier = page != 0 && Is(kSansTexte);
    return true;
}

int16_t Accessoire2D::DoExplosion(ProcAction& visitor) {
    const bool externe = !GetURLFromImageExt().empty();
    // A picture or a PDF page goes to a drawing visitor as a picture (an
    // OpenGL view draws it in its display list); other visitors get nothing.
    if (auto* dessin = dynamic_cast<ProcDessin*>(&visitor); externe && dessin != nullptr) {
        std::string chemin;
        kiv::database::DessinBDD::ImageExterne img;
        if (!ImagePlacee(img, chemin))
            return 0;
        // Clipped to its outline, as on screen.
        XPoint3 outline[ClipAccessoire2D::kNbPoints];
        if (ClipAccessoire2D* clip = GetClipAccessoire2D()) {
            for (uint32_t i = 0; i < ClipAccessoire2D::kNbPoints; ++i) {
                outline[i] = clip->GetPt(i);
                if (fBase != nullptr)
                    fBase->TransformePt(&outline[i]);
            }
            // Points to a local array, so the visitor can use the outline only during ActionImage.
            img.clip = outline;
            img.nbClip = int(ClipAccessoire2D::kNbPoints);
        }
        dessin->ActionImage(img);
        return 0;
    }
    BaseDD* contenu = externe ? nullptr : GetAccBase();
    if (contenu == nullptr)
        return 0;
    TMatrice4 m;
    GetMatriceTrans(&m);
    EtatMatrice etat;
    // The content carries its placement only while the visitor walks through it; ReposerContenu
    // must follow on the same state to give back the matrix it had.
    PoserContenu(etat, m);
    kiv::database::Do(contenu, visitor);
    ReposerContenu(etat);
    return 0;
}

int16_t Accessoire2D::DoExplosionClip(ProcAction& visitor) {
    ClipAccessoire2D* clip = GetClipAccessoire2D();
    if (clip == nullptr || !Is(kMontrerClip))
        return 0;
    visitor.ActionPlume(uint32_t(int32_t(fTexture)), uint32_t(int32_t(fEpaisseur)),
                        GetCouleur(visitor.GetCouleurPropre()), GetPattern());
    XPoint3 p[ClipAccessoire2D::kNbPoints];
    for (uint32_t i = 0; i < ClipAccessoire2D::kNbPoints; ++i) {
        p[i] = clip->GetPt(i);
        if (fBase != nullptr)
            fBase->TransformePt(&p[i]);
    }
    for (uint32_t i = 0; i < ClipAccessoire2D::kNbPoints; ++i)
        visitor.ActionSeg(p[i], p[(i + 1) % ClipAccessoire2D::kNbPoints]);
    return 0;
}

void Accessoire2D::Trace(TDessin* dessin) {
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    auto& services = kiv::database::GetServicesTrace();
    const bool choisi = Is(ElemFlag::kSelection);
    XPoint3 lo, hi;
    const std::filesystem::path image = GetURLFromImageExt();
    BaseDD* contenu = image.empty() ? GetAccBase() : nullptr;
    std::string chemin;
    kiv::database::DessinBDD::ImageExterne img;
    const bool imageLisible = !image.empty() && ImagePlacee(img, chemin);
    // Neither a content nor a readable picture: the insert's box is drawn instead, so that it can
    // still be seen on screen.
    if (contenu == nullptr && !imageLisible) {
        contexte->SelectPen(0, 0, choisi ? services.CouleurSelection() : kiv::values::CouleurPalette(0));
        GetEncombrement(&lo, &hi);
        kiv::database::GetServicesBDD().TraceBoite(dessin, lo, hi);
        return;
    }
    if (contenu != nullptr && fBase != nullptr)
        contenu->SetCouleurForcee(fBase->CouleurForcee() ? 1 : 0, fBase->GetCouleurForcee());
    if (Is(ElemFlag::kSimplifie)) {
        GetEncombrement(&lo, &hi);
        kiv::database::GetServicesBDD().TraceBoite(dessin, lo, hi);
    } else {
        ClipAccessoire2D* clip = GetClipAccessoire2D();
        XPoint3 outline[ClipAccessoire2D::kNbPoints];
        if (clip != nullptr) {
            for (uint32_t i = 0; i < ClipAccessoire2D::kNbPoints; ++i) {
                outline[i] = clip->GetPt(i);
                if (fBase != nullptr)
                    fBase->TransformePt(&outline[i]);
            }
        }
        // Remembers whether the clip was really opened, because FinClip may only close one that
        // was.
        const bool clippe = clip != nullptr && contexte->DebutClip(outline, int(ClipAccessoire2D::kNbPoints));
        if (imageLisible) {
            contexte->DrawImageExterne(img);
        } else {
            TMatrice4 m;
            GetMatriceTrans(&m);
            EtatMatrice etat;
            PoserContenu(etat, m);
            contexte->SetNewClip(1);
            contenu->Trace(dessin, nullptr, 0);
            ReposerContenu(etat);
        }
        if (clippe)
            contexte->FinClip();
        // Drawn after FinClip, so that the outline's own line is not cut by the clip. The call
        // takes the stored points and transforms them itself; the array above is already
        // transformed.
        if (clip != nullptr && Is(kMontrerClip)) {
            contexte->SelectPen(fTexture, fEpaisseur, GetCouleur(0));
            clip->Trace(fBase, dessin);
        }
    }
    if (choisi) {
        contexte->SelectPen(0, 0, services.CouleurSelection());
        GetEncombrement(&lo, &hi);
        kiv::database::GetServicesBDD().TraceBoite(dessin, lo, hi);
    }
}
