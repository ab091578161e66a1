// The consistency check of a database: kills elements that cannot be right,
// recounts history use counts, repairs child chains, brother links and
// layers marked erased that are still used, replays all histories, and
// writes every finding as a line of "CleanUp.txt" in the diagnostic folder.
// The document runs it after taking an undo snapshot.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "geometry/PtVecX3.h"

class BaseDD;
class ElemBase;

namespace kiv::database {

// The checks that belong to the element kinds of the subsystems above the
// database (blocks, openings, face meshes, dimensions, circles, segments).
// The kinds install theirs at launch. The default takes face-mesh numbers,
// segment ends and circle points from the element services
// (ServicesElements.h) and finds nothing else to repair. The planes of the
// named drawings and of the saved view states are reset by their list kinds
// (ListeAnnexe.h, corrigerPlans).
class VerificationsCleanUp {
public:
    virtual ~VerificationsCleanUp() = default;
    // Blocks: whether the block is coherent; whether face f (0 to 5) is
    // planar; replacing a non-planar face by its plane.
    virtual bool BlocCoherent(ElemBase*) { return true; }
    virtual bool FacePlane(ElemBase*, int32_t /*face*/) { return true; }
    virtual void AjusteSurPlan(ElemBase*, int32_t /*face*/) {}
    // True when nothing of the opening's reticle remains inside its block.
    virtual bool OuvertureHorsBloc(ElemBase* /*ouverture*/, ElemBase* /*bloc*/) { return false; }
    // The end point of a linear dimension; false when unknown.
    virtual bool Extremite(ElemBase*, XPoint3*) { return false; }
    // The face number (0 to 5) of a face mesh; -1 when unknown.
    virtual int32_t TypeMF(ElemBase* multiFace);
    // Whether the block has a junction child for face f.
    virtual bool RaccordSurFace(ElemBase*, int32_t /*face*/) { return true; }
    // Makes every edge of the block visible.
    virtual void VisibiliteON(ElemBase*) {}
    // A circle is not coherent when a coordinate of its three points lies
    // outside +-1e20 or its middle point equals an end; a segment when both
    // ends coincide.
    virtual bool CercleCoherent(ElemBase* cercle);
    virtual bool SegmentCoherent(ElemBase* segment);
};

VerificationsCleanUp& GetVerificationsCleanUp();
// The object stays owned by the caller; nullptr restores the default.
void SetVerificationsCleanUp(VerificationsCleanUp* v);

}  // namespace kiv::database

// The consistency check, its report written to `rapport` (nothing written
// when it cannot be created; the checks and repairs still run).
void CleanUp(BaseDD* base, const std::filesystem::path& rapport);
// The same with the report "CleanUp.txt" of the diagnostic folder.
void CleanUp(BaseDD* base);
