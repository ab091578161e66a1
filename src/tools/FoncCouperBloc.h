// Cutting walls and segments by a plane. A wall (block) becomes two walls
// that keep its attributes but no history, each with copies of the openings
// on its side (an opening across the plane goes to both) and the L
// junctions of its outer ends made again; a segment becomes two segments.
// Circles are looked at but never cut.
//
//   23000  the element under the click: a block by the plane through the
//          click across the clicked face and the work plane, a segment by
//          the plane through the click across the segment;
//   23001  the block under the click by its clicked face moved 'coup' toward
//          the click;
//   23002  the block under the click by the work plane;
//   23010  everything the line of two clicks crosses, by the plane through
//          that line along the work plane's normal;
//   23003  (no tool) every selected block by the work plane.
//
// Every command takes one undo snapshot, just before its first change, so
// one undo brings back what the command cut.
#pragma once

#include <cstdint>

#include "tools/FonctionT.h"

class BaseDD;
class Bloc;
class TKivDoc;
class XPlan;

class FoncCouperBloc : public FonctionT {
public:
    explicit FoncCouperBloc(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // The changes of one command: the undo snapshot taken at its first
    // change (the records it adds then share one operation number) and the
    // compaction its junctions asked for, done once at the end.
    class Operation {
    public:
        // `outil`: the tool whose click runs the command (its questions then
        // hold every other command and click until answered); null for a
        // command without tool.
        Operation(BaseDD* base, Fonction* outil) : fBase(base), fOutil(outil) {}
        ~Operation() { Finir(); }
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

        // Takes the snapshot on the first call.
        void Commencer();
        // The reserve flag for the next record added (1 for the first only).
        unsigned char Reserve();
        // Asks message `message` with dialog template `modele`; the
        // command that closed it.
        uint32_t Demander(int16_t modele, int16_t message);
        // Ends the command: the snapshot lock released, the database
        // compacted when asked. Runs once.
        void Finir();

        BaseDD* fBase;
        Fonction* fOutil;
        bool fCompacter = false;

    private:
        bool fCommence = false;
        bool fPremier = true;
        bool fFini = false;
        bool fBloqueeAvant = false;
    };

    // The geometry of one cut: f the face wholly on one side of the plane
    // (the first of 0 to 5), piece 1 the block with face f moved onto the
    // plane, piece 2 with the opposite face moved. False, the pieces
    // unusable, when no face lies wholly on one side, an edge misses the
    // plane or a piece is not a sound hexahedron.
    static bool CouperBloc(const Bloc& bloc, Bloc& piece1, Bloc& piece2, const XPlan& plan, int16_t* f);

    // Cuts block id. The room for both pieces and every opening copy is made
    // before anything changes, so a cut either happens whole or not at all.
    // 0, or -1 (with question 20 when `demander` and the plane does not
    // separate the block; with question 424 when other histories use the
    // block, the cut abandoned unless the user agrees).
    static int16_t CoupeBloc(TKivDoc* doc, uint32_t id, const XPlan& plan, Operation& op, bool demander);
    // Cuts segment id where its line meets the plane; -1 when the line is
    // parallel to the plane, meets it outside the segment or at an end, or
    // without room.
    static int16_t CoupeSeg(TKivDoc* doc, uint32_t id, const XPlan& plan, Operation& op);
    // A circle is never cut: -2.
    static int16_t CoupeCer(TKivDoc* doc, uint32_t id, const XPlan& plan, Operation& op);
    // A copy of opening `ouverture` (corners and attributes; no history, no
    // frame) in block `piece`; its identifier, 0 without room.
    static uint32_t CreerNewOuv(BaseDD* base, uint32_t ouverture, uint32_t piece, Operation& op);
    // Command 23003: cuts every selected block by the work plane and tells
    // how many were cut (message 328, or 327 with the cut and the tried).
    static int16_t CouperElement(TKivDoc& doc);

private:
    // 23010: every element the two clicks' line crosses.
    int16_t CouperLigne(const XPoint3& p1, const XPoint3& p2, const XVecteur3& w);
};

// The handler of 23003 (the cut of the selection; drawings only): takes
// the command, cuts and answers 3 (its own message stays); 2 for another
// command.
bool EstCommandeCoupe(int16_t commande);
int16_t DoCmdCoupe(TKivDoc& doc, int16_t commande);
