#include "exchange/SurfacePICT.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <QImage>

#include "platform/MacRoman.h"

namespace kiv::exchange {

namespace {

// 72 dots an inch, in fixed point.
constexpr uint32_t kResolution72 = 0x00480000;
// A polygon's size is a 16-bit count of bytes: 10 + 4 a point.
constexpr int kPointsPolygoneMax = (32767 - 10) / 4;
// A text is at most 255 characters long.
constexpr int kCaracteresMax = 255;

// The format's coordinates are 16-bit: what reaches beyond this limit is cut
// at it, so that what shows in the frame keeps its place and direction.
constexpr double kLimite = 32767.0;

bool DansLimite(double x, double y) {
    return std::abs(x) <= kLimite && std::abs(y) <= kLimite;
}

// Cuts the segment to the square of the limit (Liang-Barsky); false when
// nothing of it lies within.
bool CouperSegment(double& x0, double& y0, double& x1, double& y1) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + kLimite, kLimite - x0, y0 + kLimite, kLimite - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const double ax = x0, ay = y0;
    if (t1 < 1.0) {
        x1 = ax + t1 * dx;
        y1 = ay + t1 * dy;
    }
    if (t0 > 0.0) {
        x0 = ax + t0 * dx;
        y0 = ay + t0 * dy;
    }
    return true;
}

// Cuts the polygon (x, y pairs) to the square of the limit, one side after
// another (Sutherland-Hodgman), into sortie; tampon is scratch.
void CouperPolygone(const double* xy, int n, std::vector<double>& sortie, std::vector<double>& tampon) {
    sortie.assign(xy, xy + 2 * size_t(n));
    for (int cote = 0; cote < 4; ++cote) {
        const int axe = cote / 2;
        const double signe = cote % 2 == 0 ? -1.0 : 1.0;
        // Inside: signe * coordinate <= limit.
        const auto dedans = [&](size_t i) { return signe * sortie[i + size_t(axe)] <= kLimite; };
        tampon.clear();
        const size_t m = sortie.size() / 2;
        for (size_t k = 0; k < m; ++k) {
            const size_t a = 2 * ((k + m - 1) % m), b = 2 * k;
            const bool da = dedans(a), db = dedans(b);
            if (da != db) {
                const double va = sortie[a + size_t(axe)], vb = sortie[b + size_t(axe)];
                const double t = (signe * kLimite - va) / (vb - va);
                const double x = sortie[a] + t * (sortie[b] - sortie[a]);
                const double y = sortie[a + 1] + t * (sortie[b + 1] - sortie[a + 1]);
                tampon.push_back(axe == 0 ? signe * kLimite : x);
                tampon.push_back(axe == 1 ? signe * kLimite : y);
            }
            if (db) {
                tampon.push_back(sortie[b]);
                tampon.push_back(sortie[b + 1]);
            }
        }
        sortie.swap(tampon);
        if (sortie.empty())
            return;
    }
}

int16_t Coordonnee(double v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

void Mot(std::vector<uint8_t>& o, int32_t v) {
    o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    o.push_back(static_cast<uint8_t>(v & 0xFF));
}

void Long(std::vector<uint8_t>& o, uint32_t v) {
    Mot(o, static_cast<int32_t>(v >> 16));
    Mot(o, static_cast<int32_t>(v & 0xFFFF));
}

void Rect(std::vector<uint8_t>& o, int32_t haut, int32_t gauche, int32_t bas, int32_t droite) {
    Mot(o, haut);
    Mot(o, gauche);
    Mot(o, bas);
    Mot(o, droite);
}

void Couleur(std::vector<uint8_t>& o, uint16_t op, uint32_t rgb) {
    Mot(o, op);
    Mot(o, static_cast<int32_t>(((rgb >> 16) & 0xFF) * 257));
    Mot(o, static_cast<int32_t>(((rgb >> 8) & 0xFF) * 257));
    Mot(o, static_cast<int32_t>((rgb & 0xFF) * 257));
}

// The picture's start: size (patched at the end), frame, version, header,
// clip to the frame, white background and black foreground.
void Debut(std::vector<uint8_t>& o, int32_t largeur, int32_t hauteur) {
    Mot(o, 0);
    Rect(o, 0, 0, hauteur, largeur);
    Mot(o, pict::kVersion);
    Mot(o, 0x02FF);
    Mot(o, pict::kHeaderOp);
    Mot(o, 0xFFFE);  // version -2
    Mot(o, 0);
    Long(o, kResolution72);
    Long(o, kResolution72);
    Rect(o, 0, 0, hauteur, largeur);
    Long(o, 0);
    Mot(o, pict::kClipRgn);
    Mot(o, 10);
    Rect(o, 0, 0, hauteur, largeur);
    Couleur(o, pict::kRGBBkCol, 0xFFFFFF);
    Couleur(o, pict::kRGBFgCol, 0x000000);
}

// The end opcode, and the size's low 16 bits in the first word.
void Fin(std::vector<uint8_t>& o) {
    if (o.size() % 2 != 0)
        o.push_back(0);
    Mot(o, pict::kOpEndPic);
    o[0] = static_cast<uint8_t>((o.size() >> 8) & 0xFF);
    o[1] = static_cast<uint8_t>(o.size() & 0xFF);
}

}  // namespace

void PackBits(const uint8_t* octets, size_t n, std::vector<uint8_t>& sortie) {
    size_t i = 0;
    while (i < n) {
        // A run of three or more equal bytes (at most 128).
        size_t r = 1;
        while (i + r < n && r < 128 && octets[i + r] == octets[i])
            ++r;
        if (r >= 3) {
            sortie.push_back(static_cast<uint8_t>(257 - r));
            sortie.push_back(octets[i]);
            i += r;
            continue;
        }
        // Literal bytes up to the next run of three (at most 128).
        size_t j = i;
        while (j < n && j - i < 128) {
            if (j + 2 < n && octets[j] == octets[j + 1] && octets[j] == octets[j + 2])
                break;
            ++j;
        }
        sortie.push_back(static_cast<uint8_t>(j - i - 1));
        sortie.insert(sortie.end(), octets + i, octets + j);
        i = j;
    }
}

std::vector<uint8_t> ImagePICT(const QImage& source) {
    std::vector<uint8_t> o;
    // The pixel map's row size is held in 14 bits: 4095 pixels of four bytes.
    if (source.isNull() || source.width() > 4095 || source.height() > 32767)
        return o;
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int l = image.width(), h = image.height();
    const int32_t octetsLigne = l * 4;
    o.reserve(size_t(l) * size_t(h) * 3 / 2 + 256);
    Debut(o, l, h);
    // Rows shorter than 8 bytes are not packed.
    const bool paquets = octetsLigne >= 8;
    Mot(o, pict::kDirectBitsRect);
    Long(o, 0x000000FF);  // base address of direct pixels
    Mot(o, 0x8000 | octetsLigne);
    Rect(o, 0, 0, h, l);
    Mot(o, 0);                   // version
    Mot(o, paquets ? 4 : 1);     // one plane a component, or none
    Long(o, 0);                  // packed size
    Long(o, kResolution72);
    Long(o, kResolution72);
    Mot(o, 16);                  // direct pixels
    Mot(o, 32);                  // bits a pixel
    Mot(o, paquets ? 3 : 4);     // components
    Mot(o, 8);                   // bits a component
    Long(o, 0);                  // plane bytes
    Long(o, 0);                  // colour table
    Long(o, 0);                  // reserved
    Rect(o, 0, 0, h, l);         // source
    Rect(o, 0, 0, h, l);         // destination
    Mot(o, 0);                   // copy
    std::vector<uint8_t> composantes(size_t(l) * 3);
    std::vector<uint8_t> ligne;
    ligne.reserve(composantes.size() + composantes.size() / 64 + 4);
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!paquets) {
            for (int x = 0; x < l; ++x) {
                o.push_back(0);
                o.push_back(static_cast<uint8_t>(qRed(px[x])));
                o.push_back(static_cast<uint8_t>(qGreen(px[x])));
                o.push_back(static_cast<uint8_t>(qBlue(px[x])));
            }
            continue;
        }
        // The reds of the row, then the greens, then the blues.
        for (int x = 0; x < l; ++x) {
            composantes[size_t(x)] = static_cast<uint8_t>(qRed(px[x]));
            composantes[size_t(l + x)] = static_cast<uint8_t>(qGreen(px[x]));
            composantes[size_t(2 * l + x)] = static_cast<uint8_t>(qBlue(px[x]));
        }
        ligne.clear();
        PackBits(composantes.data(), composantes.size(), ligne);
        // The row's byte count: one byte for rows of at most 250 bytes.
        if (octetsLigne > 250)
            Mot(o, static_cast<int32_t>(ligne.size()));
        else
            o.push_back(static_cast<uint8_t>(ligne.size()));
        o.insert(o.end(), ligne.begin(), ligne.end());
    }
    Fin(o);
    return o;
}

// The vector picture --------------------------------------------------------

SurfacePICT::SurfacePICT(int16_t largeur, int16_t hauteur) {
    fOctets.reserve(64 * 1024);
    fChemin.reserve(64);
    Debut(fOctets, largeur, hauteur);
}

const std::vector<uint8_t>& SurfacePICT::Terminer() {
    if (!fTermine) {
        fTermine = true;
        Tracer();
        Fin(fOctets);
    }
    return fOctets;
}

void SurfacePICT::Op(uint16_t op) {
    Aligner();
    Mot(op);
}
void SurfacePICT::Mot(int32_t v) { kiv::exchange::Mot(fOctets, v); }
void SurfacePICT::Long(uint32_t v) { kiv::exchange::Long(fOctets, v); }
void SurfacePICT::Point(double x, double y) {
    Mot(Coordonnee(y));
    Mot(Coordonnee(x));
}
void SurfacePICT::Rectangle(double gauche, double haut, double droite, double bas) {
    Rect(fOctets, Coordonnee(haut), Coordonnee(gauche), Coordonnee(bas), Coordonnee(droite));
}
void SurfacePICT::Aligner() {
    if (fOctets.size() % 2 != 0)
        fOctets.push_back(0);
}

void SurfacePICT::Couleur(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    if (rgb == fCouleurEcrite)
        return;
    Aligner();
    kiv::exchange::Couleur(fOctets, pict::kRGBFgCol, rgb);
    fCouleurEcrite = rgb;
}

void SurfacePICT::Plume() {
    Couleur(fCouleur);
    if (fTaillePlume != fTaillePlumeEcrite) {
        Op(pict::kPnSize);
        Mot(fTaillePlume);
        Mot(fTaillePlume);
        fTaillePlumeEcrite = fTaillePlume;
    }
}

void SurfacePICT::SetEpaisseur(double epaisseur) {
    fTaillePlume = std::isfinite(epaisseur) ? int32_t(std::clamp(std::lround(epaisseur), 1L, 255L)) : 1;
}

void SurfacePICT::SetCouleur(uint32_t rgb) { fCouleur = rgb & 0xFFFFFF; }

void SurfacePICT::DebutChemin() { fChemin.clear(); }

void SurfacePICT::Deplacer(double, double) {}

void SurfacePICT::Ligne(double x0, double y0, double x1, double y1) {
    fChemin.push_back({x0, y0, x1, y1, 0.0, false});
}

void SurfacePICT::Arc(double cx, double cy, double rayon, double debut, double fin) {
    fChemin.push_back({cx, cy, rayon, debut, fin, true});
}

void SurfacePICT::Tracer() {
    if (fChemin.empty())
        return;
    fDessine = true;
    Plume();
    for (const Morceau& m : fChemin) {
        if (m.arc) {
            ArcOuCordes(m);
            continue;
        }
        SegmentTirete(m.x0, m.y0, m.x1, m.y1);
    }
    fChemin.clear();
    fSuite = false;
}

void SurfacePICT::SetTirets(const float* longueurs, int n) {
    fNbTirets = 0;
    fPeriode = 0.0;
    for (int i = 0; i < n && i < kTiretsMax; ++i) {
        const double l = longueurs[i];
        fTirets[fNbTirets++] = std::isfinite(l) && l > 0.0 ? l : 0.0;
        fPeriode += fTirets[fNbTirets - 1];
    }
    // An odd count repeats once (drawn and skipped swap); a period under a
    // unit, or an empty one, is a solid line.
    if (fNbTirets % 2 != 0 && fNbTirets * 2 <= kTiretsMax) {
        for (int i = 0; i < fNbTirets; ++i)
            fTirets[fNbTirets + i] = fTirets[i];
        fNbTirets *= 2;
        fPeriode *= 2;
    }
    if (fNbTirets % 2 != 0 || fPeriode < 1.0)
        fNbTirets = 0, fPeriode = 0.0;
}

void SurfacePICT::SegmentTirete(double x0, double y0, double x1, double y1) {
    double a0 = x0, b0 = y0, a1 = x1, b1 = y1;
    const bool visible = CouperSegment(a0, b0, a1, b1);
    if (fPeriode <= 0.0) {
        if (visible)
            SegmentCoupe(a0, b0, a1, b1);
        return;
    }
    if (!fSuite || x0 != fFinX || y0 != fFinY)
        fPhase = 0.0;
    fSuite = true;
    fFinX = x1;
    fFinY = y1;
    const double longueur = std::hypot(x1 - x0, y1 - y0);
    const double phaseDebut = fPhase;
    fPhase = std::isfinite(longueur) ? std::fmod(fPhase + longueur, fPeriode) : 0.0;
    if (!visible || !(longueur > 0.0))
        return;
    // The part within the format's coordinates, as distances from (x0, y0).
    const double ux = (x1 - x0) / longueur, uy = (y1 - y0) / longueur;
    const double debut = std::hypot(a0 - x0, b0 - y0), fin = std::hypot(a1 - x0, b1 - y0);
    // Where the pattern stands at the visible part's start.
    double p = std::fmod(phaseDebut + debut, fPeriode);
    int i = 0;
    while (p >= fTirets[i]) {
        p -= fTirets[i];
        i = (i + 1) % fNbTirets;
    }
    double d = debut;
    while (d < fin) {
        const double e = std::min(fin, d + fTirets[i] - p);
        if (i % 2 == 0 && e > d)
            SegmentCoupe(x0 + ux * d, y0 + uy * d, x0 + ux * e, y0 + uy * e);
        d = e;
        p = 0.0;
        i = (i + 1) % fNbTirets;
    }
}

void SurfacePICT::ArcOuCordes(const Morceau& m) {
    const double cx = m.x0, cy = m.y0, r = m.x1;
    double balayage = m.fin - m.y1;
    if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(m.y1) ||
        !std::isfinite(balayage) || balayage == 0.0)
        return;
    // Counter-clockwise from the start: a negative sweep modulo a turn, more
    // than a turn the whole circle (as on the screen).
    constexpr double k2Pi = 2 * std::numbers::pi;
    if (balayage < 0.0)
        balayage = std::fmod(balayage, k2Pi);
    if (balayage < 0.0)
        balayage += k2Pi;
    balayage = std::min(balayage, k2Pi);
    if (balayage == 0.0)
        return;
    const double debut = std::fmod(m.y1, k2Pi);
    if (fPeriode <= 0.0 && DansLimite(cx - r, cy - r) && DansLimite(cx + r, cy + r)) {
        // Angles of the format: degrees, clockwise from straight up.
        constexpr double kDegres = 180.0 / std::numbers::pi;
        long depart = std::lround(90.0 - debut * kDegres) % 360;
        if (depart < 0)
            depart += 360;
        Op(pict::kFrameArc);
        Rectangle(cx - r, cy - r, cx + r, cy + r);
        Mot(static_cast<int16_t>(depart));
        Mot(static_cast<int16_t>(-std::lround(balayage * kDegres)));
        fPlumeX = fPlumeY = INT32_MIN;
        return;
    }
    // A dashed arc, or a circle beyond the format's coordinates: its chords,
    // within half a unit of the arc, cut to the limit.
    constexpr int kCordesMax = 8192;
    const double pas = 2.0 * std::acos(std::max(-1.0, 1.0 - 0.5 / r));
    const int n = std::clamp(static_cast<int>(std::ceil(balayage / pas)), 1, kCordesMax);
    double xa = cx + r * std::cos(debut), ya = cy - r * std::sin(debut);
    for (int i = 1; i <= n; ++i) {
        const double a = debut + balayage * i / n;
        const double xb = cx + r * std::cos(a), yb = cy - r * std::sin(a);
        SegmentTirete(xa, ya, xb, yb);
        xa = xb;
        ya = yb;
    }
}

void SurfacePICT::SegmentCoupe(double x0d, double y0d, double x1d, double y1d) {
    const int16_t x0 = Coordonnee(x0d), y0 = Coordonnee(y0d);
    if (x0 == fPlumeX && y0 == fPlumeY) {
        Op(pict::kLineFrom);
    } else {
        Op(pict::kLine);
        Mot(y0);
        Mot(x0);
    }
    const int16_t x1 = Coordonnee(x1d), y1 = Coordonnee(y1d);
    Mot(y1);
    Mot(x1);
    fPlumeX = x1;
    fPlumeY = y1;
}

void SurfacePICT::RemplirPolygone(const double* xy, int n) {
    if (n < 3)
        return;
    for (int i = 0; i < 2 * n; ++i)
        if (!std::isfinite(xy[i]))
            return;
    CouperPolygone(xy, n, fPolygone, fTampon);
    const int m = static_cast<int>(fPolygone.size() / 2);
    if (m < 3 || m > kPointsPolygoneMax)
        return;
    const double* p = fPolygone.data();
    fDessine = true;
    Couleur(fCouleur);
    double g = p[0], d = p[0], h = p[1], b = p[1];
    for (int i = 1; i < m; ++i) {
        g = std::min(g, p[2 * i]);
        d = std::max(d, p[2 * i]);
        h = std::min(h, p[2 * i + 1]);
        b = std::max(b, p[2 * i + 1]);
    }
    Op(pict::kPaintPoly);
    Mot(10 + 4 * m);
    Rectangle(g, h, d, b);
    for (int i = 0; i < m; ++i)
        Point(p[2 * i], p[2 * i + 1]);
}

void SurfacePICT::RemplirRect(double gauche, double haut, double droite, double bas) {
    fDessine = true;
    Couleur(fCouleur);
    Op(pict::kPaintRect);
    Rectangle(gauche, haut, droite, bas);
}

void SurfacePICT::EffacerRect(double gauche, double haut, double droite, double bas, uint32_t rgb) {
    Couleur(rgb);
    Op(pict::kPaintRect);
    Rectangle(gauche, haut, droite, bas);
}

void SurfacePICT::Texte(const LigneTexteDevice& ligne) {
    // A text beyond the format's coordinates lies outside the frame.
    if (ligne.texte == nullptr || ligne.longueur <= 0 || !DansLimite(ligne.x, ligne.y))
        return;
    fDessine = true;
    Couleur(fCouleur);
    // The font by name, under a number of its own.
    const char* nom = ligne.police != nullptr && ligne.police[0] != '\0' ? ligne.police : "Helvetica";
    const size_t n = std::min<size_t>(std::strlen(nom), 63);
    if (fPolice.size() != n || std::memcmp(fPolice.data(), nom, n) != 0) {
        fPolice.assign(nom, nom + n);
        Op(pict::kFontName);
        Mot(static_cast<int32_t>(3 + n));
        Mot(1024);
        fOctets.push_back(static_cast<uint8_t>(n));
        fOctets.insert(fOctets.end(), nom, nom + n);
        Op(pict::kTxFont);
        Mot(1024);
    }
    const int32_t taille =
        std::isfinite(ligne.taille) ? int32_t(std::clamp(std::lround(ligne.taille), 1L, 32767L)) : 12;
    if (taille != fTaillePolice) {
        Op(pict::kTxSize);
        Mot(taille);
        fTaillePolice = taille;
    }
    const int32_t face = ligne.face & 0x7F;
    if (face != fFace) {
        Op(pict::kTxFace);
        fOctets.push_back(static_cast<uint8_t>(face));
        fFace = face;
    }
    Op(pict::kLongText);
    Point(ligne.x, ligne.y);
    // The count, then the characters: one question mark for a character
    // beyond Mac Roman, be it one UTF-16 unit or a pair.
    const size_t compte = fOctets.size();
    fOctets.push_back(0);
    int32_t nb = 0;
    for (int32_t i = 0; i < ligne.longueur && nb < kCaracteresMax; ++i, ++nb) {
        const char16_t u = ligne.texte[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < ligne.longueur && ligne.texte[i + 1] >= 0xDC00 &&
            ligne.texte[i + 1] < 0xE000)
            ++i;
        const int c = kiv::platform::UnicodeToMacRoman(u);
        fOctets.push_back(static_cast<uint8_t>(c < 0 ? '?' : c));
    }
    fOctets[compte] = static_cast<uint8_t>(nb);
}

}  // namespace kiv::exchange
