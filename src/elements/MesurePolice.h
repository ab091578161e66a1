// What the text styles need of the font table and of the text measuring of
// the drawing layer: the ascent and descent of a font named by its name.
// The font table and the drawing layer install the real service; without it
// no font can be measured.
#pragma once

#include <cstdint>

namespace kiv::elements {

class MesurePolice {
public:
    virtual ~MesurePolice() = default;

    // Ascent and descent of the font named `nom` (Mac Roman) at text size
    // `taille`; a name the font table does not know is measured with font
    // number 0. False when nothing can be measured.
    virtual bool AscentDescent(const char* nom, int16_t taille, double& ascent, double& descent) = 0;
};

class MesurePoliceAbsente : public MesurePolice {
public:
    bool AscentDescent(const char*, int16_t, double&, double&) override { return false; }
};

// Measures through the system's text layout (platform/MiseEnPageTexte.h);
// the launch installs it.
class MesurePoliceMiseEnPage : public MesurePolice {
public:
    bool AscentDescent(const char* nom, int16_t taille, double& ascent, double& descent) override;
};

// The service in use; the absent one unless another is installed. The
// object given stays the caller's; nullptr restores the default.
MesurePolice& GetMesurePolice();
void SetMesurePolice(MesurePolice* service);

}  // namespace kiv::elements
