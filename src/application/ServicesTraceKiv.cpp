/*
 * Forwards two drawing requests to the application's classes: the drawing context comes from the
 * document, null without one, and the text extent from a static function of TDessin.
 */
#include "application/ServicesTraceKiv.h"

#include "application/TKivDoc.h"
#include "views/TDessin.h"

TDessin* ServicesTraceKiv::GetDessin(TKivDoc* document) {
    return document != nullptr ? document->GetDessin() : nullptr;
}

void ServicesTraceKiv::EncombrementText(const XPoint3& origine, const XVecteur3& hauteur,
                                        const XVecteur3& largeur, double interligne,
                                        const char* texte, XPoint3* min, XPoint3* max) {
    TDessin::EncombrementText(origine, hauteur, largeur, interligne, texte, min, max);
}
