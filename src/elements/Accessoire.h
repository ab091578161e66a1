// An accessory places the content of a library document into the drawing
// without copying it: the element keeps only the number of its entry in one
// of the owning database's library lists and its placement. Every use sets
// the placement matrix of the library's database for the time of the
// operation and lets that database do the work.
#pragma once

#include <cstdint>
#include <filesystem>

#include "database/Element3D.h"

class ElemParam;
class ListeTrier;

class Accessoire : public Element3D {
public:
    // Bytes the accessory adds to the Element3D part on file.
    static constexpr int32_t kTailleDisquePropre = 28;
    // The frame flag: the entry comes from the frame list.
    static constexpr uint32_t kCadre = 0x80000000;

    Accessoire();

    // Element-base initialisation, then the library entry.
    int16_t IAccessoire(BaseDD* base, ElemParam* params, uint32_t bib);

    uint32_t GetBibID() const { return fBib; }
    void SetBibID(uint32_t id) { fBib = id; }
    // Stored unchanged.
    void SetOrigine(const XPoint3& p) { fOrigine = p; }
    const XPoint3& GetOrigineStockee() const { return fOrigine; }

    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    // The origin through the owning database's transform.
    void GetOrigine(XPoint3* out) override;

    virtual double GetOrientation() = 0;
    // The library's database: the frame list's entry for a frame, else the
    // 3D object list's; null when the entry is missing or cannot be loaded.
    virtual BaseDD* GetAccBase();
    // The file of the library entry when it is an external picture or PDF
    // page (its name ends in ".pdf", ".jpg" or ".png", case counted); empty
    // otherwise, and always for a frame.
    virtual std::filesystem::path GetURLFromImageExt();
    // 1 when the entry is an external picture or PDF file, else 0.
    int16_t IsImageExt() { return GetURLFromImageExt().empty() ? 0 : 1; }
    // 1 when the entry is a PDF file, else 0.
    int16_t IsImagePDF();
    // Whether a file name ends in ".pdf" (case counted).
    static bool EstPDF(const std::filesystem::path& fichier);

    // Element n of the library database (its lock count raised); null
    // without a library.
    ElemBase* GetElem(uint32_t n);
    uint32_t GetNbElem();
    // Releases the library database's locks.
    void Libere();

protected:
    // The external picture file of entry fBib of that library list, or
    // empty.
    std::filesystem::path ImageExterne(ListeTrier* liste, uint32_t quoi);

    uint32_t fBib;
    XPoint3 fOrigine;
};
