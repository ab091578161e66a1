// The tool as the document drives it. Every interactive command is carried
// out by a tool object that the tool library builds; the document keeps two
// of them (the repetitive one and the one-shot one), hands each mouse
// position to the active one through the point input, and the drawing view
// asks it for the cursor cross and rubber band. This header declares what the
// document and its views call; the tool library's base class implements it.
//
// The tool library also installs, at launch:
// - the tool factory (which tools exist, and a new one for a command);
// - the handlers of the command families it owns (plan views, segments,
//   circles, zoom), of the perspective commands and of the exchange
//   commands;
// - grid snapping and the typed-point dialog.
// Until one is installed, the commands of that family are not available
// (their menu items stay disabled and posting one shows message 161).
#pragma once

#include "database/Recherche.h"  // FiltreElem
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"
#include "platform/LongRect.h"

#include <QPointer>

#include <cstdint>

class BaseDD;
class PntC;
class Projection;
class TDessin;
class TKiVView;
class TKivDoc;
class Trame;

class InterfaceFonction {
public:
    virtual ~InterfaceFonction() = default;

    // Initialises the tool for the document (argument: a command number
    // replacing the tool's own, or 0). 0 on success, else the refusal code.
    virtual int16_t IFonction(TKivDoc* doc, uint32_t argument) = 0;
    // Stays active after its action (else a one-shot tool).
    virtual bool EstRepetitive() = 0;
    // The tool is about to be replaced by the tool of `prochaine` (0 when the
    // document closes).
    virtual void DoBeforeDelete(int16_t prochaine) = 0;
    // The clicks of the current operation (the step shown in the prompt).
    virtual int32_t GetEtape() const = 0;

    // --- point input ---
    // Accepts the 15-degree constraint at this projection-plane point.
    virtual bool AvecContrainte(const XPoint2& brut) = 0;
    // The constraint is on without Shift (Shift then turns it off).
    virtual bool ForceContrainte() = 0;
    // May snap to the grid when no element was snapped.
    virtual bool AvecCalage() = 0;
    // Imposes its own snap switches (a PrefSnap::IPrefSnap mask).
    virtual bool AvecSnapSpecial(uint32_t* masque) = 0;
    // Works on another plane than the view's work plane.
    virtual bool UseAutreGreen(XPoint3& origine, XVecteur3& normale) = 0;
    // The reference of the constraint and of relative coordinates.
    virtual XPoint3 LastClickPt() = 0;
    // The captured point: from a constrained point, from a free 3D point,
    // or only the parts given (not null).
    virtual void SetLastPntS(const XPoint2& brut, const PntC& c, BaseDD* base, Projection* projection) = 0;
    virtual void SetLastPntS(const XPoint2& brut, const XPoint3& p, BaseDD* base, Projection* projection) = 0;
    virtual void SetLastPntS(const XPoint2* brut, const PntC* c, const XPoint3* p, const XPoint2* projete) = 0;
    // The constrained point of the captured point (a repetitive tool's is
    // made free before the selection is deleted).
    virtual void ForceLastPntCALaVole() = 0;

    // --- mouse ---
    virtual int16_t DoMouseDown() = 0;
    virtual int16_t DoMouseUp() = 0;
    // Finishes on the release (drag mode, and a click taken).
    virtual bool UseMouseUp() = 0;
    virtual bool EstFini() = 0;
    // Two view points count as the same click.
    virtual bool EqualViewPoint(const CLongPoint_AC& a, const CLongPoint_AC& b) = 0;

    // --- feedback ---
    // The cross and rubber band at the cursor, then the 2D feedback.
    virtual void Reticule(XPoint3& curseur) = 0;
    virtual void Reticule2(XPoint3& curseur) = 0;
    // OpenGL views redraw the scene after the feedback list was rebuilt.
    virtual bool AutoFlush() = 0;
    // The live coordinates of a point in the coordinate window.
    virtual void ShowCoord(XPoint3* p) = 0;
    // Erases the feedback.
    virtual void RAZReticule() = 0;

    // --- keys ---
    virtual void ChangeLastClickPt() = 0;
    virtual void SwapParam1() = 0;
    virtual void SwapParam2() = 0;

    // Values the document and its views write.
    int32_t fCommande = 0;            // the command that built the tool
    CLongPoint_AC fPointVue;          // the cursor in view pixels
    CLongPoint_AC fDernierClicVue;    // pixels of the last click
    CLongPoint_AC fClicPrecedentVue;  // pixels of the click before
    XPoint3 fPointCourant;            // the final point of the latest capture
    XPoint3 fDernierClic;             // the last click point
    XPoint3 fClicPrecedent;           // the click point before it
    // The view that last drew the feedback; null once that view is gone
    // (its window closed alone).
    QPointer<TKiVView> fVue;
    FiltreElem fFiltre = nullptr;     // passed to the snap search
};

// Which tools the program has, and a new one for a command.
class FabriqueFonctions {
public:
    virtual ~FabriqueFonctions() = default;
    // The program has the tool of `commande`.
    virtual bool Connait(int16_t commande) const = 0;
    // A new tool for `commande`; null when it cannot be allocated.
    virtual InterfaceFonction* Creer(int16_t commande) = 0;
    // The prompt of a command step ("?" when none).
    virtual const char* GetTexte(int32_t commande, int32_t etape) = 0;
};
void SetFabriqueFonctions(FabriqueFonctions* fabrique);
FabriqueFonctions* GetFabriqueFonctions();
// The catalogue's text of a command step without the blanks it starts with
// (those that follow its colon in the catalogue); "?" without a factory or
// a text.
const char* TexteCommande(int32_t commande, int32_t etape);

// A command handler of another library: 2 when the number is not its own,
// 0 done, 3 done quietly, else a tool's refusal code. `connait` tells the
// menus whether a number is its own and available.
struct GestionnaireCommandes {
    int16_t (*traiter)(TKivDoc& doc, int16_t commande) = nullptr;
    bool (*connait)(int16_t commande) = nullptr;
};
enum class Gestionnaire : int {
    kPers,     // perspective commands (drawings)
    kPlan,     // plan and viewpoint commands (drawings)
    kFile,     // exchange commands
    kSegment,  // segment tools
    kCercle,   // circle tools
    kZoom,     // zoom commands (state)
    kCoupe,    // the cut of the selected blocks (drawings)
    kNombre
};
void SetGestionnaireCommandes(Gestionnaire slot, GestionnaireCommandes g);
const GestionnaireCommandes& GetGestionnaireCommandes(Gestionnaire slot);

// Grid snapping of a point (the grid of the document's preferences).
using CalageTrame = void (*)(Trame& trame, XPoint3& p, TDessin* dessin, double rayon);
void SetCalageTrame(CalageTrame calage);
CalageTrame GetCalageTrame();

// The typed-point dialog: may replace `point` (and the active tool's
// captured point) and answers the four-character code that closed it
// ('okok', 'ignr' drops the press, anything else keeps the clicked point).
using EditeurClic = uint32_t (*)(TKivDoc& doc, XPoint3& point, const XPoint3& reference);
void SetEditeurClic(EditeurClic editeur);
EditeurClic GetEditeurClic();

// The Control key at a press (the platform's Meta key); replaceable for
// tests through the input state.
bool IsControlKeyDown();
// The last mouse press in a view was the second of a double click (the
// platform's double-click time).
bool DoubleClick();
