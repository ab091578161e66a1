// The opening tools: an opening cut into the wall under a click, with the
// width, height and sill of the opening settings (1100), the same measured
// from a second face under the click (1120), a rectangle given by two
// opposite corners on a face (1119), four corners on a face (1118), and an
// opening sized by a frame of the frame library, the frame placed on the
// release (1121).
//
// Every opening is a child of its wall, built from its construction history:
// the tools only choose the wall and the face, collect the points and values
// and let the opening fit itself through the wall. Before the last click the
// opening under the cursor is built (not added) to show it and to tell
// whether any of it lies inside the wall.
#pragma once

#include "tools/FonctionT.h"

class Accessoire3D;
class Bloc;
class HuiParam;
class Historique;
class Ouv;
class OuvParam;

class FoncCrOuv : public FonctionT {
public:
    explicit FoncCrOuv(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    // "A" and "a": the width anchor 1 -> 2 -> 3 -> 1.
    void SwapParam1() override;

    // Builds (not adds) the opening of the tool's command for a point: the
    // record at the end of the database, its history replayed; null when no
    // wall holds the point (nor the one kept from the last search) or the
    // opening cannot be built. *bloc receives the father's identifier.
    virtual Ouv* CalculOuv(const PntC& point, uint32_t* bloc);

    uint32_t fBlocID = 0;       // the wall last found under the cursor
    uint8_t fDehors = 1;        // the outline lies wholly outside the wall
    int16_t fFace2 = 4;         // 1120: the face the sill is measured from
    int16_t fFace1 = 0;         // 1120: the face the opening is cut from
    int32_t fModeLargeur = 2;   // 2 centred on the click, 1 and 3 to one side
    uint32_t fDernierBloc = 0;  // the wall of the opening Do last built, 0 when none
    uint32_t fBlocTrou = 0;     // the wall an OpenGL view last showed with a hole, 0 when none

    // A view drawn through OpenGL shows the opening to come as a real hole:
    // one frame in which the wall `bloc` is drawn with `ouverture` (built at
    // the end of the database, not added) for a child. The wall's display
    // list is then marked to be recorded again, so the next frame shows it
    // as it is; null shows every wall as it is. The database keeps its
    // records, links and modified state; what the view's cursor-cross
    // overlay and pen were is given back.
    static void MontrerTrou(BaseDD& base, TDessin& dessin, Ouv* ouverture, uint32_t bloc);
    // The wall shown with a hole, shown again as it is when the tool goes.
    void DoBeforeDelete(int16_t prochaine) override;

protected:
    OuvParam* GetOuvParam() const;
    HuiParam* GetHuiParam() const;
    bool AvecHistorique() const;
    // The wall under p (its identifier), else the kept one while it exists;
    // 0 when none. Unlocks the database.
    uint32_t TrouverBloc(const XPoint3& p);
    // The sill height: the setting, plus the distance of the point's foot on
    // the wall's bottom plane from the work plane when asked.
    double Allege(uint32_t bloc, const XPoint3& p);
    // Reserves an opening of the given history counts child of `bloc`, its
    // history begun; null (unlocked) on failure.
    Ouv* NouvelleOuv(uint32_t bloc, uint32_t nbPnt, uint32_t nbVal, Historique** h);
    // Replays the history (then drops it when histories are off): the
    // opening, or null (unlocked).
    Ouv* Executer(Ouv* o);
    // Adds the opening just built with an undo snapshot, under its wall, and
    // redraws the wall; its identifier.
    uint32_t Ajouter(Ouv* o, uint32_t bloc);
    // Shows the pieces of the opening inside its wall, and notes whether
    // there are none.
    void Montrer(Ouv* o);
    // The message shown when the opening lies outside its wall.
    virtual int16_t MessageDehors() const { return 149; }
};

// The tools that cut an opening out of points on one face of a wall: the
// wall, face and edge are found under the first click.
class FoncCrOuvOnFace : public FoncCrOuv {
public:
    explicit FoncCrOuvOnFace(int16_t commande);

    bool AvecSnapSpecial(uint32_t* masque) override;
    // Seen from the side (any view but a plan), the clicks after the first
    // lie on the plane of the picked face, where the cursor shows them.
    bool UseAutreGreen(XPoint3& origine, XVecteur3& normale) override;
    int16_t Do() override;
    int16_t Do1() override;

    // The wall, face and edge under a point: 1 when a wall was found.
    int16_t SelectionnerFaceSeg(const PntC& point);

protected:
    // Whether the view shows walls from the side: any view but a plan.
    bool VueDeCote() const;
    // Seen from the side, the point where the line of sight through the
    // view point `brut` first enters a wall; false when it meets none.
    bool PointSurMur(const XPoint2& brut, XPoint3& p);
    // The current captured point, moved onto the wall under the cursor when
    // the view shows walls from the side and the cursor is over one.
    PntC PointCourant();

public:

    int16_t fFace = -1;   // the picked face, -1 when none
    int16_t fArete = -1;  // the picked edge, -1 when none

protected:
    int16_t MessageDehors() const override { return 298; }
};

// 1119: two opposite corners.
class FoncCrOuv2Pt : public FoncCrOuvOnFace {
public:
    FoncCrOuv2Pt();
    Ouv* CalculOuv(const PntC& point, uint32_t* bloc) override;
};

// 1118: four corners.
class FoncCrOuv4Pt : public FoncCrOuvOnFace {
public:
    FoncCrOuv4Pt();
    void Reticule(XPoint3& curseur) override;
    Ouv* CalculOuv(const PntC& point, uint32_t* bloc) override;
};

// 1121: the press cuts an opening the size of the chosen frame, the release
// places the frame in it; both undo together.
class FoncCrOuvHui : public FoncCrOuv {
public:
    FoncCrOuvHui();

    bool AvecSnapSpecial(uint32_t* masque) override;
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    Ouv* CalculOuv(const PntC& point, uint32_t* bloc) override;
    // Builds (not adds) the frame of the kept opening for a point; null
    // (unlocked) when it cannot be built. Only with `demander` may a frame
    // library that does not load be chosen by the user.
    Accessoire3D* CalculNewHui(const PntC& point, bool demander);

    uint32_t fOuvID = 0;  // the opening the press made, 0 when none

protected:
    int16_t MessageDehors() const override { return 298; }
};
