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
    if (source.isNull() || source.width() > 32767 || source.height() > 32767)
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
            // Angles of the format: degrees, clockwise from straight up.
            constexpr double kDegres = 180.0 / std::numbers::pi;
            double balayage = std::fmod(m.fin - m.y1, 2 * std::numbers::pi);
            if (balayage <= 0)
                balayage += 2 * std::numbers::pi;
            Op(pict::kFrameArc);
            Rectangle(m.x0 - m.x1, m.y0 - m.x1, m.x0 + m.x1, m.y0 + m.x1);
            Mot(static_cast<int16_t>(std::lround(90.0 - m.y1 * kDegres)));
            Mot(static_cast<int16_t>(-std::lround(balayage * kDegres)));
            fPlumeX = fPlumeY = INT32_MIN;
            continue;
        }
        const int16_t x0 = Coordonnee(m.x0), y0 = Coordonnee(m.y0);
        if (x0 == fPlumeX && y0 == fPlumeY) {
            Op(pict::kLineFrom);
        } else {
            Op(pict::kLine);
            Mot(y0);
            Mot(x0);
        }
        const int16_t x1 = Coordonnee(m.x1), y1 = Coordonnee(m.y1);
        Mot(y1);
        Mot(x1);
        fPlumeX = x1;
        fPlumeY = y1;
    }
    fChemin.clear();
}

void SurfacePICT::RemplirPolygone(const double* xy, int n) {
    if (n < 3 || n > kPointsPolygoneMax)
        return;
    fDessine = true;
    Couleur(fCouleur);
    double g = xy[0], d = xy[0], h = xy[1], b = xy[1];
    for (int i = 1; i < n; ++i) {
        g = std::min(g, xy[2 * i]);
        d = std::max(d, xy[2 * i]);
        h = std::min(h, xy[2 * i + 1]);
        b = std::max(b, xy[2 * i + 1]);
    }
    Op(pict::kPaintPoly);
    Mot(10 + 4 * n);
    Rectangle(g, h, d, b);
    for (int i = 0; i < n; ++i)
        Point(xy[2 * i], xy[2 * i + 1]);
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
    if (ligne.texte == nullptr || ligne.longueur <= 0)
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
    const int32_t nb = std::min(ligne.longueur, kCaracteresMax);
    fOctets.push_back(static_cast<uint8_t>(nb));
    for (int32_t i = 0; i < nb; ++i) {
        const int c = kiv::platform::UnicodeToMacRoman(ligne.texte[i]);
        fOctets.push_back(static_cast<uint8_t>(c < 0 ? '?' : c));
    }
}

}  // namespace kiv::exchange
