// The document's view commands: switching between the stored viewpoints,
// the standard elevations and diagonal views, turning and moving the
// observer in steps, recentring, and the section and walking tools; and the
// viewpoint tools of the perspective commands.
#pragma once

#include <cstdint>

class TDessin;
class TKivDoc;

bool EstCommandePlan(int16_t commande);
// 0 when handled, 2 when not its number (or a layout document, or no
// drawing context), else the result of the tool initialisation it ran.
int16_t DoCmdPlan(TKivDoc& doc, int16_t commande);

// Turns the observer about the target by the turning step (32211 to 32214);
// false when the turn is refused: a tilt over the vertical through the
// target, or one that would reverse the horizontal direction of view.
bool ChangeDirObs(TKivDoc& doc, int16_t commande, TDessin* dessin);
// Observer and target one walking step toward the view (32215) or away from
// it (32216).
int16_t ChangeObs(TKivDoc& doc, int16_t commande, TDessin* dessin);
// Observer and target one walking step left, right, up or down on the
// screen (32231 to 32234).
int16_t ChangeObsCible(TKivDoc& doc, int16_t commande, TDessin* dessin);

// The viewpoint tools among the perspective commands (27000, 27012, 27013).
bool EstCommandeOutilPers(int16_t commande);
int16_t DoCmdOutilPers(TKivDoc& doc, int16_t commande);
