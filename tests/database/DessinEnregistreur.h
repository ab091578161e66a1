// A drawing context that records what the database draws through it, one
// line of text per call, for the drawing tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "database/DessinBDD.h"
#include "database/ElemBase.h"

namespace kiv::database::test {

// The drawing overrides append a line to appels, while the plain queries answer from public fields
// that a test sets beforehand. SelectPen does both jobs: it notes the call and keeps the pen,
// which GetPen hands back later. Queries such as UseOpenGL or EstCache leave no line, so appels
// holds no trace of them.
class DessinEnregistreur : public DessinBDD {
public:
    std::vector<std::string> appels;
    bool openGL = false;
    bool immediat = false;
    bool cacheTout = false;
    XPoint3 origineTravail{0, 0, 0};
    XVecteur3 normaleTravail{0, 0, 1};
    int16_t modeEcriture = 1;
    uint32_t prochaineListe = 1;
    ProcDessin* procGL = nullptr;
    bool projVerticale = false;
    int16_t typeClip = 0;
    int16_t modeMultiFace = 0;
    // The pen in force, as the last SelectPen left it.
    int16_t penType = 0;
    int16_t penEpaisseur = 0;
    uint32_t penCouleur = 0;

    // The TDessin* the database is given for this context.
    TDessin* AsTDessin() { return reinterpret_cast<TDessin*>(static_cast<DessinBDD*>(this)); }
    // Undoes AsTDessin, which casts to DessinBDD* before its reinterpret_cast. Both sides must go
    // through that same base pointer, because reinterpret_cast does not adjust an address between
    // a derived class and its base.
    static DessinBDD* Convertir(TDessin* t) { return reinterpret_cast<DessinBDD*>(t); }

    // %g keeps six significant digits: 1234567 is recorded as 1.23457e+06, and coordinates that
    // differ only beyond that give the same text.
    static std::string P(const XPoint3& p) {
        char b[96];
        std::snprintf(b, sizeof b, "(%g,%g,%g)", p.x, p.y, p.z);
        return b;
    }
    static std::string V(const XVecteur3& p) {
        char b[96];
        std::snprintf(b, sizeof b, "(%g,%g,%g)", p.x, p.y, p.z);
        return b;
    }
    void Note(const std::string& s) { appels.push_back(s); }
    // rfind with position 0 can match only at the start of the text, so this counts the lines that
    // begin with prefixe. "seg" also counts the "segtrav" lines; "seg " with its blank does not.
    size_t Compte(const std::string& prefixe) const {
        size_t n = 0;
        for (const auto& a : appels) {
            n += a.rfind(prefixe, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    void SelectPen(int16_t type, int16_t ep, uint32_t c) override {
        char b[64];
        // %06X pads with zeros: colour 0xFF is noted as 0000FF, so expected lines need all six
        // digits.
        std::snprintf(b, sizeof b, "pen %d %d %06X", type, ep, c);
        Note(b);
        penType = type;
        penEpaisseur = ep;
        penCouleur = c;
    }
    void SelectBrush(uint32_t pat, uint32_t c) override {
        char b[64];
        std::snprintf(b, sizeof b, "brush %u %06X", pat, c);
        Note(b);
    }
    void RestartDash() override { Note("dash"); }
    void DrawContour(ElemBase& contour, TDessin*) override { Note("contour " + std::to_string(contour.GetID())); }
    // Returns the mode it replaces, so that a caller can put it back; the change and the
    // restoration each leave a line.
    int16_t SetWrMode(int16_t m) override {
        Note("wrmode " + std::to_string(m));
        int16_t old = modeEcriture;
        modeEcriture = m;
        return old;
    }
    void StartPath() override { Note("start"); }
    void EndPath() override { Note("end"); }
    bool UseOpenGL() override { return openGL; }
    void DrawMarker(const XPoint3* p, int16_t g, uint32_t c) override {
        char b[32];
        std::snprintf(b, sizeof b, " %d %06X", g, c);
        Note("marker " + P(*p) + b);
    }
    void DrawSeg(const XPoint3* a, const XPoint3* b, unsigned char n) override {
        // The unsigned char is promoted to int for to_string, so n = 1 is written as the digit 1
        // and not as a control character.
        Note("seg " + P(*a) + " " + P(*b) + " " + std::to_string(n));
    }
    void DrawCercle(const XPoint3& a, const XPoint3& b, const XPoint3& c, bool plein) override {
        Note(std::string(plein ? "cercle " : "arc ") + P(a) + " " + P(b) + " " + P(c));
    }
    void DrawText(const XPoint3& o, const XVecteur3& h, const XVecteur3& w, double, double,
                  const char* t) override {
        Note("text " + P(o) + " " + V(h) + " " + V(w) + " " + t);
    }
    void EncombrementText(const XPoint3& o, const XVecteur3& h, const XVecteur3& w, double, const char*,
                          XPoint3* mi, XPoint3* ma) override {
        // The box is given the origin and the corner o + h + w, whatever the string or the size.
        // mi and ma are updated in place and not reset first.
        o.MAJLasso(*mi, *ma);
        (o + h + w).MAJLasso(*mi, *ma);
    }
    void GetPlanTravail(XPoint3& o, XVecteur3& n) override {
        o = origineTravail;
        n = normaleTravail;
    }
    bool EstCache(const XPoint3&) override { return cacheTout; }
    void DrawSegTrav(const XPoint3* a, const XPoint3* b) override { Note("segtrav " + P(*a) + " " + P(*b)); }
    void GetPen(int16_t& type, int16_t& ep, uint32_t& c) override {
        type = penType;
        ep = penEpaisseur;
        c = penCouleur;
    }
    bool IsProjVerticale() override { return projVerticale; }
    int16_t GetTypeClip() override { return typeClip; }
    int16_t SetModeMultiFace(int16_t m) override {
        Note("modemf " + std::to_string(m));
        const int16_t old = modeMultiFace;
        modeMultiFace = m;
        return old;
    }
    // Notes the mode in force, so the line shows whether SetModeMultiFace was called before the
    // face was drawn.
    void DrawMultiFace(ElemBase*) override { Note("multiface " + std::to_string(modeMultiFace)); }
    void DrawBloc(ElemBase*) override { Note("bloc"); }
    ProcDessin* GetProcDessin() override { return procGL; }
    bool ModeImmediat() override { return immediat; }
    uint32_t GenListeGL() override {
        // Noted before the increment: with the initial value the first call records "genlist 1"
        // and returns 1, the next records and returns 2.
        Note("genlist " + std::to_string(prochaineListe));
        return prochaineListe++;
    }
    void NewListeGL(uint32_t l) override { Note("newlist " + std::to_string(l)); }
    void EndListeGL() override { Note("endlist"); }
    void BeginDrawing(int16_t m) override { Note("begin " + std::to_string(m)); }
    void EndDrawing(BaseDD*) override { Note("enddrawing"); }
};

// Installs the converter for the test's lifetime.
class ConvertisseurInstalle {
public:
    ConvertisseurInstalle() { SetConvertisseurDessin(&DessinEnregistreur::Convertir); }
    // Resets the converter to null and not to an earlier one, so two of these objects must not
    // overlap.
    ~ConvertisseurInstalle() { SetConvertisseurDessin(nullptr); }
};

}  // namespace kiv::database::test
