// A drawing back end that records what a device sends it, for tests of the
// layers above the device: pen changes, path operations, strokes and fills,
// each as one entry in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "views/SurfaceDessin.h"

class SurfaceEnregistreur : public SurfaceDessin {
public:
    enum class Op { Ouvrir, Fermer, Flush, Vider, Tirets, Epaisseur, Couleur, DebutChemin, Deplacer, Ligne, Arc,
                    Tracer, Polygone, Rect, Effacer, Texte };

    struct Entree {
        Op op;
        // Coordinates or values, by operation: Ligne x0 y0 x1 y1; Deplacer
        // x y; Arc cx cy r debut fin; Polygone and Tirets the list; Rect and
        // Effacer left top right bottom; Epaisseur the width.
        std::vector<double> v;
        uint32_t couleur = 0;  // Couleur, Effacer
    };

    bool ouvrable = true;
    std::vector<Entree> entrees;

    bool Ouvrir() override {
        entrees.push_back({Op::Ouvrir, {}});
        return ouvrable;
    }
    void Fermer() override { entrees.push_back({Op::Fermer, {}}); }
    void Flush() override { entrees.push_back({Op::Flush, {}}); }
    void Vider() override { entrees.push_back({Op::Vider, {}}); }
    void SetTirets(const float* l, int n) override { entrees.push_back({Op::Tirets, std::vector<double>(l, l + n)}); }
    void SetEpaisseur(double e) override { entrees.push_back({Op::Epaisseur, {e}}); }
    void SetCouleur(uint32_t rgb) override { entrees.push_back({Op::Couleur, {}, rgb}); }
    void DebutChemin() override { entrees.push_back({Op::DebutChemin, {}}); }
    void Deplacer(double x, double y) override { entrees.push_back({Op::Deplacer, {x, y}}); }
    void Ligne(double x0, double y0, double x1, double y1) override {
        entrees.push_back({Op::Ligne, {x0, y0, x1, y1}});
    }
    void Arc(double cx, double cy, double r, double a0, double a1) override {
        entrees.push_back({Op::Arc, {cx, cy, r, a0, a1}});
    }
    void Tracer() override { entrees.push_back({Op::Tracer, {}}); }
    void RemplirPolygone(const double* xy, int n) override {
        entrees.push_back({Op::Polygone, std::vector<double>(xy, xy + 2 * n)});
    }
    void RemplirRect(double l, double t, double r, double b) override { entrees.push_back({Op::Rect, {l, t, r, b}}); }
    void EffacerRect(double l, double t, double r, double b, uint32_t rgb) override {
        entrees.push_back({Op::Effacer, {l, t, r, b}, rgb});
    }

    void Texte(const LigneTexteDevice& l) override {
        entrees.push_back({Op::Texte, {l.x, l.y, l.taille, l.etirement, l.angle, l.inclinaison, l.justification}});
        textes.emplace_back(l.texte, l.texte + l.longueur);
    }
    // Texte entries: x y taille etirement angle inclinaison justification;
    // their characters in order here.
    std::vector<std::u16string> textes;

    // The entries of one kind, in order.
    std::vector<Entree> De(Op op) const {
        std::vector<Entree> r;
        for (const Entree& e : entrees)
            if (e.op == op)
                r.push_back(e);
        return r;
    }
    int Compte(Op op) const { return static_cast<int>(De(op).size()); }
    void Oublier() {
        entrees.clear();
        textes.clear();
    }
};
