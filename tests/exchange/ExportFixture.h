// A launched program with one database, for the export tests: elements are
// added to it, and a writer's output is taken back as text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "application/LaunchFixture.h"
#include "database/BaseDD.h"
#include "elements/Bloc.h"
#include "elements/Cercle.h"
#include "elements/Segment3.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

namespace kiv::tests {

class ExportTest : public LaunchElements {
protected:
    uint32_t Segment(const XPoint3& a, const XPoint3& b) {
        Segment3* s = base->Nouveau<Segment3>();
        s->IElemBase(base.get(), nullptr);
        s->SetPt1(a);
        s->SetPt2(b);
        return Ajouter(s);
    }
    uint32_t Cercle(const XPoint3& a, const XPoint3& b, const XPoint3& c, bool plein) {
        ::Cercle* e = base->Nouveau<::Cercle>();
        e->ICercle(a, b, c, base.get(), nullptr);
        e->SetFlag(ElemFlag::kPleinCercle, plein);
        return Ajouter(e);
    }
    // A block of `dx` x `dy` x `dz` database units from the origin.
    uint32_t Boite(double dx, double dy, double dz) {
        const XPoint3 bas[4] = {{0, 0, 0}, {dx, 0, 0}, {dx, dy, 0}, {0, dy, 0}};
        const XPoint3 haut[4] = {{0, 0, dz}, {dx, 0, dz}, {dx, dy, dz}, {0, dy, dz}};
        Bloc* b = base->Nouveau<Bloc>();
        b->IBloc(bas, haut, base.get(), nullptr, 0);
        b->CalculEncombrement();
        return Ajouter(b);
    }
    uint32_t Ajouter(ElemBase* e) {
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }
    ElemBase* Elem(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        base->Unlock();
        return e;
    }

    // What `ecrire` writes into a file, and its answer in `code`.
    static std::string Sortie(const std::function<int16_t(TKivFile*)>& ecrire, int16_t* code = nullptr) {
        TKivFile f;
        EXPECT_EQ(f.OpenMemoire(), 0);
        const int16_t r = ecrire(&f);
        if (code != nullptr)
            *code = r;
        EXPECT_EQ(f.Flush(), 0);
        int32_t n = 0;
        EXPECT_EQ(f.GetDataLength(&n), 0);
        std::string texte(static_cast<size_t>(n), '\0');
        EXPECT_EQ(f.SetDataMark(0, 1), 0);
        if (n > 0) {
            EXPECT_EQ(f.Read(texte.data(), n), 0);
        }
        f.CloseDataFork();
        return texte;
    }
    static size_t Compte(const std::string& texte, const std::string& motif) {
        size_t n = 0;
        for (size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1))
            ++n;
        return n;
    }
};

}  // namespace kiv::tests

using kiv::tests::ExportTest;
