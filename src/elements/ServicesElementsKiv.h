// The element services and clean-up checks that the database declares for
// the kinds of the elements library, and the registration of those kinds.
// The launch installs them (InstallerElements) and removes them at exit
// (RetirerElements); each element kind adds its members here.
#pragma once

#include "database/CleanUp.h"
#include "database/CopieBDD.h"
#include "database/ServicesElements.h"

namespace kiv::elements {

class ServicesElementsKiv : public kiv::database::HeadlessServicesElements {
public:
    // Segments: the stored end points.
    bool GetExtremites(ElemBase* segment, XPoint3& p1, XPoint3& p2) override;
    void SetExtremites(ElemBase* segment, const XPoint3& p1, const XPoint3& p2) override;
    // Circles and arcs: the stored start, end and intermediate points.
    bool GetPointsCercle(ElemBase* cercle, XPoint3& depart, XPoint3& fin, XPoint3& inter) override;
    void SetPointsCercle(ElemBase* cercle, const XPoint3& depart, const XPoint3& fin,
                         const XPoint3& inter) override;
    // Face meshes: the face of the father block the mesh stands for; -1 for
    // another element.
    int16_t GetTypeMF(ElemBase* multiFace) override;
    // Texts and their styles.
    int16_t SetTexte(ElemBase* texte, const char* chaine, const XPoint3& origine, const XVecteur3& hauteur,
                     const XVecteur3& largeur, uint32_t style) override;
    uint32_t AjouterStyleTexte(BaseDD* base, StyleTexte& style) override;
    uint32_t IndexStyleTexte(ElemBase* source) override;

    // Blocks: the edge visibility the junctions change, and the face and
    // corner edits the replay element repeats. Another element is left
    // alone (-1 for the edits).
    void VisibiliteOFF(ElemBase* bloc, uint32_t masque) override;
    void VisibiliteFaceOFF(ElemBase* bloc, int16_t face) override;
    void VisibiliteFaceON(ElemBase* bloc, int16_t face) override;
    // The junction trims of IntersectionBloc.h. The L trim restores both
    // walls' corners when it fails.
    bool IntersectionBlocT(ElemBase* pere, ElemBase* mere, int16_t face1, int16_t face2) override;
    bool IntersectionBlocL(ElemBase* pere, ElemBase* mere, int16_t* face1, int16_t* face2) override;
    int16_t Elargir(ElemBase* bloc, const XPoint3& p, double valeur, int16_t face,
                    unsigned char commutateur) override;
    int16_t ForceLargeur(ElemBase* bloc, double largeur, int16_t face) override;
    int16_t ForceLargeurSym(ElemBase* bloc, double largeur, int16_t face) override;
    int16_t ChangeCoin(ElemBase* bloc, const XPoint3& p, int16_t arete) override;
    int16_t RotFace(ElemBase* bloc, const XPoint3& p, int16_t arete, int16_t face) override;
    int16_t RotFace(ElemBase* bloc, double angle, int16_t arete, int16_t face) override;
    int16_t ForceFaceAng(ElemBase* bloc, double angle, int16_t arete, int16_t face,
                         unsigned char commutateur) override;

    // The line's crossings with the element and its family, through the
    // element's own family walk (the perspective side of each kind).
    int32_t FInterDroite(ElemBase* element, const XPoint3& a, const XPoint3& b, double* d,
                         int32_t max) override;
    // The visible pieces of a segment against a run's masks, cut by the
    // perspective engine through the contour services; the whole segment
    // while that engine is not installed.
    int32_t PartVisible(EqListe* masques, const XPoint3& a, const XPoint3& b, XPoint3* debuts, XPoint3* fins,
                        int32_t max) override;

    // Openings: widened through a point like a block (Elargir above takes
    // both kinds), and moved in their wall by four of their faces.
    int16_t Dep4Faces(ElemBase* ouverture, const XPoint3& p1, const XPoint3& p2) override;
};

class VerificationsCleanUpKiv : public kiv::database::VerificationsCleanUp {
public:
    bool CercleCoherent(ElemBase* cercle) override;
    // Linear dimensions: the end point, for the null-dimension check.
    bool Extremite(ElemBase* cotation, XPoint3* out) override;
    bool SegmentCoherent(ElemBase* segment) override;

    // Blocks: the hexahedron test; planarity of a face's four stored
    // corners; a face carried onto its plane (unchecked); a junction child
    // on the face; every edge shown again.
    bool BlocCoherent(ElemBase* bloc) override;
    bool FacePlane(ElemBase* bloc, int32_t face) override;
    void AjusteSurPlan(ElemBase* bloc, int32_t face) override;
    bool RaccordSurFace(ElemBase* bloc, int32_t face) override;
    void VisibiliteON(ElemBase* bloc) override;

    // Openings: outside their block when none of the twelve edges of the
    // opening keeps a piece inside the block widened by 0.1 on every face.
    bool OuvertureHorsBloc(ElemBase* ouverture, ElemBase* bloc) override;
};

// 3D accessories: what replacing one by copies of its library needs.
class ServicesAccessoireKiv : public ServicesAccessoire {
public:
    BaseDD* GetAccBase(ElemBase* accessoire) override;
    int32_t GetNbRepX(ElemBase* accessoire) override;
    int32_t GetNbRepY(ElemBase* accessoire) override;
    void GetMatriceTrans(ElemBase* accessoire, TMatrice4* m, int32_t i, int32_t j,
                         const XVecteur3& echelle) override;
};

// The kinds of this library in the database's element registry.
void EnregistrerGenresElements();
void RetirerGenresElements();
// The 2D insert and its older records (part of the above).
void EnregistrerGenresAccessoire2D();
void RetirerGenresAccessoire2D();
// The dimension and construction-point kinds (part of the above).
void EnregistrerGenresCotation();
void RetirerGenresCotation();

// Registers the kinds and installs the services, the checks, the
// intersection of elements and the dimension services of the database
// (splitting a chain, projected copies); RetirerElements undoes it all.
void InstallerElements();
void RetirerElements();

// The text services of the other libraries: the font measurer of the
// styles, the text side of the style use counts and the text search of the
// database. The launch installs them once the system's text layout is in
// place.
void InstallerTextes();
void RetirerTextes();

// The objects InstallerElements installs.
ServicesElementsKiv& GetServicesElementsKiv();
VerificationsCleanUpKiv& GetVerificationsCleanUpKiv();
ServicesAccessoireKiv& GetServicesAccessoireKiv();

}  // namespace kiv::elements
