// The element writers of the DWG/DXF export: a visitor that turns the
// primitives of an element's explosion into kit entities (lines, circles,
// arcs, faces, multi-line texts), the family and class writers that put a
// block, a contour, a group, a dimension or a 2D insert into a named block
// of the kit's drawing inserted once into model space, and the loop over the
// document's elements.
//
// Valid only inside a conversion (DebutConversionACAD): coordinates are
// multiplied by gKivToAcadUnits and the layers and styles are those of
// gNewKivBDD.
#pragma once

#include <cstdint>

#include "database/ProcExplose.h"
#include "platform/dxf/OdDbObject.h"

class Bloc;
class ElemBase;
class Accessoire2D;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbEntity;
class Texte;

// The current colour and layer of the entities written (a kit colour, and
// the kit layer, null for none).
extern OdCmColor gCurOdColor;
extern OdDbObjectId gCurOdLayer;

class ProcSaveOd : public ProcExplose {
public:
    ProcSaveOd(BaseDD* base, OdDbDatabase* db);
    // A family's writer: a copy of `other` that writes into its own block.
    ProcSaveOd(const ProcSaveOd& other, bool inBlock);

    int16_t ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) override;
    // Point primitives are not exported.
    int16_t ActionPnt(const XPoint3&) override { return 0; }
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
    int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double taille1,
                      double taille2, const char* texte) override;

    // Starts the named block that the entities that follow go into, and
    // inserts it once at the origin into the reference owner (model space).
    // A name the kit refuses: its OdError.
    void StartGroup(const char* name);
    void FinishGroup() { fInBlock = false; }
    // The kit line type name of the current line type.
    const char* GetLineName() const;
    OdDbDatabase* GetDatabase() const { return fDb; }
    int16_t GetTexture() const { return fTexture; }
    // The block the entities go into: the current block, or model space.
    OdDbObjectId Owner() const;

protected:
    // The current colour, line weight, layer and line type.
    void Trait(OdDbEntity& e) const;
    int16_t Face(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d, bool triangle);

    OdDbDatabase* fDb;
    bool fInBlock = false;
    int fLineWeight = 0;
    OdDbObjectId fRefOwner;
    OdDbObjectId fCurrentBlock;
    int16_t fTexture = 0;
};

// The writer of a 2D insert, seen from above (looking along +Z): segments
// cut by its clip outline (the parts inside written), texts only when their
// origin is inside; circles, arcs and faces whole. An insert without clip
// outline (fewer than three points) is written whole.
class ProcSaveOdGClip : public ProcSaveOd {
public:
    ProcSaveOdGClip(const ProcSaveOd& other, const XPoint3* contour, int n);
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double taille1,
                      double taille2, const char* texte) override;
    // Whether a point lies inside the outline, in plan.
    bool Dedans(double x, double y) const;

private:
    XPoint3 fContour[4];
    int fNb = 0;
};

namespace kiv::exchange {

// The kit line type name of a line type number ("CONTINUOUS" for 0 and
// every number without a line type).
const char* GetOdLineName(int32_t texture);
// The standard line weight nearest below the midpoints of a pen width in
// hundredths of a millimetre (211 from 205.5 on).
int OdLineWeight(double largeur);
// The line weight of a pen: its width from gOD_Thickness (pens 0 to 4, else
// 0), as a standard weight.
int OdLineWeightPlume(uint32_t plume);

// A text element as a multi-line text in the block `owner`, model space
// when null (a family's writer gives its own block: the text stays with the
// family); 0.
int16_t CreateOdMText(OdDbDatabase* db, Texte& texte, OdDbObjectId owner = {});
// The block of a wall, slab or volume: its edges and faces (the hook the
// launch installs for Bloc::OdWrite); 0.
int16_t OdWriteBloc(Bloc& bloc, void* writer);
// The block "AccDra<id>" of a 2D insert: its content and its clip outline
// through the clipping writer; 0.
int16_t OdWriteAccessoire2D(Accessoire2D& insert, ProcSaveOd& writer);
// Writes an element and, unless its flag 0x2000 is set, its children, each
// in its own colour.
int16_t OdWriteFamille(ElemBase& element, ProcSaveOd& writer);
int16_t OdWrite(ElemBase& element, ProcSaveOd& writer);
// Writes every shown top-level element of gNewKivBDD; 0, or -1 when a kit
// error stopped it (shown to the user).
int16_t KivToOdBase(OdDbDatabase* db);

}  // namespace kiv::exchange
