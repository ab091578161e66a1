// A drawing context that records what saved view states and named drawings
// do to it.
#pragma once

#include <string>
#include <vector>

#include "views/ContexteVue.h"

// Plays back whatever view state it holds: setters overwrite the public fields that the getters
// read, so a state saved through the getters and restored through the setters can be compared
// field by field. Calls that change something also append their name to appels, in call order,
// while getters leave no trace. A test can preset the fields before the call under test.
struct ContexteVueFake : ContexteVue {
    void GetEchelle(XPoint2& o, int32_t& n, int32_t& d) override {
        o = origine;
        n = numerateur;
        d = denominateur;
    }
    int16_t SetScale(const XPoint2& o, int32_t n, int32_t d, unsigned char flag) override {
        origine = o;
        numerateur = n;
        denominateur = d;
        // The flag is promoted to int, so it is written in decimal: flag 1 gives "SetScale1".
        appels.push_back("SetScale" + std::to_string(flag));
        return 0;
    }
    void GetPlanTravail(XPoint3& o, XVecteur3& n) override {
        o = planOrigine;
        n = planNormale;
    }
    void SetPlanTravail(const XPoint3& o, const XVecteur3& n) override {
        planOrigine = o;
        planNormale = n;
        appels.push_back("SetPlanTravail");
    }
    void GetPlanProj(XPoint3& o, XVecteur3& n) override {
        o = projOrigine;
        n = XVecteur3(0, 0, 1000);
    }
    XPoint3 GetObsClic() override { return obs; }
    int16_t GetTypeProj() override { return typeProj; }
    int16_t GetTypeClip() override { return typeClip; }
    void SelectPhoto(int16_t s, const Photo& p) override {
        slot = s;
        photo = p;
        appels.push_back("SelectPhoto");
    }
    void InitProjectionPhoto(int32_t s, const Photo& p) override {
        // Narrowed to 16 bits because both photo calls share slot, which GetIndexPhoto then
        // returns; it stays -1 until one of them runs.
        slot = static_cast<int16_t>(s);
        photo = p;
        appels.push_back("InitProjectionPhoto");
    }
    int32_t GetIndexPhoto() override { return slot; }
    Photo GetCurrentPhoto() override { return photo; }
    void MiseAJourClipVol() override { appels.push_back("MiseAJourClipVol"); }

    XPoint2 origine{10, 20};
    int32_t numerateur = 1;
    int32_t denominateur = 200;
    XPoint3 planOrigine{0, 0, 300};
    XVecteur3 planNormale{0, 0, 1000};
    XPoint3 projOrigine{5, 6, 7};
    XPoint3 obs{50, 60, 70};
    int16_t typeProj = 6;
    int16_t typeClip = 3;
    int16_t slot = -1;
    Photo photo;
    std::vector<std::string> appels;
};
