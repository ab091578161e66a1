// Heliodon: where the sun stands for a date, an hour and a site.
//
// A sun study lights a perspective result as the sun would on the given day
// at the given solar time, on a site of the given latitude whose model is
// turned by the given north angle. The model is a simple one: a year of 365
// days (29 February counts as 1 March), no equation of time, solar time
// throughout.
//
// Directions are unit vectors pointing from the site towards the sun, with x
// east, y north and z up before the north turn; a negative z means the sun
// is below the horizon.
#pragma once

#include <cstdint>

#include "foundation/BDate.h"
#include "geometry/PtVecX3.h"

class PersParam;

// Source path under which the sun and the lights report their anomalies.
inline constexpr const char* kFichierPersApel = "Source/S2/Pers/S/PersApel";

class Heliodon {
public:
    Heliodon() { Init(); }

    // Now, north 0, latitude 0, attenuation and amplification 50 %.
    void Init();
    void Init(const BDate& date, double latitude, int32_t attenuation, int32_t amplification);
    void Init(const BDate& date, double latitude, double nord, int32_t attenuation,
              int32_t amplification);
    void Init(const Heliodon& h) { *this = h; }
    // From the perspective settings: their date, latitude, minus their north
    // angle, and their two sun percentages.
    void Init(const PersParam& param);

    const BDate& GetDate() const { return fDate; }
    double GetNord() const { return fNord; }
    double GetLatitude() const { return fLatitude; }
    int32_t GetAttenuationOmbre() const { return fAttenuationOmbre; }
    int32_t GetAttenuationClaire() const { return fAttenuationClaire; }
    Heliodon& SetAttenuationOmbre(int32_t n) {
        fAttenuationOmbre = n;
        return *this;
    }
    Heliodon& SetAttenuationClaire(int32_t n) {
        fAttenuationClaire = n;
        return *this;
    }

    // Day of the year, 1 to 365; 80 (reported, 743) for a month outside 1
    // to 12.
    static int32_t GetNumeroJour(const BDate& date);
    // The sun's declination on that day, radians.
    static double GetDeclinaison(const BDate& date);
    double GetDeclinaison() const { return GetDeclinaison(fDate); }

    // The sun's direction at the date and hour, for the stored latitude and
    // the given north angle (seconds are ignored).
    XVecteur3 GetDirSoleil(const BDate& date, double nord) const;
    XVecteur3 GetDirSoleil(const BDate& date) const { return GetDirSoleil(date, fNord); }
    XVecteur3 GetDirSoleil(double nord) const { return GetDirSoleil(fDate, nord); }
    XVecteur3 GetDirSoleil() const { return GetDirSoleil(fDate, fNord); }

    // The same day at 12:00:00.
    static BDate GetMidi(const BDate& date);
    BDate GetMidi() const { return GetMidi(fDate); }
    // Half the angle of daylight, radians; 0 where the sun neither rises
    // nor sets that day.
    double GetDemiJour(const BDate& date) const;
    double GetDemiJour() const { return GetDemiJour(fDate); }
    // Sunrise and sunset in solar time, minutes truncated; both at noon
    // where the sun neither rises nor sets.
    BDate GetLever(const BDate& date) const;
    BDate GetCoucher(const BDate& date) const;
    BDate GetLever() const { return GetLever(fDate); }
    BDate GetCoucher() const { return GetCoucher(fDate); }

    // The sun's height above the horizon (radians) at noon of the day, or at
    // the date and hour; its azimuth (radians from north towards east, in the
    // turned model) at the date and hour, at sunrise and at sunset.
    double GetHauteurMidi(const BDate& date) const { return GetHauteur(GetMidi(date)); }
    double GetHauteurMidi() const { return GetHauteurMidi(fDate); }
    double GetHauteur(const BDate& date) const;
    double GetHauteur() const { return GetHauteur(fDate); }
    double GetAzimut(const BDate& date) const;
    double GetAzimut() const { return GetAzimut(fDate); }
    double GetAzimutLever(const BDate& date) const { return GetAzimut(GetLever(date)); }
    double GetAzimutLever() const { return GetAzimutLever(fDate); }
    double GetAzimutCoucher(const BDate& date) const { return GetAzimut(GetCoucher(date)); }
    double GetAzimutCoucher() const { return GetAzimutCoucher(fDate); }

private:
    // The day at minute m of the day, second 0.
    static BDate AMinute(const BDate& date, int32_t m);

    BDate fDate;
    double fNord = 0.0;
    double fLatitude = 0.0;
    int32_t fAttenuationOmbre = 50;
    int32_t fAttenuationClaire = 50;
};
