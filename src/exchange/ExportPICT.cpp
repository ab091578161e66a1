/*
 * Turns the view of a document into PICT or JPEG bytes and hands them to the given file. The
 * writers finish the picture in memory first, so a view without an image or a failed encoding
 * leaves the file untouched. The bitmap and JPEG paths redraw the view and take its image, while
 * the vector path lends the view's drawing context to a recording surface and walks the database
 * through it. The JPEG quality is shared state that outlives each export.
 */
#include "exchange/ExportPICT.h"

#include <algorithm>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ProcDessin.h"
#include "database/ProcExplose.h"
#include "exchange/SurfacePICT.h"
#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"
#include "platform/UserInteraction.h"
#include "views/TDessin.h"

namespace kiv::exchange {

namespace {

int32_t gQualiteJPEG = kQualiteJPEGParDefaut;

// The write error of the file system (disk full and the like).
constexpr int16_t kErreurES = -36;

}  // namespace

int32_t GetQualiteJPEG() { return gQualiteJPEG; }
void SetQualiteJPEG(int32_t qualite) { gQualiteJPEG = std::clamp(qualite, 0, 100); }

bool CreatePictHandle(BaseDD& base, TDessin& dessin, std::vector<uint8_t>& picture) {
    // The frame: the view's pixels (device units), or 1024 x 1024.
    int16_t largeur = kCadrePICTParDefaut, hauteur = kCadrePICTParDefaut;
    if (const QImage* image = dessin.GetImage()) {
        // The size is in device-independent units: an image of 1600 x 1200 at a pixel ratio of 2
        // gives a frame of 800 x 600. The clamp keeps each side positive and within 16 bits.
        const QSize taille = image->deviceIndependentSize().toSize();
        largeur = static_cast<int16_t>(std::clamp(taille.width(), 1, 32767));
        hauteur = static_cast<int16_t>(std::clamp(taille.height(), 1, 32767));
    }
    SurfacePICT surface(largeur, hauteur);
    // Drawn by the context as on the screen, but into the picture, and
    // never through OpenGL.
    SurfaceDessin* port = dessin.GetGrafPort();
    // Mode and port are saved before either changes, and put back in reverse order once the
    // recording surface is released. A view that had no port gets none back.
    const uint32_t mode = dessin.GetModeAffichage();
    dessin.SetModeAffichage(0);
    dessin.ReleaseDrawPort(port, 0);
    dessin.GetDrawPort(&surface, 0);
    dessin.GetDessinBDD().BeginDrawing(0);
    {
        // The inner block destroys the visitor before the drawing ends and the context lets go of
        // the surface.
        ProcDessin visiteur(&dessin, ProcAction::kExplose);
        kiv::database::Do(&base, visiteur);
    }
    dessin.GetDessinBDD().EndDrawing(&base);
    dessin.ReleaseDrawPort(&surface, 0);
    if (port != nullptr)
        dessin.GetDrawPort(port, 0);
    dessin.SetModeAffichage(mode);
    // The vector is assigned even when nothing was drawn, so callers must go by the returned value
    // and not by its size.
    picture = surface.Terminer();
    return surface.Dessine();
}

int16_t WritePICT(TKivFile* file, const std::vector<uint8_t>& picture) {
    static const uint8_t kZeros[kTailleEnTetePICT] = {};
    int16_t err = file->Write(kZeros, kTailleEnTetePICT);
    // The picture follows only a header that was written without error.
    if (err == 0)
        err = file->Write(picture.data(), static_cast<int32_t>(picture.size()));
    return err;
}

int16_t WritePICTbmpFile(TKivDoc& doc, TKivFile* file) {
    TDessin* dessin = doc.GetDessin();
    if (dessin == nullptr)
        return TKivDoc::kExportSansImage;
    // The view as it is drawn now.
    doc.Tracer(3);
    const std::vector<uint8_t> picture = ImagePICT(dessin->PreviewPict(kCoteImagePICTMax, 0));
    if (picture.empty())
        return TKivDoc::kExportSansImage;
    return WritePICT(file, picture);
}

int16_t WritePICTvecFile(TKivDoc& doc, TKivFile* file) {
    TDessin* dessin = doc.GetDessin();
    BaseDD* base = doc.GetBase();
    if (dessin == nullptr || base == nullptr)
        return TKivDoc::kExportSansImage;
    std::vector<uint8_t> picture;
    if (!CreatePictHandle(*base, *dessin, picture))
        return TKivDoc::kExportSansImage;
    return WritePICT(file, picture);
}

int16_t WriteJPGFile(TKivDoc& doc, TKivFile* file) {
    TDessin* dessin = doc.GetDessin();
    if (dessin == nullptr || dessin->GetImage() == nullptr)
        return TKivDoc::kExportSansImage;
    // The image was checked before this question, so the user is not asked for a quality that
    // could not be used.
    int32_t qualite = gQualiteJPEG;
    if (kiv::platform::GetUserInteraction().AskNumber("JPEG quality (0 lowest, 100 best):", 0, 100, qualite) !=
        kiv::platform::DialogResult::Chosen)
        return TKivDoc::kExportAbandonne;
    SetQualiteJPEG(qualite);
    doc.Tracer(3);
    // Fetched again because the redraw may have replaced the image tested above.
    const QImage* vue = dessin->GetImage();
    if (vue == nullptr)
        return TKivDoc::kExportSansImage;
    // Works on a separate image, so the view keeps its own format and pixel ratio.
    QImage image = vue->convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "jpeg");
    ecrivain.setQuality(gQualiteJPEG);
    if (!ecrivain.write(image) || octets.isEmpty())
        return kErreurES;
    return file->Write(octets.constData(), static_cast<int32_t>(octets.size()));
}

int16_t WriteQd3dFile(TKivDoc&, TKivFile*) {
    Question1("%s", "BaseDD::WriteQd3dFile 291298 A FINIR");
    return TKivDoc::kExportAbandonne;
}

}  // namespace kiv::exchange
