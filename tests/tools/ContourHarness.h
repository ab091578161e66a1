// The text, contour and room tools as the program has them: the segment
// harness with the contours, rooms and texts of the database read back, the
// size a record takes in a file, and the questions and clipboard seen.
#pragma once

#include <string>
#include <vector>

#include "database/ElemFabrique.h"
#include "database/Historique.h"
#include "elements/Contour.h"
#include "elements/ContourSalle.h"
#include "elements/Texte.h"
#include "foundation/Alerte.h"
#include "platform/UserInteraction.h"
#include "tools/SegmentHarness.h"
#include "values/ElemParam.h"

class ContourHarness : public SegmentHarness {
protected:
    void SetUp() override {
        SegmentHarness::SetUp();
        texteAvant = Saisi();
    }
    void TearDown() override {
        gInputTexte.SetStr(texteAvant.c_str());
        SegmentHarness::TearDown();
    }

    static std::string Saisi() {
        char t[EVStr::kTailleTexte] = "";
        gInputTexte.Get(t, sizeof t);
        return t;
    }

    // The live elements of a type, in identifier order.
    std::vector<uint32_t> Vivants(int32_t type) {
        std::vector<uint32_t> out;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
            ElemBase* e = base->GetElem(id);
            if (e != nullptr && !e->Is(ElemFlag::kMort) && e->GetType() == type) out.push_back(id);
        }
        base->Unlock();
        return out;
    }
    std::vector<uint32_t> Contours() { return Vivants(ElemType::kContour); }
    std::vector<uint32_t> Pieces() { return Vivants(ElemType::kContourPiece); }
    std::vector<uint32_t> Textes() { return Vivants(ElemType::kTexte); }

    // The shown vertices of a contour.
    std::vector<XPoint3> Sommets(uint32_t id) {
        std::vector<XPoint3> v;
        if (ElemBase* e = base->GetElem(id)) {
            XPoint3 p;
            for (uint32_t i = 0; e->GetPt(&p, i) == 0; ++i) v.push_back(p);
        }
        base->Unlock();
        return v;
    }
    uint32_t Flags(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        const uint32_t f = e != nullptr ? e->GetFlags() : 0;
        base->Unlock();
        return f;
    }
    // The history's function, point and value counts; all 0 without one.
    struct Histo {
        uint32_t fonction = 0, points = 0, valeurs = 0;
    };
    Histo Hist(uint32_t id) {
        Histo out;
        ElemBase* e = base->GetElem(id);
        ::Historique* h = nullptr;
        if (e != nullptr && e->HasHistorique() && e->GetHistorique(&h) == 0 && h != nullptr)
            out = {h->GetNumFonction(), h->GetNbPntC(), h->GetNbParam()};
        base->Unlock();
        return out;
    }
    std::u16string Chaine(uint32_t id) {
        auto* t = static_cast<Texte*>(base->GetElem(id));
        std::u16string s = t->GetTexte();
        base->Unlock();
        return s;
    }
    // Clicks A, B, ... then a second click on the last one.
    void Polyligne(const std::vector<XPoint3>& pts) {
        for (const XPoint3& p : pts) Clic(p);
        Clic(pts.back(), true);
    }
    // A click on element id at p, as snapping onto it gives.
    static PntC Sur(const XPoint3& p, uint32_t id) {
        PntC c;
        c.Init(eSurElement, &p, id, 0, 0, 0, nullptr, 0, 0);
        return c;
    }
    auto& User() { return (*driver)->User(); }
    std::string Message() { return (*driver)->MessageLine(doc); }

    std::string texteAvant;
};

inline std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }
