// Drives a tool as a user would, through the headless driver: the tool is
// made by a test factory for its command, chosen from the menu, then gets
// clicks in the drawing view, keys and answers to dialogs; the test reads
// the database afterwards.
#pragma once

#include <functional>

#include "application/DocumentFixture.h"
#include "application/InterfaceFonction.h"
#include "platform/qt/InputState.h"

// A factory that knows one command and builds its tool with `faire`.
class FabriqueOutil : public FabriqueFonctions {
public:
    bool Connait(int16_t c) const override { return c == fCommande; }
    InterfaceFonction* Creer(int16_t c) override { return c == fCommande && faire ? faire() : nullptr; }
    const char* GetTexte(int32_t, int32_t) override { return "tool"; }

    int16_t fCommande = 1600;
    std::function<InterfaceFonction*()> faire;
};

class OutilHarness : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        SetFabriqueFonctions(&fabrique);
    }
    void TearDown() override {
        kiv::qt::InputState::Get().Reset();
        DocumentFixture::TearDown();
        SetFabriqueFonctions(nullptr);
    }
    // A new document whose active tool is `outil` (owned by the document).
    template <class T>
    T* Choisir(T* outil, int16_t commande = 1600) {
        fabrique.fCommande = commande;
        fabrique.faire = [outil] { return outil; };
        doc = New();
        EXPECT_NE(doc, nullptr);
        EXPECT_TRUE((*driver)->Command(commande));
        (*driver)->Drain();
        EXPECT_EQ(doc->FonctionActive(), outil);
        return outil;
    }
    QWidget* Vue() { return DocumentFixture::Vue(doc); }
    // A click at pixel q of the drawing view.
    void Cliquer(QPoint q, kiv::qt::Modifiers m = {}) {
        (*driver)->Move(Vue(), q, m, false);
        kiv::qt::InputState::Get().SetModifiers(m);
        (*driver)->Click(Vue(), q, m);
        (*driver)->Drain();
        kiv::qt::InputState::Get().Reset();
    }
    void Bouger(QPoint q, kiv::qt::Modifiers m = {}) {
        kiv::qt::InputState::Get().SetModifiers(m);
        (*driver)->Move(Vue(), q, m, false);
        (*driver)->Drain();
        kiv::qt::InputState::Get().Reset();
    }
    void Touche(int qtKey, const std::string& texte) {
        (*driver)->Key(Vue(), qtKey, {}, texte);
        (*driver)->Drain();
    }
    // The next dialog of template `modele` is closed with `bouton`.
    void Repondre(int16_t modele, uint32_t bouton, std::function<void(kiv::qt::TWindow&)> remplir = {}) {
        (*driver)->Dialogs().Script(modele, bouton, std::move(remplir));
    }
    int32_t Elements() { return (*driver)->ElementCount(doc); }

    FabriqueOutil fabrique;
    TKivDoc* doc = nullptr;
};
