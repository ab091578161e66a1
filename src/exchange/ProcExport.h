// The VRML 2.0 export: the database's elements, exploded into primitives,
// become one Shape node each inside a transform that turns the system's
// Z-up axes into VRML's Y-up axes, under a fixed sky and ground.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "database/ProcAction.h"
#include "exchange/EcritureTexte.h"

class BaseDD;
class TKivFile;

class ProcExport : public ProcAction {
public:
    ProcExport(BaseDD* base, TKivFile* file);

    // Head elements of their families that are shown: no generated part,
    // drawable, on a visible layer, not hidden, in the current named
    // drawing and alive.
    int16_t ActionOnElem(ElemBase* element) override;
    int16_t ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) override;
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
    int16_t ActionStyleTxt(StyleTexte& style) override;
    // Texts are not exported.
    int16_t ActionTxt(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double, const char*) override {
        return 0;
    }

    // Writes what the visitor still holds; the OR of the file's codes so
    // far.
    int16_t Terminer();
    int16_t GetErreur() const { return fErreur; }
    uint32_t GetStyle() const { return fStyle; }

private:
    // The shape's head with the pen's colour, up to "geometry ".
    void Tete();
    void Point(const XPoint3& p);
    void Fin();
    // A whole shape: its geometry node, its points and its index list.
    void Forme(const char* geometrie, std::initializer_list<XPoint3> points, const char* indices);

    BaseDD* fBase;
    TKivFile* fFichier;
    uint32_t fTexture = 0;
    uint32_t fEpaisseur = 0;
    uint32_t fCouleur = 0;
    uint32_t fPattern = 0;
    uint32_t fStyle = 0;
    int16_t fErreur = 0;
    // The lines, gathered into writes larger than the file's own buffer.
    static constexpr size_t kTailleEcriture = 256 * 1024;
    kiv::exchange::EcritureTexte fLigne{kTailleEcriture};
    // The colour part of the shape's head, formatted once per pen.
    char fTeteCouleur[160];
    size_t fTailleTeteCouleur = 0;
};

namespace kiv::exchange {

// Writes the database as a VRML 2.0 scene. 0, or the file's first failing
// code (the scene is then incomplete).
int16_t WriteVarnelFile(BaseDD& base, TKivFile* file);

}  // namespace kiv::exchange
