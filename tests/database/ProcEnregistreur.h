// A visitor that records the primitives it receives, one line each.
#pragma once

#include <string>
#include <vector>

#include "database/ProcAction.h"
#include "database/DessinEnregistreur.h"

namespace kiv::database::test {

// Each override appends one line to appels, in call order, and answers 0. Actions without an
// override keep the behaviour of ProcAction, which is how a path sent here ends up as "seg" lines.
class ProcEnregistreur : public ProcAction {
public:
    std::vector<std::string> appels;
    using D = DessinEnregistreur;

    int16_t ActionPlume(uint32_t t, uint32_t e, uint32_t c, uint32_t p) override {
        char b[80];
        // The colour is padded to six hexadecimal digits, so 0x00FF00 reads "00FF00". Even with
        // the largest values the line fits in the 80 bytes.
        std::snprintf(b, sizeof b, "plume %u %u %06X %u", t, e, c, p);
        appels.push_back(b);
        return 0;
    }
    int16_t ActionPnt(const XPoint3& p) override {
        appels.push_back("pnt " + D::P(p));
        return 0;
    }
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        appels.push_back("seg " + D::P(a) + " " + D::P(b));
        return 0;
    }
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
        appels.push_back("cer " + D::P(a) + " " + D::P(b) + " " + D::P(c));
        return 0;
    }
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
        appels.push_back("arc " + D::P(a) + " " + D::P(b) + " " + D::P(c));
        return 0;
    }
    int16_t ActionFac4(const XPoint3& a, const XPoint3&, const XPoint3&, const XPoint3&) override {
        // Only the first corner is written, so two quads sharing it give identical lines.
        appels.push_back("fac4 " + D::P(a));
        return 0;
    }
    int16_t ActionTxt(const XPoint3& o, const XVecteur3&, const XVecteur3&, double, double,
                      const char* t) override {
        // The vectors and both numbers are left out; the text is appended as a C string and must
        // not be null.
        appels.push_back("txt " + D::P(o) + " " + t);
        return 0;
    }
};

}  // namespace kiv::database::test
