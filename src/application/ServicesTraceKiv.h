// What the drawing of elements asks of the application: beyond the colours
// and the selection-box switch of the application preferences (read as
// without the application), a document's drawing context, and the extent of
// a laid-out text as the drawing context measures it.
#pragma once

#include "database/DessinBDD.h"

class ServicesTraceKiv : public kiv::database::HeadlessServicesTrace {
public:
    TDessin* GetDessin(TKivDoc* document) override;
    void EncombrementText(const XPoint3& origine, const XVecteur3& hauteur,
                          const XVecteur3& largeur, double interligne, const char* texte,
                          XPoint3* min, XPoint3* max) override;
};
