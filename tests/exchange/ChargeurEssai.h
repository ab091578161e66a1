// A loader whose records the test gives: the protocol's buffers, numbering
// and walk as every format uses them, without a file format of its own.
#pragma once

#include <functional>
#include <vector>

#include "exchange/KnowLoader.h"
#include "foundation/TKivFile.h"

class ChargeurEssai : public KnowLoader {
public:
    // The records, written when the file is loaded.
    std::function<void(ChargeurEssai&)> remplir;
    // The header's answer.
    int16_t entete = 0;
    int32_t chargements = 0;

    explicit ChargeurEssai(int16_t genrePoints = kPointsReels) : fGenre(genrePoints) {
        fFichier.OpenMemoire();
        IKnowLoader(&fFichier, 16);
    }

    int16_t ReadInfo() override {
        DebutChargement();
        return entete;
    }
    int16_t LoadCanonic(ProgressionImport) override {
        ++chargements;
        DebutChargement();
        if (const int16_t err = EntBufAlloc(64, 64, fGenre, 4, 4); err != 0)
            return err;
        if (remplir)
            remplir(*this);
        return 0;
    }

    // A record of that kind and those points, its fields set by `f`.
    template <class R = TCanonique>
    void Ajoute(int32_t genre, const std::vector<XPoint3>& pts, std::function<void(R&)> f = {}, int32_t calque = 1) {
        const int32_t n = int32_t(pts.size());
        if (fGenre == kPointsReels) {
            XPoint3* p = nullptr;
            ASSERT_EQ(AlloueEntitee(&p, genre, n), 0);
            for (int32_t i = 0; i < n; ++i)
                p[i] = pts[size_t(i)];
        } else {
            Point3* p = nullptr;
            ASSERT_EQ(AlloueEntitee(&p, genre, n), 0);
            for (int32_t i = 0; i < n; ++i)
                p[i] = Point3(int32_t(pts[size_t(i)].x), int32_t(pts[size_t(i)].y), int32_t(pts[size_t(i)].z));
        }
        auto* r = static_cast<R*>(GetCurEnt());
        r->calque = calque;
        if (f)
            f(*r);
        ValideCurEnt(n);
    }

private:
    int16_t fGenre;
    TKivFile fFichier;
};
