// What a benchmark of laid-out texts sets up: an offscreen Qt application for
// the system's text layout, the element kinds and their styles, and the
// counting drawing context as the database's drawing.
#pragma once

#include <QGuiApplication>

#include <memory>

#include "DessinCompteur.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"
#include "platform/qt/MiseEnPageTexteQt.h"

struct EnvironnementTextes {
    EnvironnementTextes() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        kiv::platform::SetMiseEnPageTexte(&qt);
        kiv::elements::EnregistrerListesStyles();
        kiv::elements::InstallerElements();
        kiv::database::SetConvertisseurDessin(&DessinCompteur::Convertir);
    }
    int argc = 1;
    char nom[8] = "bench";
    char* argv[2] = {nom, nullptr};
    std::unique_ptr<QGuiApplication> app;
    kiv::qt::MiseEnPageTexteQt qt;
};
