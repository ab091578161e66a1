// The 3D object and frame tools as the program has them: libraries saved as
// documents of their own (a box of a given size standing at the origin),
// entered in the document's library lists.
#pragma once

#include <filesystem>

#include "database/DocumentBDD.h"
#include "tools/OuvertureHarness.h"

class AccessoireHarness : public OuvertureHarness {
protected:
    // A library document holding a box of size `taille` at `fichier`
    // (folders made as needed), entered in the list of kind `quoi` by its
    // full path; the entry's identifier.
    uint32_t Entree(uint32_t quoi, const std::filesystem::path& fichier, const XVecteur3& taille) {
        std::filesystem::create_directories(fichier.parent_path());
        {
            BaseDD b;
            EXPECT_EQ(b.IBaseDD(nullptr, 0, 1), 0);
            Bloc* k = b.Nouveau<Bloc>();
            const XPoint3 bas[4] = {{0, 0, 0}, {taille.x, 0, 0}, {taille.x, taille.y, 0}, {0, taille.y, 0}};
            const XPoint3 haut[4] = {
                {0, 0, taille.z}, {taille.x, 0, taille.z}, {taille.x, taille.y, taille.z}, {0, taille.y, taille.z}};
            k->IBloc(bas, haut, &b, nullptr, 0);
            EXPECT_GE(b.AjouterElement(k, 0, 0), 0);
            b.Unlock();
            EXPECT_EQ(DocumentBDD::SaveDocument(b, fichier, false), 0);
        }
        auto* liste = dynamic_cast<BddListe*>(quoi == BddListe::kHui3 ? base->GetHuiListe() : base->GetAcc3Liste());
        EXPECT_NE(liste, nullptr);
        TFileName nom;
        nom.IFileName(kiv::platform::FromPosixPath(fichier).c_str(), 0, 0);
        ElemBddListe* e = liste->Construire<ElemBddListe>();
        e->IElemBddListe(nom, ElemBddListe::kAbsolu, quoi);
        const uint32_t id = liste->AjouterNouveau();
        liste->Unlock();
        EXPECT_NE(id, 0u);
        return id;
    }
    // A 3D object library chosen in the object settings.
    uint32_t Objet(const XVecteur3& taille, const char* nom = "objet.kiv") {
        const uint32_t id = Entree(BddListe::kAcc3, dir / nom, taille);
        prefs->fAcc3Param->fAccessoire.Set(id);
        return id;
    }
    // A frame library chosen in the frame settings.
    uint32_t Cadre(const XVecteur3& taille, const char* nom = "cadre.kiv") {
        const uint32_t id = Entree(BddListe::kHui3, dir / nom, taille);
        prefs->fHuiParam->fHuisserie.Set(id);
        return id;
    }
    Accessoire3D& Acc(uint32_t id) {
        auto* a = static_cast<Accessoire3D*>(base->GetElem(id));
        base->Unlock();
        return *a;
    }
    Acc3Param& Objets() { return *prefs->fAcc3Param; }
    HuiParam& ReglagesCadre() { return *prefs->fHuiParam; }
    std::string Message() { return (*driver)->MessageLine(doc); }
};
